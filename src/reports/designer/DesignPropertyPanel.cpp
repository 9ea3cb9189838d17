/*
 * Holds a four-page property editor for the report designer: a note page, an object page, a band
 * page and a page-setup page. Each show method copies the given ReportObject, ReportBand or
 * ReportTemplate into a member and fills the widgets while m_loading is set, so change signals
 * fired during filling are dropped by the matching change handler. When the user edits a widget,
 * its handler passes a key naming the property. objectChanged, bandChanged or pageChanged then
 * writes only that property into the held copy, converting the millimetres shown back to 0.1 mm.
 * It then emits objectEdited, bandEdited or pageEdited with the copy and the key.
 */
#include "DesignPropertyPanel.h"

#include "DecimalSpinBox.h"
#include "DesignBandPlacement.h"
#include "DialogService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextCursor>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Builds a millimetre box with one decimal, a range of -max to max and a step of 0.5. With
// keyboard tracking off, valueChanged fires on Enter, focus loss or the arrows rather than on each
// typed digit, so one edit yields one emitted change. Callers divide stored 0.1 mm values by 10 to
// show them and multiply by 10 to store them.
QDoubleSpinBox* millimetres(QWidget* parent, double max = 2000) {
    auto* box = new DecimalSpinBox(parent);
    box->setDecimals(1);
    box->setRange(-max, max);
    box->setSingleStep(0.5);
    box->setSuffix(QStringLiteral(" mm"));
    box->setKeyboardTracking(false);
    box->setAlignment(Qt::AlignRight);
    return box;
}

// Each entry's position is also its index in the alignment combo: showObject turns an object's
// alignment into that index, and objectChanged turns the index back into the horizontal flag.
const struct {
    const char* text;
    Qt::Alignment horizontal;
} alignments[] = {
    {"Sola", Qt::AlignLeft},
    {"Ortaya", Qt::AlignHCenter},
    {"Sağa", Qt::AlignRight},
};

// Gives the caption shown in the "Tür" row; a value outside the listed kinds falls through to an
// empty string.
QString kindText(ReportObjectKind kind) {
    switch (kind) {
    case ReportObjectKind::Text:
        return QStringLiteral("Metin");
    case ReportObjectKind::Picture:
        return QStringLiteral("Resim");
    case ReportObjectKind::Line:
        return QStringLiteral("Çizgi");
    case ReportObjectKind::Rectangle:
        return QStringLiteral("Dikdörtgen");
    case ReportObjectKind::Bar:
        return QStringLiteral("Çubuk");
    case ReportObjectKind::Chart:
        return QStringLiteral("Grafik");
    }
    return {};
}

// Paper sizes offered, portrait, in 0.1 mm; anything else is "Özel".
const struct {
    // The width is the short side and the height the long side. showPaper compares them with the
    // min and max of the page's dimensions, so a landscape page still matches its paper.
    const char* text;
    double width;
    double height;
} papers[] = {
    {"A4 (210 × 297 mm)", 2100, 2970},     {"A3 (297 × 420 mm)", 2970, 4200},
    {"A5 (148 × 210 mm)", 1480, 2100},     {"B5 (176 × 250 mm)", 1760, 2500},
    {"Letter (216 × 279 mm)", 2159, 2794}, {"Legal (216 × 356 mm)", 2159, 3556},
};
// Equals the number of listed papers, so it is both the combo index of "Özel" (appended after them
// in buildPagePage) and the loop bound in showPaper.
constexpr int kCustomPaper = int(std::size(papers));

// A picture embedded in a design travels inside every stored copy of it: a photo straight
// from a camera is brought down to a size that still prints sharp at logo sizes.
constexpr int kLargestEmbeddedSide = 1600;

} // namespace

// Builds the pages, puts a default field chooser in m_chooser, and starts on the note page through
// showNothing.
DesignPropertyPanel::DesignPropertyPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("propertyPanel"));
    m_pages = new QStackedWidget(this);
    m_note = new QLabel(this);
    m_note->setAlignment(Qt::AlignCenter);
    m_note->setWordWrap(true);
    m_note->setStyleSheet(QStringLiteral("color: #667;"));
    // The order of addWidget fixes the stack indices: 0 note, 1 object, 2 band, 3 page.
    // showNothing, showObject, showBand and showPage select pages by these numbers.
    m_pages->addWidget(m_note);
    m_pages->addWidget(buildObjectPage());
    m_pages->addWidget(buildBandPage());
    m_pages->addWidget(buildPagePage());
    auto* title = new QLabel(QStringLiteral("Özellikler"), this);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(title);
    layout->addWidget(m_pages, 1);
    setMinimumWidth(300);
    // Returns an empty string when the dialog is cancelled, and every caller treats empty as
    // nothing to insert. m_sets is read when the lambda runs, not when it is built, so sets
    // assigned later are seen.
    m_chooser = [this](QWidget* parent) {
        FieldPickerDialog picker(m_sets, parent);
        return picker.exec() == QDialog::Accepted ? picker.reference() : QString();
    };
    showNothing();
}

