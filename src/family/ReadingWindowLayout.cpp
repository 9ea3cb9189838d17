/*
 * Builds the reading-window layout shared by the YGS and YKS windows into a given window and
 * returns the widgets that window keeps. The left column stacks the heading, the selectors'
 * layout, the session's camera row and views, the status line, the family's answer panel and the
 * settings panel. The right column holds the result panel, the results grid, a count label, a
 * hidden progress bar and the action buttons. Every chooser, button and row action is wrapped by
 * ActionGuard before it is connected. The Student helpers fill, clear or report a missing student
 * in the labels that addStudent places in a grid.
 */
#include "ReadingWindowLayout.h"

#include "ActionGuard.h"
#include "DataSet.h"
#include "ExamSelectors.h"
#include "ReadingWindowKit.h"
#include "ReadingWindowParts.h"
#include "ScanSession.h"
#include "StatusLamp.h"
#include "StudentWhereabouts.h"
#include "Table.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

ReadingWindowLayout::Widgets ReadingWindowLayout::build(QWidget* window, const QString& heading,
                                                        ExamSelectors& selectors,
                                                        ScanSession& session, QWidget* answerPanel,
                                                        QWidget* resultPanel, Table* results,
                                                        const QString& deleteAllCaption,
                                                        const Actions& actions) {
    Widgets w;
    // The root layout is installed on `window`, so the window takes ownership of every widget
    // added below. SetNoConstraint keeps the layout from forcing its minimum size on the window.
    auto* root = new QHBoxLayout(window);
    root->setContentsMargins(6, 6, 6, 6);
    root->setSpacing(8);
    root->setSizeConstraint(QLayout::SetNoConstraint);

    auto* left = new QVBoxLayout;
    // Stretch 0 here and 1 for the right column means extra width goes to the grid side.
    root->addLayout(left, 0);
    left->addWidget(ReadingWindowParts::heading(heading));
    left->addLayout(selectors.layout());
    // activated fires only when the user chooses an item, not when an index is set in code, so
    // filling the combos does not run these actions.
    QObject::connect(selectors.classCombo(), &QComboBox::activated, window,
                     ActionGuard::wrap(window, actions.classChosen));
    QObject::connect(selectors.examCombo(), &QComboBox::activated, window,
                     ActionGuard::wrap(window, actions.examChosen));
    QObject::connect(selectors.branchCombo(), &QComboBox::activated, window,
                     ActionGuard::wrap(window, actions.branchChosen));

    auto* cam = new QHBoxLayout;
    cam->addWidget(session.devices(), 1);
    cam->addWidget(session.cameraButton());
    cam->addWidget(session.cameraSettingsButton());
    cam->addWidget(session.lamp());
    cam->addWidget(session.scanButton());
    left->addLayout(cam);
    // The score table on the right is wide; smaller views leave it room on a 1366-wide screen.
    session.setViewSize(QSize(352, 288));
    auto* views = new QHBoxLayout;
    views->addWidget(session.preview());
    views->addWidget(session.sheetView());
    left->addLayout(views);
    left->addWidget(session.statusLine());
    left->addWidget(answerPanel);
    left->addWidget(session.settingsPanel());
    // The stretch keeps the left column's parts packed at the top when the window is taller than
    // they need.
    left->addStretch(1);

    auto* right = new QVBoxLayout;
    root->addLayout(right, 1);
    right->addWidget(resultPanel);
    w.grid = ExamSelectors::resultGrid(results, window);
    // rowChosen is optional; without it the grid gets no row-following connection.
    if (actions.rowChosen)
        ReadingWindowKit::followChosenRow(w.grid, ActionGuard::wrap(window, actions.rowChosen));
    right->addWidget(w.grid, 1);

    w.count = new QLabel;
    w.count->setObjectName(QStringLiteral("LOgrSay"));
    right->addWidget(w.count);
    w.progress = new QProgressBar;
    w.progress->setObjectName(QStringLiteral("PG"));
    // The format shows the value and maximum, e.g. "Değerlendiriliyor: 12 / 40" at value 12 of 40.
    // The bar stays hidden until something shows it.
    w.progress->setFormat(QStringLiteral("Değerlendiriliyor: %v / %m"));
    w.progress->hide();
    right->addWidget(w.progress);

    auto* buttons = new QHBoxLayout;
    w.deleteOne = new QPushButton(QStringLiteral("Öğrenci Sınav Sonucunu Sil"));
    w.deleteOne->setObjectName(QStringLiteral("btnSil"));
    w.deleteAll = new QPushButton(deleteAllCaption);
    w.deleteAll->setObjectName(QStringLiteral("btnTumunuSil"));
    w.evaluate = new QPushButton(QStringLiteral("Sınavı Değerlendir"));
    w.evaluate->setObjectName(QStringLiteral("btnDegerlendir"));
    // The session's own settings button joins this row, so all four buttons share the 42-pixel
    // minimum height.
    for (QPushButton* b : {w.deleteOne, w.deleteAll, w.evaluate, session.settingsButton()}) {
        b->setMinimumHeight(42);
        buttons->addWidget(b);
    }
    right->addLayout(buttons);
    QObject::connect(w.deleteOne, &QPushButton::clicked, window,
                     ActionGuard::wrap(window, actions.deleteOne));
    QObject::connect(w.deleteAll, &QPushButton::clicked, window,
                     ActionGuard::wrap(window, actions.deleteAll));
    QObject::connect(w.evaluate, &QPushButton::clicked, window,
                     ActionGuard::wrap(window, actions.evaluate));
    return w;
}

