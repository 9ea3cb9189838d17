#pragma once

#include <QDialog>
#include <functional>
#include <initializer_list>
#include <memory>

class AnswerForAll;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class SheetContents;
class SheetGridModel;
class SpreadsheetReader;
class TDM;

// What the spreadsheet import windows have in common: the file box with its browse button,
// the note under it, the workbook read from the chosen file, the grid showing the sheet
// whose number stands in the sheet box, and the run of an import with its error messages.
// A window builds its own panel around these pieces and keeps its own mapping boxes.
class SpreadsheetImportDialog : public QDialog {
    Q_OBJECT
public:
    ~SpreadsheetImportDialog() override;

    static QString fileFilter();

    void chooseFile();
    // Reads the workbook named in the file box and shows the chosen sheet in the grid; an
    // empty sheet is said to be empty. Errors are shown, not thrown.
    void loadWorkbook();
    // Shows the sheet of the workbook read last whose number stands in the sheet box (done
    // when that box changes).
    void showChosenSheet();

    QLineEdit* fileNameBox() const { return m_fileName; }
    // The line under the file box telling what the window found in the sheet.
    QLabel* noteLabel() const { return m_note; }
    SheetGridModel* gridModel() const { return m_model; }
    QTableView* grid() const { return m_grid; }

protected:
    SpreadsheetImportDialog(TDM* dm, QWidget* parent);

    // The file box and its browse button (after a caption when one is given), created on
    // `owner`; the caller places the row.
    QHBoxLayout* createFileRow(QWidget* owner, const QString& caption = QString());
    // The note under the file box, created on `owner`; the caller places it.
    QLabel* createNote(QWidget* owner);
    // The grid of rows x columns cells, `columnWidth` pixels wide each; the caller places it.
    QTableView* createGrid(int rows, int columns, int columnWidth);
    // The box holding the sheet number: the grid follows it, a number out of range is said
    // when the box is left.
    void watchSheetBox(QLineEdit* box);
    // Enter in a box (the file box above all) never presses these buttons.
    static void neverDefault(std::initializer_list<QPushButton*> buttons);

    // Tells what a sheet with cells holds, under the file box; `number` counts from 1.
    virtual void describeSheet(const SheetContents& sheet, int number);

    // False, with the request to choose a file, while the file box is empty.
    bool fileChosen();
    // Reads the workbook again and lets `import` run on it with one "for all" answer to
    // its questions. A file or import error is shown and false returned.
    bool
    runImport(const std::function<void(SpreadsheetReader& reader, AnswerForAll& answers)>& import);
    // Shows the report of a finished import and closes the window.
    void finishImport(const QString& summary);

    TDM* m_dm;
    QLineEdit* m_fileName = nullptr;
    QLabel* m_note = nullptr;

private:
    void reportSheetNumber();

    std::unique_ptr<SpreadsheetReader> m_reader;
    QLineEdit* m_sheetBox = nullptr;
    SheetGridModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
};