// Builds the rows for every object kind at once. showObject later hides the rows that do not apply
// to the shown kind, and each widget's handler names its property to objectChanged.
QWidget* DesignPropertyPanel::buildObjectPage() {
    auto* page = new QWidget(this);
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    m_objForm = new QFormLayout;
    outer->addLayout(m_objForm);
    outer->addStretch(1);
    m_objForm->setContentsMargins(0, 4, 0, 0);
    m_objForm->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_objKind = new QLabel(page);
    m_objForm->addRow(QStringLiteral("Tür"), m_objKind);
    m_objName = new QLineEdit(page);
    m_objName->setObjectName(QStringLiteral("objectName"));
    m_objForm->addRow(QStringLiteral("Ad"), m_objName);
    connect(m_objName, &QLineEdit::textEdited, this,
            [this] { objectChanged(QStringLiteral("name")); });
    // The boxes are ordered left, top, width, height, matching the values array in showObject and
    // the QRectF built in objectChanged. Keys "geometry0" to "geometry3" all reach one branch,
    // which rebuilds the whole rectangle.
    const char* geometryNames[] = {"Sol", "Üst", "Genişlik", "Yükseklik"};
    for (int i = 0; i < 4; ++i) {
        m_geometry[i] = millimetres(page);
        m_geometry[i]->setObjectName(QStringLiteral("geometry%1").arg(i));
        m_objForm->addRow(QString::fromUtf8(geometryNames[i]), m_geometry[i]);
        connect(m_geometry[i], &QDoubleSpinBox::valueChanged, this,
                [this, i] { objectChanged(QStringLiteral("geometry%1").arg(i)); });
    }

    // The editor and its button sit in one container, so setRow can hide them as a single form
    // row.
    m_textRow = new QWidget(page);
    auto* textLayout = new QVBoxLayout(m_textRow);
    textLayout->setContentsMargins(0, 0, 0, 0);
    m_text = new QPlainTextEdit(m_textRow);
    m_text->setObjectName(QStringLiteral("objectText"));
    m_text->setTabChangesFocus(true);
    m_text->setFixedHeight(80);
    auto* fieldButton = new QPushButton(QStringLiteral("Alan ekle..."), m_textRow);
    fieldButton->setObjectName(QStringLiteral("btnInsertField"));
    textLayout->addWidget(m_text);
    textLayout->addWidget(fieldButton, 0, Qt::AlignRight);
    m_objForm->addRow(QStringLiteral("Metin"), m_textRow);
    // textChanged also fires on setPlainText and on insertField. During showObject it is dropped
    // through m_loading; after insertField it reaches objectChanged("text") like typing does.
    connect(m_text, &QPlainTextEdit::textChanged, this,
            [this] { objectChanged(QStringLiteral("text")); });
    connect(fieldButton, &QPushButton::clicked, this, [this] {
        const QString ref = m_chooser(this);
        if (!ref.isEmpty())
            insertField(ref);
    });

    m_format = new QLineEdit(page);
    // The placeholder only shows a sample; whatever is typed is stored unchanged in displayFormat.
    m_format->setPlaceholderText(QStringLiteral("%2.2f"));
    m_objForm->addRow(QStringLiteral("Biçim"), m_format);
    connect(m_format, &QLineEdit::textEdited, this,
            [this] { objectChanged(QStringLiteral("format")); });

    m_font = new QFontComboBox(page);
    m_objForm->addRow(QStringLiteral("Yazı tipi"), m_font);
    connect(m_font, &QFontComboBox::currentFontChanged, this,
            [this] { objectChanged(QStringLiteral("font")); });
    // Size and bold share one row widget; showObject hides that row through
    // m_fontSize->parentWidget().
    auto* sizeRow = new QWidget(page);
    auto* sizeLayout = new QHBoxLayout(sizeRow);
    sizeLayout->setContentsMargins(0, 0, 0, 0);
    m_fontSize = new DecimalSpinBox(sizeRow);
    m_fontSize->setRange(4, 72);
    m_fontSize->setDecimals(1);
    m_fontSize->setSuffix(QStringLiteral(" pt"));
    m_fontSize->setKeyboardTracking(false);
    m_bold = new QCheckBox(QStringLiteral("Kalın"), sizeRow);
    sizeLayout->addWidget(m_fontSize);
    sizeLayout->addWidget(m_bold);
    sizeLayout->addStretch(1);
    m_objForm->addRow(QStringLiteral("Boyut"), sizeRow);
    connect(m_fontSize, &QDoubleSpinBox::valueChanged, this,
            [this] { objectChanged(QStringLiteral("fontSize")); });
    connect(m_bold, &QCheckBox::toggled, this, [this] { objectChanged(QStringLiteral("bold")); });
    m_align = new QComboBox(page);
    for (const auto& a : alignments)
        m_align->addItem(QString::fromUtf8(a.text));
    m_objForm->addRow(QStringLiteral("Hizalama"), m_align);
    connect(m_align, &QComboBox::activated, this,
            [this] { objectChanged(QStringLiteral("align")); });

    // The four check boxes share one grid widget, which showObject hides as one row through
    // m_wrap->parentWidget().
    auto* checks = new QWidget(page);
    auto* checkLayout = new QGridLayout(checks);
    checkLayout->setContentsMargins(0, 0, 0, 0);
    m_wrap = new QCheckBox(QStringLiteral("Sözcük kaydır"), checks);
    m_frame = new QCheckBox(QStringLiteral("Çerçeve"), checks);
    m_stretch = new QCheckBox(QStringLiteral("Esnek yükseklik"), checks);
    m_rotate = new QCheckBox(QStringLiteral("90° döndür"), checks);
    m_frame->setObjectName(QStringLiteral("objectFrame"));
    checkLayout->addWidget(m_wrap, 0, 0);
    checkLayout->addWidget(m_frame, 0, 1);
    checkLayout->addWidget(m_stretch, 1, 0);
    checkLayout->addWidget(m_rotate, 1, 1);
    m_objForm->addRow(QString(), checks);
    // Each check box sends its own caption as the key, and objectChanged compares against the same
    // caption. Changing a caption therefore also changes the key carried by objectEdited.
    for (QCheckBox* c : {m_wrap, m_frame, m_stretch, m_rotate})
        connect(c, &QCheckBox::toggled, this, [this, c] { objectChanged(c->text()); });

    m_exprRow = new QWidget(page);
    auto* exprLayout = new QHBoxLayout(m_exprRow);
    exprLayout->setContentsMargins(0, 0, 0, 0);
    m_expr = new QLineEdit(m_exprRow);
    m_expr->setObjectName(QStringLiteral("objectExpression"));
    auto* exprButton = new QPushButton(QStringLiteral("Alan..."), m_exprRow);
    exprLayout->addWidget(m_expr, 1);
    exprLayout->addWidget(exprButton);
    m_objForm->addRow(QStringLiteral("İfade"), m_exprRow);
    connect(m_expr, &QLineEdit::textEdited, this,
            [this] { objectChanged(QStringLiteral("expr")); });
    // chooseField inserts the reference at the cursor and routes it through the same textEdited
    // handler as typing.
    connect(exprButton, &QPushButton::clicked, this, [this] { chooseField(m_expr); });
    m_pictureRow = new QWidget(page);
    auto* pictureLayout = new QHBoxLayout(m_pictureRow);
    pictureLayout->setContentsMargins(0, 0, 0, 0);
    m_pictureInfo = new QLabel(m_pictureRow);
    m_pictureInfo->setObjectName(QStringLiteral("pictureInfo"));
    auto* pictureButton = new QPushButton(QStringLiteral("Dosya..."), m_pictureRow);
    pictureButton->setObjectName(QStringLiteral("btnPictureFile"));
    pictureButton->setToolTip(QStringLiteral("Tasarıma bir resim dosyası göm (okul logosu gibi)"));
    auto* clearButton = new QPushButton(QStringLiteral("Kaldır"), m_pictureRow);
    clearButton->setObjectName(QStringLiteral("btnPictureClear"));
    // The school's logo lives in the settings; most headers want exactly it.
    auto* logoButton = new QPushButton(QStringLiteral("Okul logosu"), m_pictureRow);
    logoButton->setObjectName(QStringLiteral("btnSchoolLogo"));
    logoButton->setToolTip(QStringLiteral("Ayarlardaki okul logosunu bas"));
    // Replaces the whole expression with the settings reference. objectChanged is called directly
    // here because setText does not emit textEdited.
    connect(logoButton, &QPushButton::clicked, this, [this] {
        m_expr->setText(QStringLiteral("<ayar.\"Logo\">"));
        objectChanged(QStringLiteral("expr"));
    });
    pictureLayout->addWidget(m_pictureInfo, 1);
    pictureLayout->addWidget(logoButton);
    pictureLayout->addWidget(pictureButton);
    pictureLayout->addWidget(clearButton);
    m_objForm->addRow(QStringLiteral("Resim"), m_pictureRow);
    connect(pictureButton, &QPushButton::clicked, this, [this] { choosePictureFile(); });
    // The image is cleared in the held copy before the call, since objectChanged has no branch for
    // "image" and only emits the copy.
    connect(clearButton, &QPushButton::clicked, this, [this] {
        m_object.image = QImage();
        m_pictureInfo->setText(QStringLiteral("yok"));
        objectChanged(QStringLiteral("image"));
    });
    // The lower bound of 0.01 keeps the full value above zero; setValue clamps smaller stored
    // values up to it.
    m_fullValue = new DecimalSpinBox(page);
    m_fullValue->setRange(0.01, 1e9);
    m_fullValue->setKeyboardTracking(false);
    m_objForm->addRow(QStringLiteral("Tam değer"), m_fullValue);
    connect(m_fullValue, &QDoubleSpinBox::valueChanged, this,
            [this] { objectChanged(QStringLiteral("full")); });
    m_gradient = new QCheckBox(QStringLiteral("Renk geçişli"), page);
    m_objForm->addRow(QString(), m_gradient);
    connect(m_gradient, &QCheckBox::toggled, this,
            [this] { objectChanged(QStringLiteral("gradient")); });
    m_category = new QLineEdit(page);
    m_objForm->addRow(QStringLiteral("Kategori"), m_category);
    connect(m_category, &QLineEdit::textEdited, this,
            [this] { objectChanged(QStringLiteral("category")); });
    m_legend = new QCheckBox(QStringLiteral("Açıklama göster"), page);
    m_objForm->addRow(QString(), m_legend);
    connect(m_legend, &QCheckBox::toggled, this,
            [this] { objectChanged(QStringLiteral("legend")); });
    return page;
}

