// The layout of the KTT reading window: selectors, the session's camera controls and views,
// the strings of the sheet, the student, the counters and band, the results grid with its
// buttons, and the big strings panel.
#include "ActionGuard.h"
#include "KTTOkuFrm.h"
#include "ReadingWindowKit.h"
#include "ScanSession.h"
#include "SheetPictureAction.h"
#include "StatusLamp.h"
#include "TDM.h"
#include "TableModel.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// 100 characters, in which position n shows the last digit of n: the 37th character is '7' and the
// 40th is '0', so the string at any answer position can be matched to its question number.
const QString kRuler = QStringLiteral("1234567890").repeated(10);

// All six counter values are made through this helper, so they share the same two arguments.
QLabel* valueLabel(const QString& name) {
    return ReadingWindowKit::valueLabel(name, 54, 2);
}

QString caption(const char* text) {
    return ReadingWindowKit::caption(text);
}

} // namespace

// Runs once from the constructor, after m_session exists. Every selector, string label, counter
// and result button member is created here, and the other methods rely on them being non-null.
void TKTTOkuFrm::buildUi() {
    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);
    root->setSpacing(8);
    // The window is sized once below; a layout-driven minimum size on a top-level window is
    // something several platforms (the offscreen one among them) cannot pass on.
    root->setSizeConstraint(QLayout::SetNoConstraint);

    // Left: selectors, camera, the two views and the strings.
    auto* left = new QVBoxLayout;
    // Stretch 0 on the left and 1 on the right, so extra window width goes to the results column.
    root->addLayout(left, 0);

    auto* sel = new QGridLayout;
    m_ders = new QComboBox;
    m_ders->setObjectName(QStringLiteral("cbDers"));
    m_sinav = new QComboBox;
    m_sinav->setObjectName(QStringLiteral("cbSinav"));
    m_sube = new QComboBox;
    m_sube->setObjectName(QStringLiteral("cbSube"));
    // Wide enough for the longest delivered lesson, "Din Kültürü ve Ahlak Bilgisi".
    ReadingWindowKit::steadySelector(m_ders, 28);
    ReadingWindowKit::steadySelector(m_sinav, 26);
    ReadingWindowKit::steadySelector(m_sube, 8);
    sel->addWidget(new QLabel(QStringLiteral("Ders")), 0, 0);
    sel->addWidget(new QLabel(QStringLiteral("Sınav")), 0, 1);
    sel->addWidget(new QLabel(QStringLiteral("Şube")), 0, 2);
    sel->addWidget(m_ders, 1, 0);
    sel->addWidget(m_sinav, 1, 1);
    sel->addWidget(m_sube, 1, 2);
    // Spare selector width goes to the exam column.
    sel->setColumnStretch(1, 1);
    left->addLayout(sel);
    // QComboBox::activated fires only on a user's choice, not when the list is refilled or set in
    // code, so refilling a selector does not call lessonChosen, examChosen or branchChosen.
    connect(m_ders, &QComboBox::activated, this,
            ActionGuard::wrap(this, [this] { lessonChosen(); }));
    connect(m_sinav, &QComboBox::activated, this,
            ActionGuard::wrap(this, [this] { examChosen(); }));
    connect(m_sube, &QComboBox::activated, this,
            ActionGuard::wrap(this, [this] { branchChosen(); }));

    auto* cam = new QHBoxLayout;
    // addWidget reparents the session's widgets into this window.
    cam->addWidget(m_session->devices(), 1);
    cam->addWidget(m_session->cameraButton());
    cam->addWidget(m_session->cameraSettingsButton());
    cam->addWidget(m_session->lamp());
    cam->addWidget(m_session->scanButton());
    left->addLayout(cam);

    auto* views = new QHBoxLayout;
    views->addWidget(m_session->preview());
    views->addWidget(m_session->sheetView());
    left->addLayout(views);
    left->addWidget(m_session->statusLine());

    // Strings under the 100-digit ruler, in a fixed-pitch font so each character sits under
    // its question number.
    auto* answers = new QGroupBox;
    answers->setObjectName(QStringLiteral("pnlCevaplar"));
    auto* ag = new QGridLayout(answers);
    ag->setHorizontalSpacing(6);
    ag->setVerticalSpacing(2);
    const QFont fixed = ReadingWindowKit::fixedFont(8);
    m_zoomBtn = new QToolButton;
    m_zoomBtn->setObjectName(QStringLiteral("imgBuyut"));
    m_zoomBtn->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    m_zoomBtn->setToolTip(QStringLiteral("Cevapları büyüt"));
    m_zoomBtn->setAutoRaise(true);
    connect(m_zoomBtn, &QToolButton::clicked, this, [this] { toggleBigPanel(); });
    m_bookletLbl = new QLabel(QStringLiteral("A Kitapçığı S. No"));
    m_bookletLbl->setObjectName(QStringLiteral("lblKitapcik"));
    m_ruler = new QLabel(kRuler);
    m_ruler->setObjectName(QStringLiteral("lblCetvel"));
    m_answersLbl = new QLabel;
    m_answersLbl->setObjectName(QStringLiteral("lblCevap"));
    m_keyLbl = new QLabel;
    m_keyLbl->setObjectName(QStringLiteral("lblDCevap"));
    m_checkLbl = new QLabel;
    m_checkLbl->setObjectName(QStringLiteral("lblKontrol"));
    // Each of the four labels is at least as wide as the 100-character ruler plus 4 px, so a
    // string of up to 100 characters is not cut. Plain text stops a string containing '<' from
    // being taken as rich text.
    for (QLabel* l : {m_ruler, m_answersLbl, m_keyLbl, m_checkLbl}) {
        l->setFont(fixed);
        l->setTextFormat(Qt::PlainText);
        l->setMinimumWidth(QFontMetrics(fixed).horizontalAdvance(kRuler) + 4);
    }
    m_ruler->setCursor(Qt::PointingHandCursor);
    m_bookletLbl->setCursor(Qt::PointingHandCursor);
    // A press on the ruler or the booklet caption is handled in eventFilter and toggles the big
    // panel, as the zoom button does.
    m_ruler->installEventFilter(this);
    m_bookletLbl->installEventFilter(this);
    auto* head = new QHBoxLayout;
    head->addWidget(m_zoomBtn);
    head->addWidget(m_bookletLbl);
    ag->addLayout(head, 0, 0);
    ag->addWidget(m_ruler, 0, 1);
    ag->addWidget(new QLabel(QStringLiteral("Öğrenci Cevapları")), 1, 0);
    ag->addWidget(m_answersLbl, 1, 1);
    ag->addWidget(new QLabel(QStringLiteral("Doğru Cevaplar")), 2, 0);
    ag->addWidget(m_keyLbl, 2, 1);
    ag->addWidget(new QLabel(QStringLiteral("Kontrol")), 3, 0);
    ag->addWidget(m_checkLbl, 3, 1);
    left->addWidget(answers);

    left->addWidget(m_session->settingsPanel());
    left->addStretch(1);

    // Right: student, counters, results and the result actions.
    auto* right = new QVBoxLayout;
    root->addLayout(right, 1);

    auto* student = new QGroupBox;
    student->setObjectName(QStringLiteral("pnlOgrenci"));
    auto* stl = new QGridLayout(student);
    m_photo = new QLabel;
    m_photo->setObjectName(QStringLiteral("imgResim"));
    m_photo->setFixedSize(84, 104);
    m_photo->setFrameShape(QFrame::Box);
    m_photo->setAlignment(Qt::AlignCenter);
    // The photo spans rows 0 to 3 of the first column; the name, number and class sit beside it.
    stl->addWidget(m_photo, 0, 0, 4, 1);
    m_nameLbl = new QLabel;
    m_nameLbl->setObjectName(QStringLiteral("lblAdSoyad"));
    m_noLbl = new QLabel;
    m_noLbl->setObjectName(QStringLiteral("lblNo"));
    m_classLbl = new QLabel;
    m_classLbl->setObjectName(QStringLiteral("lblSinif"));
    for (QLabel* l : {m_nameLbl, m_noLbl, m_classLbl}) {
        QFont f = l->font();
        f.setBold(true);
        // Each label's font is 3 points larger than its default and bold.
        f.setPointSize(f.pointSize() + 3);
        l->setFont(f);
        l->setStyleSheet(QStringLiteral("color:#003399"));
        ReadingWindowKit::steadyLabel(l);
    }
    // "227 Nolu öğrenci seçili şubede değil" and long names are shown whole, on two lines
    // where one is not enough.
    m_nameLbl->setWordWrap(true);
    // Two lines plus 2 px, so a wrapped name or message is never clipped to one line.
    m_nameLbl->setMinimumHeight(2 * m_nameLbl->fontMetrics().lineSpacing() + 2);
    stl->addWidget(new QLabel(QStringLiteral("Öğrenci Adı Soyadı")), 0, 1);
    stl->addWidget(m_nameLbl, 0, 2);
    stl->addWidget(new QLabel(QStringLiteral(" No")), 1, 1);
    stl->addWidget(m_noLbl, 1, 2);
    stl->addWidget(new QLabel(QStringLiteral(" Sınıf")), 2, 1);
    stl->addWidget(m_classLbl, 2, 2);
    stl->setColumnStretch(2, 1);
    right->addWidget(student);

    auto* counters = new QHBoxLayout;
    // Each counter is a title above its value; the lambda adds the pair to the counter row and
    // returns the value label to keep.
    auto counter = [&](const QString& title, const QString& name) {
        auto* box = new QVBoxLayout;
        auto* t = new QLabel(title);
        t->setAlignment(Qt::AlignCenter);
        QLabel* v = valueLabel(name);
        box->addWidget(t);
        box->addWidget(v);
        counters->addLayout(box);
        return v;
    };
    m_ssLbl = counter(QStringLiteral(" Soru S."), QStringLiteral("lblSS"));
    m_dLbl = counter(QStringLiteral(" Doğru"), QStringLiteral("lblD"));
    m_yLbl = counter(QStringLiteral(" Yanlış"), QStringLiteral("lblY"));
    m_nLbl = counter(QStringLiteral(" Net"), QStringLiteral("lblN"));
    m_yuzdeLbl = counter(QStringLiteral(" Yüzde %"), QStringLiteral("lblYuzde"));
    m_puanLbl = counter(QStringLiteral(" Puan"), QStringLiteral("lblPuan"));
    m_bandPic = new QLabel;
    m_bandPic->setObjectName(QStringLiteral("imgDurum"));
    // showBand scales the band picture to this fixed size.
    m_bandPic->setFixedSize(72, 72);
    m_bandPic->setAlignment(Qt::AlignCenter);
    counters->addWidget(m_bandPic);
    right->addLayout(counters);

    m_grid = new QTableView;
    m_grid->setObjectName(QStringLiteral("gridSonuc"));
    // The model shows the shared result table, which also receives the result filter set by this
    // window.
    m_model = new TableModel(m_dm.TSnvSonuc(), this);
    m_model->setColumns({QStringLiteral("OgrNo"), QStringLiteral("Sinif"), QStringLiteral("Sube"),
                         QStringLiteral("KT"), QStringLiteral("Ad"), QStringLiteral("Soyad"),
                         QStringLiteral("SS"), QStringLiteral("D"), QStringLiteral("Y"),
                         QStringLiteral("N"), QStringLiteral("Puan")});
    m_model->setColumnTitle(QStringLiteral("OgrNo"), QStringLiteral("No."));
    m_model->setColumnTitle(QStringLiteral("Sinif"), QStringLiteral("SNF"));
    m_model->setColumnTitle(QStringLiteral("Sube"), QStringLiteral("Şb."));
    // Narrow enough that "Puan", the last column, stays in view on a 1366 x 768 screen.
    ReadingWindowKit::setupResultGrid(m_grid, m_model, {46, 30, 28, 26, 70, 70, 30, 28, 28, 48});
    // Choosing a row in the grid shows that result under ActionGuard; showChosenRow itself does
    // nothing while the session is busy.
    ReadingWindowKit::followChosenRow(
        m_grid, [this] { ActionGuard::run(this, [this] { showChosenRow(); }); });
    right->addWidget(m_grid, 1);
    SheetPictureAction::attach(m_grid, m_dm,
                               SheetPictureAction::currentResult(m_dm.TSnvSonuc(), "KTT"));

    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("pbYeniden"));
    // %v and %m show the current value and the maximum, e.g. "12 / 40". The bar stays hidden at
    // start.
    m_progress->setFormat(QStringLiteral("Yeniden değerlendiriliyor: %v / %m"));
    m_progress->hide();
    right->addWidget(m_progress);

    auto* actions = new QHBoxLayout;
    m_deleteBtn = new QPushButton(caption("Öğrenci Sinav\rSonucunu Sil"));
    m_deleteBtn->setObjectName(QStringLiteral("btnSil"));
    m_deleteAllBtn = new QPushButton(caption("TÜMÜNÜ SİL"));
    m_deleteAllBtn->setObjectName(QStringLiteral("btnTumunuSil"));
    m_reEvalBtn = new QPushButton(caption("Yeniden \rDeğerlendir"));
    m_reEvalBtn->setObjectName(QStringLiteral("btnYeniden"));
    // The session's settings button joins the three result buttons in the same row, and all four
    // are at least 42 px high.
    for (QPushButton* b : {m_deleteBtn, m_deleteAllBtn, m_reEvalBtn, m_session->settingsButton()}) {
        b->setMinimumHeight(42);
        actions->addWidget(b);
    }
    right->addLayout(actions);
    // Each click runs through ActionGuard, as the selector choices do.
    connect(m_deleteBtn, &QPushButton::clicked, this,
            ActionGuard::wrap(this, [this] { deleteOne(); }));
    connect(m_deleteAllBtn, &QPushButton::clicked, this,
            ActionGuard::wrap(this, [this] { deleteAll(); }));
    connect(m_reEvalBtn, &QPushButton::clicked, this,
            ActionGuard::wrap(this, [this] { reEvaluate(); }));

    // The enlarged strings, over the views; hidden until asked for.
    m_bigPanel = new QFrame(this);
    m_bigPanel->setObjectName(QStringLiteral("pnlBuyuk"));
    m_bigPanel->setFrameShape(QFrame::Panel);
    m_bigPanel->setAutoFillBackground(true);
    // The object-name selector limits the background to the frame itself; a plain QFrame rule
    // would also colour the labels, which are QFrame subclasses.
    m_bigPanel->setStyleSheet(QStringLiteral("QFrame#pnlBuyuk{background:#fffbe6}"));
    auto* bl = new QGridLayout(m_bigPanel);
    const QFont big = ReadingWindowKit::fixedFont(13);
    auto* bigRuler = new QLabel(kRuler);
    m_bigAnswers = new QLabel;
    m_bigAnswers->setObjectName(QStringLiteral("lblBuyukCevap"));
    m_bigKey = new QLabel;
    m_bigKey->setObjectName(QStringLiteral("lblBuyukDCevap"));
    m_bigCheck = new QLabel;
    m_bigCheck->setObjectName(QStringLiteral("lblBuyukKontrol"));
    // The big ruler is a local label, and no minimum width is set for this group.
    for (QLabel* l : {bigRuler, m_bigAnswers, m_bigKey, m_bigCheck}) {
        l->setFont(big);
        l->setTextFormat(Qt::PlainText);
    }
    bl->addWidget(bigRuler, 0, 1);
    bl->addWidget(new QLabel(QStringLiteral("Öğrenci Cevapları")), 1, 0);
    bl->addWidget(m_bigAnswers, 1, 1);
    bl->addWidget(new QLabel(QStringLiteral("Doğru Cevaplar")), 2, 0);
    bl->addWidget(m_bigKey, 2, 1);
    bl->addWidget(new QLabel(QStringLiteral("Kontrol")), 3, 0);
    bl->addWidget(m_bigCheck, 3, 1);
    auto* closeBig = new QPushButton(QStringLiteral("KAPAT"));
    closeBig->setObjectName(QStringLiteral("btnBuyukKapat"));
    // KAPAT hides the panel directly; the zoom button, ruler or booklet caption shows it again.
    connect(closeBig, &QPushButton::clicked, m_bigPanel, &QWidget::hide);
    bl->addWidget(closeBig, 4, 1, Qt::AlignRight);
    m_bigPanel->hide();

    // With SetNoConstraint the layout imposes no minimum, so this single resize sets the starting
    // size.
    resize(1340, 700);
}
