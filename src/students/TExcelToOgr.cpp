/*
 * Builds the student-import dialog on top of SpreadsheetImportDialog. One side is a panel of boxes
 * for the sheet, the first and last rows and the column of each student field; the other is a grid
 * preview of the chosen worksheet. The boxes live in m_boxes, keyed by object name. Edits to the
 * mapping boxes retitle and recolour the grid columns and rows. When the window opens, the
 * previous import's columns are restored, and a sheet with a recognised title row overrides them
 * through describeSheet. Aktar runs StudentImporter on the register's student table. Only when the
 * import completes does it store the mapping and show the summary.
 */
#include "TExcelToOgr.h"

#include "ActionGuard.h"
#include "AnswerForAll.h"
#include "ImportMemory.h"
#include "SheetGridModel.h"
#include "SpreadsheetReader.h"
#include "StudentHeaderRow.h"
#include "StudentImporter.h"
#include "TDM.h"
#include "WholeNumber.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Links one mapping box to its form label, the title written over its grid column, and the colour
// used for both the swatch and the column.
struct MappedField {
    const char* box;
    const char* label;
    const char* title; // header over the mapped column
    QColor colour;
};

// In the order the header titles and colours are applied.
const MappedField mappedFields[] = {
    {"OgrAd", "Öğrenci Adı:", "Ad", QColor(255, 255, 0)},
    {"OgrSoyad", "Öğrenci Soyadı:", "Soyad", QColor(255, 128, 192)},
    {"Sinif", "Sınıf", "Sınıf", QColor(128, 255, 128)},
    {"Sube", "Şube:", "Şube", QColor(123, 196, 230)},
    {"OgrNo", "Öğrenci No:", "No", QColor(255, 181, 106)},
    {"VeliTel", "Veli Tel:", "Veli Tel", QColor(216, 176, 255)},
};

// The box's number, or 0 when it holds none.
int boxNumber(const QLineEdit* edit) {
    // Blank or non-numeric text gives 0, and every caller treats 0 as "not mapped".
    return WholeNumber::parse(edit->text()).value_or(0);
}

} // namespace