// Builds the band rows. showBand shows the data set row only for MasterData bands, and the
// condition, new-page and reprint rows only for GroupHeader bands.
QWidget* DesignPropertyPanel::buildBandPage() {
    auto* page = new QWidget(this);
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    m_bandForm = new QFormLayout;
    outer->addLayout(m_bandForm);
    outer->addStretch(1);
    m_bandForm->setContentsMargins(0, 4, 0, 0);
    m_bandForm->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_bandKind = new QLabel(page);
    m_bandForm->addRow(QStringLiteral("Bant"), m_bandKind);
    m_bandName = new QLineEdit(page);
    m_bandForm->addRow(QStringLiteral("Ad"), m_bandName);
    connect(m_bandName, &QLineEdit::textEdited, this,
            [this] { bandChanged(QStringLiteral("name")); });
    m_bandHeight = millimetres(page);
    m_bandHeight->setObjectName(QStringLiteral("bandHeight"));
    // Raises the lower bound from millimetres' -2000 to 0, so the band height cannot be negative.
    m_bandHeight->setMinimum(0);
    m_bandForm->addRow(QStringLiteral("Yükseklik"), m_bandHeight);
    connect(m_bandHeight, &QDoubleSpinBox::valueChanged, this,
            [this] { bandChanged(QStringLiteral("height")); });
    m_dataSet = new QComboBox(page);
    m_dataSet->setObjectName(QStringLiteral("bandDataSet"));
    m_bandForm->addRow(QStringLiteral("Veri kümesi"), m_dataSet);
    // activated fires only on a user choice, not on the clear, addItems and setCurrentText calls
    // in showBand.
    connect(m_dataSet, &QComboBox::activated, this,
            [this] { bandChanged(QStringLiteral("dataSet")); });
    m_conditionRow = new QWidget(page);
    auto* row = new QHBoxLayout(m_conditionRow);
    row->setContentsMargins(0, 0, 0, 0);
    m_condition = new QLineEdit(m_conditionRow);
    m_condition->setObjectName(QStringLiteral("bandCondition"));
    auto* button = new QPushButton(QStringLiteral("Alan..."), m_conditionRow);
    row->addWidget(m_condition, 1);
    row->addWidget(button);
    m_bandForm->addRow(QStringLiteral("Koşul"), m_conditionRow);
    connect(m_condition, &QLineEdit::textEdited, this,
            [this] { bandChanged(QStringLiteral("condition")); });
    connect(button, &QPushButton::clicked, this, [this] { chooseField(m_condition); });
    m_newPage = new QCheckBox(QStringLiteral("Yeni sayfada başla"), page);
    m_reprint = new QCheckBox(QStringLiteral("Her sayfada yinele"), page);
    m_bandStretch = new QCheckBox(QStringLiteral("Esnek yükseklik"), page);
    // As on the object page, each check box's caption is the key, and bandChanged matches against
    // it.
    for (QCheckBox* c : {m_newPage, m_reprint, m_bandStretch}) {
        m_bandForm->addRow(QString(), c);
        connect(c, &QCheckBox::toggled, this, [this, c] { bandChanged(c->text()); });
    }
    return page;
}

