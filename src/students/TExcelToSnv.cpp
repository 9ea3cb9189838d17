#include "TExcelToSnv.h"

#include "ActionGuard.h"
#include "AnswerForAll.h"
#include "AnswerKeyImporter.h"
#include "DialogService.h"
#include "ImportError.h"
#include "ImportMemory.h"
#include "SheetGridModel.h"
#include "SpreadsheetReader.h"
#include "TDM.h"
#include "TExcelToOgr.h"
#include "Table.h"
#include "WholeNumber.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

TExcelToSnv::TExcelToSnv(TDM* dm, QWidget* parent) : QDialog(parent), m_dm(dm) {
    setObjectName(QStringLiteral("ExcelToSnv"));
    setWindowTitle(QStringLiteral("Excel'den Sınav Paremetrelerinin Oluşturulması"));
    resize(1150, 720);

    auto* body = new QHBoxLayout(this);
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("StepPanel"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFixedWidth(350);
    auto* steps = new QVBoxLayout(panel);
    steps->setSpacing(4);

    auto step = [&](const QString& caption) {
        auto* label = new QLabel(caption, panel);
        label->setStyleSheet(QStringLiteral("font-weight: bold; color: #1d3f63;"));
        label->setWordWrap(true);
        steps->addSpacing(6);
        steps->addWidget(label);
    };
    auto numberBox = [&](const QString& name, const QString& initial) {
        auto* edit = new QLineEdit(initial, panel);
        edit->setObjectName(name);
        edit->setMaximumWidth(80);
        steps->addWidget(edit);
        return edit;
    };
    auto rowBox = [&](const QString& name) {
        auto* spin = new QSpinBox(panel);
        spin->setObjectName(name);
        spin->setRange(0, 1048576);
        spin->setValue(0);
        spin->setMaximumWidth(100);
        steps->addWidget(spin);
        return spin;
    };

    step(QStringLiteral("1. Lütfen Transfer Edecegimiz Excel Dosyanızı Seçiniz."));
    auto* fileRow = new QHBoxLayout;
    m_fileName = new QLineEdit(panel);
    m_fileName->setObjectName(QStringLiteral("Filename"));
    auto* browse = new QToolButton(panel);
    browse->setObjectName(QStringLiteral("FilenameButton"));
    browse->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    browse->setToolTip(QStringLiteral("Dosya Seç"));
    fileRow->addWidget(m_fileName, 1);
    fileRow->addWidget(browse);
    steps->addLayout(fileRow);
    m_note = new QLabel(panel);
    m_note->setObjectName(QStringLiteral("lblNot"));
    m_note->setWordWrap(true);
    m_note->setStyleSheet(QStringLiteral("color: #1d3f63;"));
    steps->addWidget(m_note);
    connect(browse, &QToolButton::clicked, this, ActionGuard::wrap(this, [this] { chooseFile(); }));
    connect(m_fileName, &QLineEdit::returnPressed, this,
            ActionGuard::wrap(this, [this] { loadWorkbook(); }));

    step(QStringLiteral("2. Sınavlarını Oluşturacagımız Dersimizi  Seçiniz."));
    m_lesson = new QComboBox(panel);
    m_lesson->setObjectName(QStringLiteral("Ders"));
    m_lesson->setPlaceholderText(QStringLiteral("Ders Seçiniz"));
    steps->addWidget(m_lesson);

    step(QStringLiteral("3. Sınav Kodunu (No sunun) Bulundugu \nSutun Numarasını Giriniz."));
    m_codeColumn = numberBox(QStringLiteral("SinavNo"), QStringLiteral("1"));
    step(QStringLiteral("4. Sınav Adının (Açıklamasının) \nBulundugu Sutun Numarasını Giriniz."));
    m_nameColumn = numberBox(QStringLiteral("SinavAd"), QStringLiteral("2"));
    step(QStringLiteral("5. Cevap Anahtarlarının  Başladığı \n(Bulunduğu) Sutun Numarasını "
                        "Giriniz."));
    m_keyColumn = numberBox(QStringLiteral("CevapBas"), QStringLiteral("3"));
    step(QStringLiteral("6. Transfere İşleminin Başlayacağı \nSatır Numarasını Giriniz"));
    m_firstRow = rowBox(QStringLiteral("BasSatir"));
    step(QStringLiteral("7. Transfere İşleminini Bitirecegimiz \nSatır Numarasını Giriniz"));
    m_lastRow = rowBox(QStringLiteral("BitSatir"));
    step(QStringLiteral("Çalışma Sayfası"));
    m_sheet = numberBox(QStringLiteral("Sayfa"), QStringLiteral("1"));
    steps->addStretch(1);

    auto* start = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton),
                                  QStringLiteral("Transfer İşlemine Başla"), panel);
    start->setObjectName(QStringLiteral("RzBitBtn6"));
    start->setMinimumHeight(36);
    connect(start, &QPushButton::clicked, this, ActionGuard::wrap(this, [this] { transfer(); }));
    steps->addWidget(start);
    // The window may be left without importing anything.
    auto* exit = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton),
                                 QStringLiteral("Çıkış"), panel);
    exit->setObjectName(QStringLiteral("btnCikis"));
    exit->setMinimumHeight(30);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    steps->addWidget(exit);
    // Enter in a box (the file box above all) never starts the transfer.
    for (QPushButton* b : {start, exit}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    body->addWidget(panel);

    m_model = new SheetGridModel(GridRows, GridColumns, this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("Grid"));
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->setDefaultSectionSize(80);
    m_grid->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    body->addWidget(m_grid, 1);

    connect(m_sheet, &QLineEdit::textChanged, this,
            ActionGuard::wrap(this, [this] { showChosenSheet(); }));
    connect(m_sheet, &QLineEdit::editingFinished, this,
            ActionGuard::wrap(this, [this] { reportSheetNumber(); }));

    fillLessons();
    // The columns of the last transfer, for the next workbook of the same teacher.
    if (m_dm) {
        if (const std::optional<AnswerKeyImportSettings> last =
                ImportMemory(m_dm->dataDir()).answerKeys()) {
            m_codeColumn->setText(last->codeColumn);
            m_nameColumn->setText(last->nameColumn);
            m_keyColumn->setText(last->keyColumn);
            m_firstRow->setValue(last->firstRow);
            m_sheet->setText(last->sheet);
        }
    }
    // Settle the size limits now, before a platform window exists to be told of them.
    layout()->activate();
}