// The photo spans rows 0 to 3 of column 0, the captions sit in column 1 and the values span
// columns 2 to 4. The booklet row has no caption; its label carries "KT:" as its own text.
ReadingWindowLayout::Student ReadingWindowLayout::addStudent(QGridLayout* g) {
    Student s;
    s.photo = new QLabel;
    s.photo->setObjectName(QStringLiteral("imgResim"));
    s.photo->setFixedSize(84, 104);
    s.photo->setFrameShape(QFrame::Box);
    s.photo->setAlignment(Qt::AlignCenter);
    g->addWidget(s.photo, 0, 0, 4, 1);
    s.name = new QLabel;
    s.name->setObjectName(QStringLiteral("LOgrAd"));
    s.number = new QLabel;
    s.number->setObjectName(QStringLiteral("LOgrNo"));
    s.classBranch = new QLabel;
    s.classBranch->setObjectName(QStringLiteral("LSube"));
    s.booklet = new QLabel(QStringLiteral("KT:"));
    s.booklet->setObjectName(QStringLiteral("LKT"));
    // All four value labels get a bold font two points larger than the default, blue text and the
    // kit's steadyLabel treatment.
    for (QLabel* l : {s.name, s.number, s.classBranch, s.booklet}) {
        QFont f = l->font();
        f.setBold(true);
        f.setPointSize(f.pointSize() + 2);
        l->setFont(f);
        l->setStyleSheet(QStringLiteral("color:#003399"));
        ReadingWindowKit::steadyLabel(l);
    }
    g->addWidget(new QLabel(QStringLiteral("Adı Soyadı")), 0, 1);
    g->addWidget(s.name, 0, 2, 1, 3);
    g->addWidget(new QLabel(QStringLiteral(" No")), 1, 1);
    g->addWidget(s.number, 1, 2, 1, 3);
    g->addWidget(new QLabel(QStringLiteral(" Sınıf")), 2, 1);
    g->addWidget(s.classBranch, 2, 2, 1, 3);
    g->addWidget(s.booklet, 3, 2, 1, 3);
    return s;
}

// Shows the photo, "ad soyad" as the name, the number in decimal and "sinif-sube", e.g. "10-A".
// The booklet label is left as it is.
void ReadingWindowLayout::Student::show(const QByteArray& jpeg, const QString& ad,
                                        const QString& soyad, int ogrNo, const QString& sinif,
                                        const QString& sube) const {
    ReadingWindowParts::showPhoto(photo, jpeg);
    name->setText(ad + QLatin1Char(' ') + soyad);
    number->setText(QString::number(ogrNo));
    classBranch->setText(sinif + QLatin1Char('-') + sube);
}

// The booklet label goes back to "KT:" rather than to empty, the same text addStudent gave it.
void ReadingWindowLayout::Student::clear() const {
    photo->clear();
    name->clear();
    number->clear();
    classBranch->clear();
    booklet->setText(QStringLiteral("KT:"));
}

// Clears the block and shows the number as given. The default name and reason stand when
// StudentWhereabouts finds nothing outside the choice; otherwise its text replaces both.
QString ReadingWindowLayout::Student::showNotFound(TDM& dm, const QString& numberText, int sinif,
                                                   const QString& sube, bool* outside) const {
    clear();
    number->setText(numberText);
    QString text = QStringLiteral("Öğrenci Bulunamadı.");
    QString why = numberText + QStringLiteral(" Nolu Öğrenci Bulunamadı");
    // A sinif of 0 is passed as an empty string, the same "not chosen" meaning as an empty sube.
    // Non-numeric text gives 0 from toInt().
    const auto elsewhere = StudentWhereabouts::outsideChoice(
        dm, numberText.toInt(), sinif == 0 ? QString() : QString::number(sinif), sube);
    if (elsewhere) {
        text = *elsewhere;
        why = *elsewhere;
    }
    // `outside` may be null; when given, it receives whether the student was found elsewhere.
    if (outside)
        *outside = elsewhere.has_value();
    name->setText(text);
    return why;
}