// Lists the papers followed by "Özel", then adds size boxes limited to 50–2000 mm and margin boxes
// limited to 0–100 mm.
QWidget* DesignPropertyPanel::buildPagePage() {
    auto* page = new QWidget(this);
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* form = new QFormLayout;
    outer->addLayout(form);
    auto* hint = new QLabel(QStringLiteral("Bir bant ya da nesne seçilince onun özellikleri "
                                           "görünür."),
                            page);
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: #667;"));
    outer->addWidget(hint);
    outer->addStretch(1);
    form->setContentsMargins(0, 4, 0, 0);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(QStringLiteral("Sayfa"), new QLabel(QStringLiteral("Kâğıt ve kenarlar"), page));
    m_paper = new QComboBox(page);
    m_paper->setObjectName(QStringLiteral("pagePaper"));
    for (const auto& paper : papers)
        m_paper->addItem(QString::fromUtf8(paper.text));
    m_paper->addItem(QStringLiteral("Özel"));
    form->addRow(QStringLiteral("Kâğıt"), m_paper);
    connect(m_paper, &QComboBox::activated, this, [this] { pageChanged(QStringLiteral("paper")); });
    const char* sizeNames[] = {"Genişlik", "Yükseklik"};
    // Index 0 holds the short side and index 1 the long side, because showPaper fills them that
    // way whatever the orientation.
    for (int i = 0; i < 2; ++i) {
        m_paperSize[i] = millimetres(page);
        m_paperSize[i]->setObjectName(QStringLiteral("pageSize%1").arg(i));
        m_paperSize[i]->setRange(50, 2000);
        form->addRow(QString::fromUtf8(sizeNames[i]), m_paperSize[i]);
        connect(m_paperSize[i], &QDoubleSpinBox::valueChanged, this,
                [this] { pageChanged(QStringLiteral("size")); });
    }
    m_orientation = new QComboBox(page);
    m_orientation->setObjectName(QStringLiteral("pageOrientation"));
    // The item data holds the QPageLayout orientation as an int, which pageChanged reads back.
    m_orientation->addItem(QStringLiteral("Dikey"), int(QPageLayout::Portrait));
    m_orientation->addItem(QStringLiteral("Yatay"), int(QPageLayout::Landscape));
    form->addRow(QStringLiteral("Yön"), m_orientation);
    connect(m_orientation, &QComboBox::activated, this,
            [this] { pageChanged(QStringLiteral("orientation")); });
    const char* marginNames[] = {"Sol kenar", "Üst kenar", "Sağ kenar", "Alt kenar"};
    for (int i = 0; i < 4; ++i) {
        m_margins[i] = millimetres(page);
        m_margins[i]->setObjectName(QStringLiteral("pageMargin%1").arg(i));
        m_margins[i]->setRange(0, 100);
        form->addRow(QString::fromUtf8(marginNames[i]), m_margins[i]);
        connect(m_margins[i], &QDoubleSpinBox::valueChanged, this,
                [this, i] { pageChanged(QStringLiteral("margin%1").arg(i)); });
    }
    return page;
}

