/*
 * Holds the parts the import windows share and the order they run in. A file chosen with the
 * browse button, or typed and confirmed with Enter, is read into m_reader. The sheet named in the
 * sheet box is then copied into the grid model and described in the note. The widgets are null
 * until a subclass calls the create functions. An import does not use m_reader: runImport opens
 * the file again, hands the reader and one AnswerForAll to the subclass's function, and shows
 * spreadsheet and import errors as messages.
 */
#include "SpreadsheetImportDialog.h"

#include "ActionGuard.h"
#include "AnswerForAll.h"
#include "DialogService.h"
#include "ImportError.h"
#include "SheetGridModel.h"
#include "SpreadsheetReader.h"
#include "WholeNumber.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>

SpreadsheetImportDialog::SpreadsheetImportDialog(TDM* dm, QWidget* parent)
    : QDialog(parent), m_dm(dm) {}

SpreadsheetImportDialog::~SpreadsheetImportDialog() = default;

QString SpreadsheetImportDialog::fileFilter() {
    return QStringLiteral("Excel Dosyası(*.XLS,*.xlsx) (*.xls *.xlsx *.XLS *.XLSX);;"
                          "Diğer Hesap Tabloları (*.ods *.csv)");
}

QHBoxLayout* SpreadsheetImportDialog::createFileRow(QWidget* owner, const QString& caption) {
    auto* row = new QHBoxLayout;
    if (!caption.isEmpty())
        row->addWidget(new QLabel(caption, owner));
    m_fileName = new QLineEdit(owner);
    m_fileName->setObjectName(QStringLiteral("Filename"));
    auto* browse = new QToolButton(owner);
    browse->setObjectName(QStringLiteral("FilenameButton"));
    browse->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    browse->setToolTip(QStringLiteral("Dosya Seç"));
    row->addWidget(m_fileName, 1);
    row->addWidget(browse);
    connect(browse, &QToolButton::clicked, this, ActionGuard::wrap(this, [this] { chooseFile(); }));
    connect(m_fileName, &QLineEdit::returnPressed, this,
            ActionGuard::wrap(this, [this] { loadWorkbook(); }));
    return row;
}

QLabel* SpreadsheetImportDialog::createNote(QWidget* owner) {
    m_note = new QLabel(owner);
    m_note->setObjectName(QStringLiteral("lblNot"));
    m_note->setStyleSheet(QStringLiteral("color: #1d3f63;"));
    return m_note;
}

QTableView* SpreadsheetImportDialog::createGrid(int rows, int columns, int columnWidth) {
    m_model = new SheetGridModel(rows, columns, this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("Grid"));
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->setDefaultSectionSize(columnWidth);
    m_grid->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    return m_grid;
}

void SpreadsheetImportDialog::watchSheetBox(QLineEdit* box) {
    m_sheetBox = box;
    connect(box, &QLineEdit::textChanged, this,
            ActionGuard::wrap(this, [this] { showChosenSheet(); }));
    connect(box, &QLineEdit::editingFinished, this,
            ActionGuard::wrap(this, [this] { reportSheetNumber(); }));
}

// Clearing both default and auto-default stops Enter in the file box from pressing a button, so
// returnPressed loads the workbook instead.
void SpreadsheetImportDialog::neverDefault(std::initializer_list<QPushButton*> buttons) {
    for (QPushButton* b : buttons) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
}

void SpreadsheetImportDialog::chooseFile() {
    const QString path = DialogService::instance().openFileName(
        this, QStringLiteral("Excel Dosyası Seçiniz"), QString(), fileFilter());
    if (path.isEmpty())
        return;
    m_fileName->setText(path);
    loadWorkbook();
}

void SpreadsheetImportDialog::loadWorkbook() {
    const QString path = m_fileName->text();
    if (path.isEmpty())
        return;
    // The old reader is dropped first, so after a failed open there is no workbook and
    // showChosenSheet and reportSheetNumber do nothing until a file opens.
    m_reader.reset();
    m_note->clear();
    try {
        // The new reader is kept only once open has succeeded.
        auto reader = std::make_unique<SpreadsheetReader>();
        reader->open(path);
        m_reader = std::move(reader);
    } catch (const SpreadsheetError& e) {
        DialogService::instance().error(this, windowTitle(), e.message());
        return;
    }
    showChosenSheet();
    // The sheet box text has not changed, so neither of its signals fires. This call makes a
    // number beyond the new workbook's sheets known at once.
    reportSheetNumber();
}

void SpreadsheetImportDialog::showChosenSheet() {
    if (!m_reader || !m_sheetBox)
        return;
    const std::optional<int> number = WholeNumber::parse(m_sheetBox->text());
    // Non-numeric or out-of-range text leaves the grid showing the previous sheet; for example,
    // "0" or "4" in a three-sheet file changes nothing.
    if (!number || *number < 1 || *number > m_reader->sheetCount())
        return; // said when the box is left (reportSheetNumber)
    const SheetContents& sheet = m_reader->sheet(*number - 1);
    m_model->showSheet(sheet);
    if (sheet.usedRange().isEmpty()) {
        m_note->setText(QStringLiteral("%1. çalışma sayfası boş.").arg(*number));
        // Whether dataSheet refuses an empty sheet is left to it. Its refusal text is shown as
        // information, and the empty sheet stays in the grid.
        try {
            m_reader->dataSheet(*number - 1);
        } catch (const SpreadsheetError& e) {
            DialogService::instance().information(this, windowTitle(), e.message());
        }
        return;
    }
    describeSheet(sheet, *number);
}

void SpreadsheetImportDialog::describeSheet(const SheetContents& sheet, int number) {
    m_note->setText(QStringLiteral("%1. çalışma sayfası: %2 satır.")
                        .arg(number)
                        .arg(sheet.usedRange().lastRow + 1));
}

void SpreadsheetImportDialog::reportSheetNumber() {
    if (!m_reader || !m_sheetBox)
        return;
    const std::optional<int> number = WholeNumber::parse(m_sheetBox->text());
    if (number && *number >= 1 && *number <= m_reader->sheetCount())
        return;
    DialogService::instance().information(
        this, windowTitle(),
        QStringLiteral("Dosyada %1 çalışma sayfası var; lütfen 1 ile %1 arasında bir sayfa "
                       "numarası giriniz.")
            .arg(m_reader->sheetCount()));
}

bool SpreadsheetImportDialog::fileChosen() {
    if (!m_fileName->text().isEmpty())
        return true;
    DialogService::instance().information(this, windowTitle(),
                                          QStringLiteral("Lütfen Dosya Seçiniz"));
    return false;
}

bool SpreadsheetImportDialog::runImport(
    const std::function<void(SpreadsheetReader& reader, AnswerForAll& answers)>& import) {
    try {
        // The file is read again from the box's current text, so the import sees the file as it is
        // now, not as the grid showed it.
        SpreadsheetReader reader;
        reader.open(m_fileName->text());
        AnswerForAll answers(this, windowTitle());
        import(reader, answers);
    } catch (const SpreadsheetError& e) {
        DialogService::instance().error(this, windowTitle(), e.message());
        return false;
    } catch (const ImportError& e) {
        DialogService::instance().error(this, windowTitle(), e.message());
        return false;
    }
    return true;
}

void SpreadsheetImportDialog::finishImport(const QString& summary) {
    DialogService::instance().information(this, windowTitle(), summary);
    // The window closes with QDialog's accepted result after the report.
    accept();
}
