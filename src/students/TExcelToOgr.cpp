#include "TExcelToOgr.h"

#include "ActionGuard.h"
#include "AnswerForAll.h"
#include "DialogService.h"
#include "ImportError.h"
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
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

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
    return WholeNumber::parse(edit->text()).value_or(0);
}

} // namespace

TExcelToOgr::TExcelToOgr(TDM* dm, QWidget* parent) : QDialog(parent), m_dm(dm) {
    setObjectName(QStringLiteral("ExcelToOgr"));
    setWindowTitle(QStringLiteral("Excelden Öğrenci Transferi"));
    resize(1100, 700);

    auto* layout = new QVBoxLayout(this);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("Excel Dosyası :"), this));
    m_fileName = new QLineEdit(this);
    m_fileName->setObjectName(QStringLiteral("Filename"));
    fileRow->addWidget(m_fileName, 1);
    auto* browse = new QToolButton(this);
    browse->setObjectName(QStringLiteral("FilenameButton"));
    browse->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    browse->setToolTip(QStringLiteral("Dosya Seç"));
    fileRow->addWidget(browse);
    layout->addLayout(fileRow);
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("lblNot"));
    m_note->setStyleSheet(QStringLiteral("color: #1d3f63;"));
    layout->addWidget(m_note);
    connect(browse, &QToolButton::clicked, this, ActionGuard::wrap(this, [this] { chooseFile(); }));
    connect(m_fileName, &QLineEdit::returnPressed, this,
            ActionGuard::wrap(this, [this] { loadWorkbook(); }));

    auto* body = new QHBoxLayout;
    auto* settings = new QGroupBox(QStringLiteral("Aktarma Bilgileri"), this);
    auto* form = new QGridLayout(settings);
    form->setVerticalSpacing(6);
    int row = 0;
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
    for (const char* name : {"OgrNo", "OgrAd", "OgrSoyad", "Sinif", "Sube", "VeliTel"}) {
        for (const MappedField& f : mappedFields)
            if (qstrcmp(f.box, name) == 0)
                addRow(QString::fromLatin1(f.box), QString::fromUtf8(f.label), QStringLiteral("0"),
                       f.colour);
    }
    form->setRowStretch(row++, 1);

    auto* transferButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton),
                                           QStringLiteral("Aktar"), settings);
    transferButton->setObjectName(QStringLiteral("RzBitBtn1"));
    auto* exitButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton),
                                       QStringLiteral("Çıkış"), settings);
    exitButton->setObjectName(QStringLiteral("RzBitBtn2"));
    // Enter in a box (the file box above all) never presses "Aktar".
    for (QPushButton* b : {transferButton, exitButton}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    form->addWidget(transferButton, row++, 0, 1, 3);
    form->addWidget(exitButton, row++, 0, 1, 3);
    connect(transferButton, &QPushButton::clicked, this,
            ActionGuard::wrap(this, [this] { transfer(); }));
    connect(exitButton, &QPushButton::clicked, this, &QDialog::reject);
    settings->setFixedWidth(260);
    body->addWidget(settings);

    m_model = new SheetGridModel(GridRows, GridColumns, this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("Grid"));
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->setDefaultSectionSize(90);
    m_grid->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    body->addWidget(m_grid, 1);
    layout->addLayout(body, 1);

    // Leaving the first-name box empty means "not mapped", written as 0.
    connect(m_boxes.value(QStringLiteral("OgrAd")), &QLineEdit::editingFinished, this, [this] {
        QLineEdit* edit = m_boxes.value(QStringLiteral("OgrAd"));
        if (edit->text().isEmpty())
            edit->setText(QStringLiteral("0"));
    });
    QLineEdit* sheetBox = m_boxes.value(QStringLiteral("Sayfa"));
    connect(sheetBox, &QLineEdit::textChanged, this,
            ActionGuard::wrap(this, [this] { showChosenSheet(); }));
    connect(sheetBox, &QLineEdit::editingFinished, this,
            ActionGuard::wrap(this, [this] { reportSheetNumber(); }));

    // The columns of the last import, for the next list of the same school.
    if (m_dm) {
        if (const std::optional<StudentImportMapping> last =
                ImportMemory(m_dm->dataDir()).students())
            setMapping(*last, false);
    }
    updateHeadersAndColours();
    // Settle the size limits now, before a platform window exists to be told of them.
    layout->activate();
}

TExcelToOgr::~TExcelToOgr() = default;