// Hides or shows the row's label together with its field.
void DesignPropertyPanel::setRow(QFormLayout* form, QWidget* field, bool visible) {
    form->setRowVisible(field, visible);
}

// An empty note shows the default prompt to pick an object or band.
void DesignPropertyPanel::showNothing(const QString& note) {
    m_note->setText(note.isEmpty() ? QStringLiteral("Özelliklerini görmek için bir nesne ya da "
                                                    "bant seçin.")
                                   : note);
    m_pages->setCurrentIndex(0);
}

// The copy keeps only the page settings: with its bands cleared, the template later sent by
// pageEdited carries no bands.
void DesignPropertyPanel::showPage(const ReportTemplate& report) {
    m_page = report;
    m_page.bands.clear();
    showPaper();
    m_pages->setCurrentIndex(3);
}

// Matches the page to a listed paper when both sides fall within 1 unit (0.1 mm). For example, a
// landscape 2970 × 2100 page gives a short side of 2100 and a long side of 2970, so A4, index 0,
// is chosen. While m_customPaper is set the loop is skipped, so "Özel" stays selected even when
// the size equals a listed paper. The size boxes can be edited only when "Özel" is selected.
void DesignPropertyPanel::showPaper() {
    // Filling the boxes fires valueChanged; m_loading makes pageChanged ignore those calls.
    m_loading = true;
    const double shortSide = std::min(m_page.pageWidth, m_page.pageHeight);
    const double longSide = std::max(m_page.pageWidth, m_page.pageHeight);
    int paper = kCustomPaper;
    for (int i = 0; i < kCustomPaper && !m_customPaper; ++i)
        if (std::abs(papers[i].width - shortSide) < 1 && std::abs(papers[i].height - longSide) < 1)
            paper = i;
    m_paper->setCurrentIndex(paper);
    m_paperSize[0]->setValue(shortSide / 10.0);
    m_paperSize[1]->setValue(longSide / 10.0);
    for (QDoubleSpinBox* box : m_paperSize)
        box->setEnabled(paper == kCustomPaper);
    m_orientation->setCurrentIndex(m_page.orientation == QPageLayout::Landscape ? 1 : 0);
    const double margins[] = {m_page.marginLeft, m_page.marginTop, m_page.marginRight,
                              m_page.marginBottom};
    for (int i = 0; i < 4; ++i)
        m_margins[i]->setValue(margins[i] / 10.0);
    m_loading = false;
}

