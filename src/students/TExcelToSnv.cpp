/*
 * Builds the answer-key import dialog. A fixed-width panel of numbered steps asks for the file,
 * the lesson, the code, name and key columns, the first and last row, and the sheet; it sits
 * beside a grid preview of the worksheet. The lesson list is filled from the DersAdi values of the
 * lessons table. The columns, first row and sheet are preset from the last completed transfer.
 * transfer reads every input once into AnswerKeyImportSettings, checks the file, lesson and rows,
 * and runs AnswerKeyImporter on the KTT definitions table. Only after a completed import does it
 * remember the settings and report the counts.
 */
#include "TExcelToSnv.h"

#include "ActionGuard.h"
#include "AnswerForAll.h"
#include "AnswerKeyImporter.h"
#include "DialogService.h"
#include "ImportMemory.h"
#include "SpreadsheetReader.h"
#include "TDM.h"
#include "Table.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

TExcelToSnv::TExcelToSnv(TDM* dm, QWidget* parent) : SpreadsheetImportDialog(dm, parent) {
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

    // Each step caption is bold and word-wrapped, with a small gap above it so the steps read as
    // separate blocks.
    auto step = [&](const QString& caption) {
        auto* label = new QLabel(caption, panel);
        label->setStyleSheet(QStringLiteral("font-weight: bold; color: #1d3f63;"));
        label->setWordWrap(true);
        steps->addSpacing(6);
        steps->addWidget(label);
    };
    // The column and sheet boxes are plain text. settings reads them back as strings, unchanged.
    auto numberBox = [&](const QString& name, const QString& initial) {
        auto* edit = new QLineEdit(initial, panel);
        edit->setObjectName(name);
        edit->setMaximumWidth(80);
        steps->addWidget(edit);
        return edit;
    };
    // The rows use spin boxes that start at 0, and transfer treats 0 as "not chosen yet".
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
    steps->addLayout(createFileRow(panel));
    steps->addWidget(createNote(panel));
    // The note wraps because the panel is fixed at 350 pixels wide.
    m_note->setWordWrap(true);

    step(QStringLiteral("2. Sınavlarını Oluşturacagımız Dersimizi  Seçiniz."));
    m_lesson = new QComboBox(panel);
    m_lesson->setObjectName(QStringLiteral("Ders"));
    // The placeholder shows while no lesson is selected, which is the state fillLessons leaves.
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
    neverDefault({start, exit});
    body->addWidget(panel);

    body->addWidget(createGrid(GridRows, GridColumns, 80), 1);
    watchSheetBox(m_sheet);

    fillLessons();
    // The columns of the last transfer, for the next workbook of the same teacher.
    if (m_dm) {
        // Only the columns, first row and sheet are restored. The last row and the lesson must be
        // chosen again each time.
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

// The window lives on the stack, so it is destroyed as soon as exec returns.
int TExcelToSnv::open(TDM* dm, QWidget* parent) {
    TExcelToSnv window(dm, parent);
    return window.exec();
}

// Empty names and repeats are skipped, so a lesson that appears on several rows is listed once.
// The index is left at -1 so that transfer insists on a choice. A missing or closed table, or a
// table without a DersAdi field, leaves the box empty.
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

QString TExcelToSnv::summary(const AnswerKeyImporter::Result& r) {
    return QStringLiteral("Aktarma tamamlandı.\n"
                          "Eklenen sınav: %1\n"
                          "Değiştirilen sınav: %2\n"
                          "Atlanan (değiştirilmeyen) sınav: %3")
        .arg(r.added)
        .arg(r.updated)
        .arg(r.kept);
}

// With no lesson selected, at index -1, the lesson is empty, and transfer rejects that.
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

// The settings are captured before any check. Each failed check shows a message, puts the operator
// on the offending input and returns without importing.
void TExcelToSnv::transfer() {
    DialogService& dialogs = DialogService::instance();
    const AnswerKeyImportSettings s = settings();
    if (!fileChosen())
        return;
    if (s.lesson.isEmpty()) {
        dialogs.information(this, windowTitle(),
                            QStringLiteral("Lütfen Sınavları Oluşturacagımız Dersi Seçiniz."));
        m_lesson->showPopup();
        return;
    }
    // Both row checks reject the 0 that the spin boxes start with.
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
    // runImport returns false when the import stopped. The settings are remembered only after a
    // completed import.
    const bool done = runImport([&](SpreadsheetReader& reader, AnswerForAll& answers) {
        AnswerKeyImporter importer(m_dm->TSnvTanim());
        result = importer.run(
            reader, s, [&answers](const QString& question) { return answers.ask(question); });
    });
    if (!done)
        return;
    ImportMemory(m_dm->dataDir()).rememberAnswerKeys(s);
    finishImport(summary(result));
}