TExcelToOgr::TExcelToOgr(TDM* dm, QWidget* parent) : SpreadsheetImportDialog(dm, parent) {
    setObjectName(QStringLiteral("ExcelToOgr"));
    setWindowTitle(QStringLiteral("Excelden Öğrenci Transferi"));
    resize(1100, 700);

    auto* layout = new QVBoxLayout(this);

    layout->addLayout(createFileRow(this, QStringLiteral("Excel Dosyası :")));
    layout->addWidget(createNote(this));

    auto* body = new QHBoxLayout;
    auto* settings = new QGroupBox(QStringLiteral("Aktarma Bilgileri"), this);
    auto* form = new QGridLayout(settings);
    form->setVerticalSpacing(6);
    int row = 0;
    // Each form row is a swatch, a label and a box, in grid columns 0 to 2. An invalid colour, the
    // {} passed for the three row boxes, leaves the swatch unstyled. addBox creates and registers
    // the box, and the box is then moved into the group box.
    auto addRow = [&](const QString& name, const QString& label, const QString& initial,
                      const QColor& colour) {
        auto* swatch = new QLabel(settings);
        swatch->setFixedSize(14, 14);
        if (colour.isValid())
            swatch->setStyleSheet(
                QStringLiteral("background: %1; border: 1px solid #777;").arg(colour.name()));
        form->addWidget(swatch, row, 0);
        form->addWidget(new QLabel(label, settings), row, 1);
        QLineEdit* edit = addBox(name, initial);
        edit->setParent(settings);
        form->addWidget(edit, row, 2);
        ++row;
    };
    addRow(QStringLiteral("Sayfa"), QStringLiteral("Çalışma Sayfası"), QStringLiteral("1"), {});
    addRow(QStringLiteral("BasSatir"), QStringLiteral("Başlangıç Satırı:"), QStringLiteral("0"),
           {});
    addRow(QStringLiteral("SonSatir"), QStringLiteral("Bitiş Satırı:"), QStringLiteral("0"), {});
    auto* line = new QFrame(settings);
    line->setFrameShape(QFrame::HLine);
    form->addWidget(line, row++, 0, 1, 3);
    // The form lists the fields in this order, which differs from mappedFields. The inner loop
    // only looks up each name's label and colour.
    for (const char* name : {"OgrNo", "OgrAd", "OgrSoyad", "Sinif", "Sube", "VeliTel"}) {
        for (const MappedField& f : mappedFields)
            if (qstrcmp(f.box, name) == 0)
                addRow(QString::fromLatin1(f.box), QString::fromUtf8(f.label), QStringLiteral("0"),
                       f.colour);
    }
    // The stretch row sits between the boxes and the buttons, so extra height pushes Aktar and
    // Çıkış to the bottom.
    form->setRowStretch(row++, 1);

    auto* transferButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton),
                                           QStringLiteral("Aktar"), settings);
    transferButton->setObjectName(QStringLiteral("RzBitBtn1"));
    auto* exitButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton),
                                       QStringLiteral("Çıkış"), settings);
    exitButton->setObjectName(QStringLiteral("RzBitBtn2"));
    neverDefault({transferButton, exitButton});
    form->addWidget(transferButton, row++, 0, 1, 3);
    form->addWidget(exitButton, row++, 0, 1, 3);
    connect(transferButton, &QPushButton::clicked, this,
            ActionGuard::wrap(this, [this] { transfer(); }));
    connect(exitButton, &QPushButton::clicked, this, &QDialog::reject);
    settings->setFixedWidth(260);
    body->addWidget(settings);

    body->addWidget(createGrid(GridRows, GridColumns, 90), 1);
    layout->addLayout(body, 1);

    // Leaving the first-name box empty means "not mapped", written as 0.
    connect(m_boxes.value(QStringLiteral("OgrAd")), &QLineEdit::editingFinished, this, [this] {
        QLineEdit* edit = m_boxes.value(QStringLiteral("OgrAd"));
        if (edit->text().isEmpty())
            edit->setText(QStringLiteral("0"));
    });
    watchSheetBox(m_boxes.value(QStringLiteral("Sayfa")));

    // The columns of the last import, for the next list of the same school.
    if (m_dm) {
        // Passing false leaves SonSatir at 0 rather than restoring the remembered last row.
        if (const std::optional<StudentImportMapping> last =
                ImportMemory(m_dm->dataDir()).students())
            setMapping(*last, false);
    }
    // This runs even when no earlier mapping was restored, so the initial boxes are reflected in
    // the grid from the start.
    updateHeadersAndColours();
    // Settle the size limits now, before a platform window exists to be told of them.
    layout->activate();
}

TExcelToOgr::~TExcelToOgr() = default;

// Every box except Sayfa reports its text changes to mappingChanged. The sheet box is handed to
// watchSheetBox instead.
QLineEdit* TExcelToOgr::addBox(const QString& objectName, const QString& initial) {
    auto* edit = new QLineEdit(initial, this);
    edit->setObjectName(objectName);
    edit->setMaximumWidth(80);
    m_boxes.insert(objectName, edit);
    if (objectName != QLatin1String("Sayfa"))
        connect(edit, &QLineEdit::textChanged, this,
                [this, objectName](const QString& text) { mappingChanged(objectName, text); });
    return edit;
}

// Without a title row, the base description is used. With one, the found mapping is applied, last
// row included, and the note names the row where the titles were found.
void TExcelToOgr::describeSheet(const SheetContents& sheet, int number) {
    const std::optional<StudentHeaderRow::Found> header = StudentHeaderRow::find(sheet);
    if (!header) {
        SpreadsheetImportDialog::describeSheet(sheet, number);
        return;
    }
    setMapping(header->mapping, true);
    m_note->setText(QStringLiteral("%1. satırdaki başlıklara göre sütunlar eşlendi; "
                                   "lütfen kontrol ediniz.")
                        .arg(header->row));
}