// A listed paper sets its portrait width and height, while orientation is kept in its own field.
// Picking "Özel" only unlocks the size boxes. A size edit stores both boxes ×10, so 210 mm becomes
// 2100. Any margin edit rewrites all four margins from the boxes. showPaper then refreshes the
// widgets before pageEdited is emitted.
void DesignPropertyPanel::pageChanged(const QString& what) {
    if (m_loading)
        return;
    ReportTemplate& p = m_page;
    if (what == QLatin1String("paper")) {
        const int i = m_paper->currentIndex();
        m_customPaper = i == kCustomPaper;
        if (m_customPaper) {
            showPaper(); // nothing changes until a size is typed
            return;
        }
        // currentIndex is -1 only when the combo has no selection, and the guard keeps papers from
        // being indexed with it.
        if (i >= 0) {
            p.pageWidth = papers[i].width;
            p.pageHeight = papers[i].height;
        }
    } else if (what == QLatin1String("size")) {
        p.pageWidth = m_paperSize[0]->value() * 10;
        p.pageHeight = m_paperSize[1]->value() * 10;
    } else if (what == QLatin1String("orientation")) {
        p.orientation = QPageLayout::Orientation(m_orientation->currentData().toInt());
    } else if (what.startsWith(QLatin1String("margin"))) {
        p.marginLeft = m_margins[0]->value() * 10;
        p.marginTop = m_margins[1]->value() * 10;
        p.marginRight = m_margins[2]->value() * 10;
        p.marginBottom = m_margins[3]->value() * 10;
    }
    showPaper();
    emit pageEdited(p, what);
}

// Auto-transform applies the orientation stored in the file, such as a camera's rotation flag. A
// failed read shows an error and leaves the object as it was. Larger images are scaled to fit 1600
// on their longest side with the aspect kept: 4000 × 3000 becomes 1600 × 1200, while 1200 × 900 is
// kept as is.
void DesignPropertyPanel::choosePictureFile() {
    const QString file = DialogService::instance().openFileName(
        this, QStringLiteral("Resim Seç"), QString(),
        QStringLiteral("Resim dosyaları (*.png *.jpg *.jpeg *.bmp *.gif);;Tüm dosyalar (*)"));
    if (file.isEmpty())
        return;
    QImageReader reader(file);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull()) {
        DialogService::instance().error(this, QStringLiteral("Resim Seç"),
                                        QStringLiteral("%1 bir resim olarak okunamadı.").arg(file));
        return;
    }
    if (std::max(image.width(), image.height()) > kLargestEmbeddedSide)
        image = image.scaled(kLargestEmbeddedSide, kLargestEmbeddedSide, Qt::KeepAspectRatio,
                             Qt::SmoothTransformation);
    m_object.image = image;
    m_pictureInfo->setText(QStringLiteral("%1 × %2").arg(image.width()).arg(image.height()));
    objectChanged(QStringLiteral("image"));
}

