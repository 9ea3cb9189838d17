#pragma once

#include "AnswerKeyImportSettings.h"
#include "AnswerKeyImporter.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTableView;
class SheetGridModel;
class SpreadsheetReader;
class TDM;

// "Excel'den Sınav Paremetrelerinin Oluşturulması": creates or updates the KTT exam
// definitions of one lesson from a worksheet, one exam a row. The KTT definitions window
// opens it with TExcelToSnv::open(dm, this).
class TExcelToSnv : public QDialog {
    Q_OBJECT
public:
    static constexpr int GridRows = 500;
    static constexpr int GridColumns = 100;

    explicit TExcelToSnv(TDM* dm, QWidget* parent = nullptr);
    ~TExcelToSnv() override;

    // Shows the window modally and destroys it when it closes; returns QDialog's result
    // (Accepted after an import).
    static int open(TDM* dm, QWidget* parent);

    void chooseFile();
    // Reads the workbook and shows sheet `Sayfa`; an empty sheet is said to be empty.
    void loadWorkbook();
    void showChosenSheet();
    static QString summary(const AnswerKeyImporter::Result& result);
    // "Transfer İşlemine Başla": checks, imports, closes.
    void transfer();

    AnswerKeyImportSettings settings() const;
    QLineEdit* fileNameBox() const { return m_fileName; }
    QComboBox* lessonBox() const { return m_lesson; }
    QLineEdit* codeColumnBox() const { return m_codeColumn; }
    QLineEdit* nameColumnBox() const { return m_nameColumn; }
    QLineEdit* keyColumnBox() const { return m_keyColumn; }
    QSpinBox* firstRowBox() const { return m_firstRow; }
    QSpinBox* lastRowBox() const { return m_lastRow; }
    QLineEdit* sheetBox() const { return m_sheet; }
    SheetGridModel* gridModel() const { return m_model; }
    QLabel* noteLabel() const { return m_note; }

private:
    void fillLessons();
    void reportSheetNumber();

    TDM* m_dm;
    std::unique_ptr<SpreadsheetReader> m_reader;
    QLineEdit* m_fileName = nullptr;
    QLabel* m_note = nullptr;
    QComboBox* m_lesson = nullptr;
    QLineEdit* m_codeColumn = nullptr;
    QLineEdit* m_nameColumn = nullptr;
    QLineEdit* m_keyColumn = nullptr;
    QSpinBox* m_firstRow = nullptr;
    QSpinBox* m_lastRow = nullptr;
    QLineEdit* m_sheet = nullptr;
    SheetGridModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
};