// The set helper writes only text that differs, so an unchanged box emits no textChanged. The
// final call covers the case where no box changed at all.
void TExcelToOgr::setMapping(const StudentImportMapping& m, bool withLastRow) {
    auto set = [this](const char* box, const QString& text) {
        QLineEdit* edit = m_boxes.value(QString::fromLatin1(box));
        if (edit->text() != text)
            edit->setText(text);
    };
    set("BasSatir", m.firstRow);
    if (withLastRow)
        set("SonSatir", m.lastRow);
    set("OgrNo", m.number);
    set("OgrAd", m.name);
    set("OgrSoyad", m.surname);
    set("Sinif", m.className);
    set("Sube", m.branch);
    set("VeliTel", m.parentPhone);
    updateHeadersAndColours();
}

// An emptied box does not refresh anything. The grid keeps the previous titles until the box holds
// text again.
void TExcelToOgr::mappingChanged(const QString& objectName, const QString& text) {
    (void)objectName;
    if (text.isEmpty())
        return;
    updateHeadersAndColours();
}

// The boxes hold one-based column numbers, while the grid is zero-based: OgrNo 5 puts the title No
// over grid column 4. When two fields name the same column, the later field's title replaces the
// earlier one, but the earlier field's colour is kept. The highlighted rows run from the BasSatir
// number to the SonSatir number, and each is 0 when its box is blank.
void TExcelToOgr::updateHeadersAndColours() {
    QMap<int, QString> titles;
    QMap<int, QColor> colours;
    for (const MappedField& f : mappedFields) {
        const int column = boxNumber(m_boxes.value(QString::fromLatin1(f.box)));
        if (column <= 0)
            continue;
        titles.insert(column - 1, QString::fromUtf8(f.title));
        if (!colours.contains(column - 1))
            colours.insert(column - 1, f.colour);
    }
    gridModel()->setColumnTitles(titles);
    gridModel()->setHighlight(boxNumber(m_boxes.value(QStringLiteral("BasSatir"))),
                              boxNumber(m_boxes.value(QStringLiteral("SonSatir"))), colours);
}

// These are the raw texts of the boxes. StudentImporter stops the import when a box does not hold
// a whole number.
StudentImportMapping TExcelToOgr::mapping() const {
    StudentImportMapping m;
    m.sheet = m_boxes.value(QStringLiteral("Sayfa"))->text();
    m.firstRow = m_boxes.value(QStringLiteral("BasSatir"))->text();
    m.lastRow = m_boxes.value(QStringLiteral("SonSatir"))->text();
    m.number = m_boxes.value(QStringLiteral("OgrNo"))->text();
    m.name = m_boxes.value(QStringLiteral("OgrAd"))->text();
    m.surname = m_boxes.value(QStringLiteral("OgrSoyad"))->text();
    m.className = m_boxes.value(QStringLiteral("Sinif"))->text();
    m.branch = m_boxes.value(QStringLiteral("Sube"))->text();
    m.parentPhone = m_boxes.value(QStringLiteral("VeliTel"))->text();
    return m;
}

// runImport returns false when the import stopped. In that case the mapping is not remembered and
// no summary is shown. Each question about an existing student is passed to the AnswerForAll that
// runImport supplies.
void TExcelToOgr::transfer() {
    if (!fileChosen())
        return;
    StudentImporter::Result result;
    const bool done = runImport([&](SpreadsheetReader& reader, AnswerForAll& answers) {
        StudentImporter importer(m_dm->TOgrenci());
        result = importer.run(reader, mapping(), [&answers](const QString& question) {
            return answers.ask(question);
        });
    });
    if (!done)
        return;
    ImportMemory(m_dm->dataDir()).rememberStudents(mapping());
    finishImport(summary(result));
}

// The skipped total adds blank-number rows to kept students. For example, 3 blank rows and 2 kept
// students print 5 (numarası boş: 3, değiştirilmeyen kayıt: 2).
QString TExcelToOgr::summary(const StudentImporter::Result& r) {
    return QStringLiteral("Aktarma tamamlandı.\n"
                          "Eklenen öğrenci: %1\n"
                          "Değiştirilen öğrenci: %2\n"
                          "Atlanan satır: %3 (numarası boş: %4, değiştirilmeyen kayıt: %5)")
        .arg(r.added)
        .arg(r.updated)
        .arg(r.skipped + r.kept)
        .arg(r.skipped)
        .arg(r.kept);
}