QString TExcelToOgr::fileFilter() {
    return QStringLiteral("Excel Dosyası(*.XLS,*.xlsx) (*.xls *.xlsx *.XLS *.XLSX);;"
                          "Diğer Hesap Tabloları (*.ods *.csv)");
}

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

void TExcelToOgr::chooseFile() {
    const QString path = DialogService::instance().openFileName(
        this, QStringLiteral("Excel Dosyası Seçiniz"), QString(), fileFilter());
    if (path.isEmpty())
        return;
    m_fileName->setText(path);
    loadWorkbook();
}

void TExcelToOgr::loadWorkbook() {
    const QString path = m_fileName->text();
    if (path.isEmpty())
        return;
    m_reader.reset();
    m_note->clear();
    try {
        auto reader = std::make_unique<SpreadsheetReader>();
        reader->open(path);
        m_reader = std::move(reader);
    } catch (const SpreadsheetError& e) {
        DialogService::instance().error(this, windowTitle(), e.message());
        return;
    }
    showChosenSheet();
    reportSheetNumber();
}

void TExcelToOgr::showChosenSheet() {
    if (!m_reader)
        return;
    const std::optional<int> number =
        WholeNumber::parse(m_boxes.value(QStringLiteral("Sayfa"))->text());
    if (!number || *number < 1 || *number > m_reader->sheetCount())
        return; // said when the box is left (reportSheetNumber)
    const SheetContents& sheet = m_reader->sheet(*number - 1);
    m_model->showSheet(sheet);
    if (sheet.usedRange().isEmpty()) {
        m_note->setText(QStringLiteral("%1. çalışma sayfası boş.").arg(*number));
        try {
            m_reader->dataSheet(*number - 1);
        } catch (const SpreadsheetError& e) {
            DialogService::instance().information(this, windowTitle(), e.message());
        }
        return;
    }
    if (const std::optional<StudentHeaderRow::Found> header = StudentHeaderRow::find(sheet)) {
        setMapping(header->mapping, true);
        m_note->setText(QStringLiteral("%1. satırdaki başlıklara göre sütunlar eşlendi; "
                                       "lütfen kontrol ediniz.")
                            .arg(header->row));
    } else {
        m_note->setText(QStringLiteral("%1. çalışma sayfası: %2 satır.")
                            .arg(*number)
                            .arg(sheet.usedRange().lastRow + 1));
    }
}

void TExcelToOgr::reportSheetNumber() {
    if (!m_reader)
        return;
    const QString text = m_boxes.value(QStringLiteral("Sayfa"))->text();
    const std::optional<int> number = WholeNumber::parse(text);
    if (number && *number >= 1 && *number <= m_reader->sheetCount())
        return;
    DialogService::instance().information(
        this, windowTitle(),
        QStringLiteral("Dosyada %1 çalışma sayfası var; lütfen 1 ile %1 arasında bir sayfa "
                       "numarası giriniz.")
            .arg(m_reader->sheetCount()));
}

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

void TExcelToOgr::mappingChanged(const QString& objectName, const QString& text) {
    (void)objectName;
    if (text.isEmpty())
        return;
    updateHeadersAndColours();
}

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
    m_model->setColumnTitles(titles);
    m_model->setHighlight(boxNumber(m_boxes.value(QStringLiteral("BasSatir"))),
                          boxNumber(m_boxes.value(QStringLiteral("SonSatir"))), colours);
}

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

void TExcelToOgr::transfer() {
    DialogService& dialogs = DialogService::instance();
    if (m_fileName->text().isEmpty()) {
        dialogs.information(this, windowTitle(), QStringLiteral("Lütfen Dosya Seçiniz"));
        return;
    }
    StudentImporter::Result result;
    try {
        SpreadsheetReader reader;
        reader.open(m_fileName->text());
        StudentImporter importer(m_dm->TOgrenci());
        AnswerForAll answers(this, windowTitle());
        result = importer.run(reader, mapping(), [&answers](const QString& question) {
            return answers.ask(question);
        });
    } catch (const SpreadsheetError& e) {
        dialogs.error(this, windowTitle(), e.message());
        return;
    } catch (const ImportError& e) {
        dialogs.error(this, windowTitle(), e.message());
        return;
    }
    ImportMemory(m_dm->dataDir()).rememberStudents(mapping());
    dialogs.information(this, windowTitle(), summary(result));
    accept();
}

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
