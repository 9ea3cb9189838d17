#pragma once

#include "StudentImportMapping.h"
#include "StudentImporter.h"

#include <QDialog>
#include <QMap>
#include <memory>

class QLabel;
class QLineEdit;
class QTableView;
class SheetGridModel;
class SpreadsheetReader;
class TDM;

// "Excelden Öğrenci Transferi": shows a worksheet of a class list in a grid, lets the
// operator say which rows and columns hold the students, colours them, and adds or
// updates the students of the register from them.
class TExcelToOgr : public QDialog {
    Q_OBJECT
public:
    static constexpr int GridRows = 2000;
    static constexpr int GridColumns = 100;

    explicit TExcelToOgr(TDM* dm, QWidget* parent = nullptr);
    ~TExcelToOgr() override;

    static QString fileFilter();
    // The report of a finished import.
    static QString summary(const StudentImporter::Result& result);

    // Reads the chosen workbook and shows the chosen sheet in the grid. A sheet with a title
    // row ("No", "Adı", "Soyadı" ...) maps its columns and rows at once; an empty sheet is
    // said to be empty. Errors are shown, not thrown.
    void loadWorkbook();
    // Shows sheet `Sayfa` of the workbook read last (done when that box changes).
    void showChosenSheet();
    void chooseFile();
    // "Aktar": imports and closes; a stop leaves the window open with the message shown.
    void transfer();

    StudentImportMapping mapping() const;
    void setMapping(const StudentImportMapping& mapping, bool withLastRow);
    // The line under the file box telling what the window found in the sheet.
    QLabel* noteLabel() const { return m_note; }
    QLineEdit* fileNameBox() const { return m_fileName; }
    QLineEdit* box(const QString& objectName) const { return m_boxes.value(objectName); }
    SheetGridModel* gridModel() const { return m_model; }
    QTableView* grid() const { return m_grid; }

private:
    void mappingChanged(const QString& objectName, const QString& text);
    void updateHeadersAndColours();
    QLineEdit* addBox(const QString& objectName, const QString& initial);

    void reportSheetNumber();

    TDM* m_dm;
    std::unique_ptr<SpreadsheetReader> m_reader;
    QLineEdit* m_fileName = nullptr;
    QLabel* m_note = nullptr;
    QMap<QString, QLineEdit*> m_boxes;
    SheetGridModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
};