TExcelToSnv::~TExcelToSnv() = default;

int TExcelToSnv::open(TDM* dm, QWidget* parent) {
    TExcelToSnv window(dm, parent);
    return window.exec();
}

void TExcelToSnv::fillLessons() {
    m_lesson->clear();
    Table* lessons = m_dm->TDersler();
    if (!lessons || !lessons->isOpen())
        return;
    // Read without moving the lessons table's current record, which other windows follow.
    const int column = lessons->fieldIndex(QStringLiteral("DersAdi"));
    if (column < 0)
        return;
    for (int row = 0; row < lessons->recordCount(); ++row) {
        const QString name = lessons->valueAt(row, column).toString();
        if (!name.isEmpty() && m_lesson->findText(name) < 0)
            m_lesson->addItem(name);
    }
    m_lesson->setCurrentIndex(-1);
}

void TExcelToSnv::chooseFile() {
    const QString path = DialogService::instance().openFileName(
        this, QStringLiteral("Excel Dosyası Seçiniz"), QString(), TExcelToOgr::fileFilter());
    if (path.isEmpty())
        return;
    m_fileName->setText(path);
    loadWorkbook();
}

void TExcelToSnv::loadWorkbook() {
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

void TExcelToSnv::showChosenSheet() {
    if (!m_reader)
        return;
    const std::optional<int> number = WholeNumber::parse(m_sheet->text());
    if (!number || *number < 1 || *number > m_reader->sheetCount())
        return; // said when the box is left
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
    m_note->setText(QStringLiteral("%1. çalışma sayfası: %2 satır.")
                        .arg(*number)
                        .arg(sheet.usedRange().lastRow + 1));
}

void TExcelToSnv::reportSheetNumber() {
    if (!m_reader)
        return;
    const std::optional<int> number = WholeNumber::parse(m_sheet->text());
    if (number && *number >= 1 && *number <= m_reader->sheetCount())
        return;
    DialogService::instance().information(
        this, windowTitle(),
        QStringLiteral("Dosyada %1 çalışma sayfası var; lütfen 1 ile %1 arasında bir sayfa "
                       "numarası giriniz.")
            .arg(m_reader->sheetCount()));
}

QString TExcelToSnv::summary(const AnswerKeyImporter::Result& r) {
    return QStringLiteral("Aktarma tamamlandı.\n"
                          "Eklenen sınav: %1\n"
                          "Değiştirilen sınav: %2\n"
                          "Atlanan (değiştirilmeyen) sınav: %3")
        .arg(r.added)
        .arg(r.updated)
        .arg(r.kept);
}

AnswerKeyImportSettings TExcelToSnv::settings() const {
    AnswerKeyImportSettings s;
    s.lesson = m_lesson->currentIndex() >= 0 ? m_lesson->currentText() : QString();
    s.codeColumn = m_codeColumn->text();
    s.nameColumn = m_nameColumn->text();
    s.keyColumn = m_keyColumn->text();
    s.firstRow = m_firstRow->value();
    s.lastRow = m_lastRow->value();
    s.sheet = m_sheet->text();
    return s;
}

void TExcelToSnv::transfer() {
    DialogService& dialogs = DialogService::instance();
    const AnswerKeyImportSettings s = settings();
    if (m_fileName->text().isEmpty()) {
        dialogs.information(this, windowTitle(), QStringLiteral("Lütfen Dosya Seçiniz"));
        return;
    }
    if (s.lesson.isEmpty()) {
        dialogs.information(this, windowTitle(),
                            QStringLiteral("Lütfen Sınavları Oluşturacagımız Dersi Seçiniz."));
        m_lesson->showPopup();
        return;
    }
    if (s.firstRow < 1) {
        dialogs.information(this, windowTitle(),
                            QStringLiteral("Lütfen Trasfere Başlayacagımız Satırı Seçiniz"));
        m_firstRow->setFocus();
        return;
    }
    if (s.lastRow < 1) {
        dialogs.information(this, windowTitle(),
                            QStringLiteral("Lütfen Trasfere Başlayacagımız Satırı Seçiniz"));
        m_lastRow->setFocus();
        return;
    }
    AnswerKeyImporter::Result result;
    try {
        SpreadsheetReader reader;
        reader.open(m_fileName->text());
        AnswerKeyImporter importer(m_dm->TSnvTanim());
        AnswerForAll answers(this, windowTitle());
        result = importer.run(
            reader, s, [&answers](const QString& question) { return answers.ask(question); });
    } catch (const SpreadsheetError& e) {
        dialogs.error(this, windowTitle(), e.message());
        return;
    } catch (const ImportError& e) {
        dialogs.error(this, windowTitle(), e.message());
        return;
    }
    ImportMemory(m_dm->dataDir()).rememberAnswerKeys(s);
    dialogs.information(this, windowTitle(), summary(result));
    accept();
}