// Copies the object, fills every row whatever its kind, and then shows only the rows for that
// kind. Text rows appear only for Text, the expression row for Picture, Bar and Chart, the picture
// row only for Picture, full value and gradient only for Bar, and category and legend only for
// Chart.
void DesignPropertyPanel::showObject(const ReportObject& o) {
    m_loading = true;
    m_object = o;
    m_objKind->setText(kindText(o.kind));
    m_objName->setText(o.name);
    const double values[] = {o.rect.left(), o.rect.top(), o.rect.width(), o.rect.height()};
    for (int i = 0; i < 4; ++i)
        m_geometry[i]->setValue(values[i] / 10.0);
    const bool text = o.kind == ReportObjectKind::Text;
    // setPlainText moves the cursor to the start and clears undo. Skipping it when the text is
    // unchanged keeps the user's cursor when the same object is shown again.
    if (m_text->toPlainText() != o.text)
        m_text->setPlainText(o.text);
    m_format->setText(o.displayFormat);
    m_font->setCurrentFont(o.font);
    // pointSizeF is not positive when the font has no point size, as with a font sized in pixels,
    // so 10 pt is shown instead.
    m_fontSize->setValue(o.font.pointSizeF() > 0 ? o.font.pointSizeF() : 10);
    m_bold->setChecked(o.font.bold());
    // The last matching entry wins, and an alignment with no horizontal flag shows index 0,
    // "Sola".
    int align = 0;
    for (int i = 0; i < 3; ++i)
        if (o.alignment & alignments[i].horizontal)
            align = i;
    m_align->setCurrentIndex(align);
    m_wrap->setChecked(o.wordWrap);
    // The box is checked if any side has a frame; toggling it sets or clears every side at once.
    m_frame->setChecked(o.frame.any());
    m_stretch->setChecked(o.stretch);
    m_rotate->setChecked(o.rotation == 90);
    for (QWidget* w :
         {m_textRow, static_cast<QWidget*>(m_format), static_cast<QWidget*>(m_font),
          m_fontSize->parentWidget(), static_cast<QWidget*>(m_align), m_wrap->parentWidget()})
        setRow(m_objForm, w, text);

    const bool hasExpr = o.kind == ReportObjectKind::Picture || o.kind == ReportObjectKind::Bar ||
                         o.kind == ReportObjectKind::Chart;
    setRow(m_objForm, m_exprRow, hasExpr);
    setRow(m_objForm, m_pictureRow, o.kind == ReportObjectKind::Picture);
    m_pictureInfo->setText(
        o.image.isNull() ? QStringLiteral("yok")
                         : QStringLiteral("%1 × %2").arg(o.image.width()).arg(o.image.height()));
    // One box serves three fields: the blob expression for Picture, the value expression for Bar
    // and the series joined with "; " for Chart. For other kinds the box keeps its old text but
    // its row is hidden.
    if (o.kind == ReportObjectKind::Picture)
        m_expr->setText(o.blobExpression);
    else if (o.kind == ReportObjectKind::Bar)
        m_expr->setText(o.valueExpression);
    else if (o.kind == ReportObjectKind::Chart)
        m_expr->setText(o.seriesExpressions.join(QStringLiteral("; ")));
    m_fullValue->setValue(o.barFullValue);
    m_gradient->setChecked(o.gradient);
    m_category->setText(o.categoryExpression);
    m_legend->setChecked(o.showLegend);
    setRow(m_objForm, m_fullValue, o.kind == ReportObjectKind::Bar);
    setRow(m_objForm, m_gradient, o.kind == ReportObjectKind::Bar);
    setRow(m_objForm, m_category, o.kind == ReportObjectKind::Chart);
    setRow(m_objForm, m_legend, o.kind == ReportObjectKind::Chart);
    m_pages->setCurrentIndex(1);
    m_loading = false;
}

// Rebuilds the combo each time: an empty first entry stands for no data set, then come the given
// names. The band's own data set is appended if it is missing from them, so a stored name is still
// shown and kept. An empty dataSet selects the blank entry.
void DesignPropertyPanel::showBand(const ReportBand& band, const QStringList& dataSets) {
    m_loading = true;
    m_band = band;
    m_bandKind->setText(DesignBandPlacement::kindTitle(band.kind));
    m_bandName->setText(band.name);
    m_bandHeight->setValue(band.height / 10.0);
    m_dataSet->clear();
    m_dataSet->addItem(QString());
    m_dataSet->addItems(dataSets);
    if (!band.dataSet.isEmpty() && m_dataSet->findText(band.dataSet) < 0)
        m_dataSet->addItem(band.dataSet);
    m_dataSet->setCurrentText(band.dataSet);
    m_condition->setText(band.condition);
    m_newPage->setChecked(band.startNewPage);
    m_reprint->setChecked(band.reprintOnNewPage);
    m_bandStretch->setChecked(band.stretch);
    const bool group = band.kind == ReportBandKind::GroupHeader;
    setRow(m_bandForm, m_dataSet, band.kind == ReportBandKind::MasterData);
    setRow(m_bandForm, m_conditionRow, group);
    setRow(m_bandForm, m_newPage, group);
    setRow(m_bandForm, m_reprint, group);
    m_pages->setCurrentIndex(2);
    m_loading = false;
}

// Inserts "[ref]" at the cursor, replacing any selection. The insertion fires textChanged, which
// stores the text through objectChanged("text").
void DesignPropertyPanel::insertField(const QString& reference) {
    // In a text, fields are printed through an expression in brackets.
    QTextCursor cursor = m_text->textCursor();
    cursor.insertText(QLatin1Char('[') + reference + QLatin1Char(']'));
    m_text->setTextCursor(cursor);
}

// Emitting textEdited by hand sends the inserted reference through the handler connected for
// typing on that edit, which is objectChanged or bandChanged.
void DesignPropertyPanel::chooseField(QLineEdit* target) {
    const QString ref = m_chooser(this);
    if (ref.isEmpty())
        return;
    target->insert(ref);
    emit target->textEdited(target->text());
}

// A blank or all-space name is ignored, so the previous name stays. Geometry is rebuilt from all
// four boxes ×10: 12.5 mm becomes 125. The font branch copies only the family; size and bold have
// their own keys.
void DesignPropertyPanel::objectChanged(const QString& what) {
    if (m_loading)
        return;
    // Only the property the user touched changes: the other boxes may show a stand-in (a
    // font this computer lacks, say) that must not overwrite the design.
    ReportObject& o = m_object;
    if (what == QLatin1String("name")) {
        if (!m_objName->text().trimmed().isEmpty())
            o.name = m_objName->text().trimmed();
    } else if (what.startsWith(QLatin1String("geometry"))) {
        o.rect = QRectF(m_geometry[0]->value() * 10, m_geometry[1]->value() * 10,
                        m_geometry[2]->value() * 10, m_geometry[3]->value() * 10);
    } else if (what == QLatin1String("text")) {
        o.text = m_text->toPlainText();
    } else if (what == QLatin1String("format")) {
        o.displayFormat = m_format->text();
    } else if (what == QLatin1String("font")) {
        o.font.setFamily(m_font->currentFont().family());
    } else if (what == QLatin1String("fontSize")) {
        o.font.setPointSizeF(m_fontSize->value());
    } else if (what == QLatin1String("bold")) {
        o.font.setBold(m_bold->isChecked());
    } else if (what == QLatin1String("align")) {
        // Keeps the object's vertical flag and falls back to AlignVCenter if it has none. Example:
        // AlignRight|AlignBottom with "Ortaya" chosen becomes AlignHCenter|AlignBottom. std::max
        // keeps an index of -1 from reaching the table.
        const Qt::Alignment vertical = o.alignment & Qt::AlignVertical_Mask;
        o.alignment = alignments[std::max(0, m_align->currentIndex())].horizontal |
                      (vertical ? vertical : Qt::AlignVCenter);
    } else if (what == m_wrap->text()) {
        o.wordWrap = m_wrap->isChecked();
    } else if (what == m_frame->text()) {
        o.frame.setAll(m_frame->isChecked());
    } else if (what == m_stretch->text()) {
        o.stretch = m_stretch->isChecked();
    } else if (what == m_rotate->text()) {
        o.rotation = m_rotate->isChecked() ? 90 : 0;
    } else if (what == QLatin1String("expr")) {
        if (o.kind == ReportObjectKind::Picture) {
            o.blobExpression = m_expr->text();
        } else if (o.kind == ReportObjectKind::Bar) {
            o.valueExpression = m_expr->text();
        } else if (o.kind == ReportObjectKind::Chart) {
            QStringList series;
            // Splits on ';', skipping empty parts, and trims each part: "a; b;" gives ["a", "b"].
            for (const QString& e : m_expr->text().split(QLatin1Char(';'), Qt::SkipEmptyParts))
                series << e.trimmed();
            o.seriesExpressions = series;
        }
    } else if (what == QLatin1String("full")) {
        o.barFullValue = m_fullValue->value();
    } else if (what == QLatin1String("gradient")) {
        o.gradient = m_gradient->isChecked();
    } else if (what == QLatin1String("category")) {
        o.categoryExpression = m_category->text();
    } else if (what == QLatin1String("legend")) {
        o.showLegend = m_legend->isChecked();
    }
    // Emits even for keys with no branch here, such as "image", whose change is already in the
    // copy.
    emit objectEdited(o, what);
}

// A blank band name is ignored and the old name kept. Height is stored ×10, so 15 mm becomes 150.
void DesignPropertyPanel::bandChanged(const QString& what) {
    if (m_loading)
        return;
    ReportBand& b = m_band;
    if (what == QLatin1String("name") && !m_bandName->text().trimmed().isEmpty())
        b.name = m_bandName->text().trimmed();
    else if (what == QLatin1String("height"))
        b.height = m_bandHeight->value() * 10;
    else if (what == QLatin1String("dataSet"))
        b.dataSet = m_dataSet->currentText();
    else if (what == QLatin1String("condition"))
        b.condition = m_condition->text();
    else if (what == m_newPage->text())
        b.startNewPage = m_newPage->isChecked();
    else if (what == m_reprint->text())
        b.reprintOnNewPage = m_reprint->isChecked();
    else if (what == m_bandStretch->text())
        b.stretch = m_bandStretch->isChecked();
    // Emits the held band copy with the key, including after an ignored blank name, when nothing
    // changed.
    emit bandEdited(b, what);
}
