#pragma once

#include "AnswerKeyImportSettings.h"
#include "AnswerKeyImporter.h"
#include "SpreadsheetImportDialog.h"

class QComboBox;
class QLineEdit;
class QSpinBox;

// "Excel'den Sınav Paremetrelerinin Oluşturulması": creates or updates the KTT exam
// definitions of one lesson from a worksheet, one exam a row. The KTT definitions window
// opens it with TExcelToSnv::open(dm, this).
class TExcelToSnv : public SpreadsheetImportDialog {
    Q_OBJECT
public:
    static constexpr int GridRows = 500;
    static constexpr int GridColumns = 100;

    explicit TExcelToSnv(TDM* dm, QWidget* parent = nullptr);
    ~TExcelToSnv() override;

    // Shows the window modally and destroys it when it closes; returns QDialog's result
    // (Accepted after an import).
    static int open(TDM* dm, QWidget* parent);

    static QString summary(const AnswerKeyImporter::Result& result);
    // "Transfer İşlemine Başla": checks, imports, closes.
    void transfer();

    AnswerKeyImportSettings settings() const;
    QComboBox* lessonBox() const { return m_lesson; }
    QLineEdit* codeColumnBox() const { return m_codeColumn; }
    QLineEdit* nameColumnBox() const { return m_nameColumn; }
    QLineEdit* keyColumnBox() const { return m_keyColumn; }
    QSpinBox* firstRowBox() const { return m_firstRow; }
    QSpinBox* lastRowBox() const { return m_lastRow; }
    QLineEdit* sheetBox() const { return m_sheet; }

private:
    void fillLessons();

    QComboBox* m_lesson = nullptr;
    QLineEdit* m_codeColumn = nullptr;
    QLineEdit* m_nameColumn = nullptr;
    QLineEdit* m_keyColumn = nullptr;
    QSpinBox* m_firstRow = nullptr;
    QSpinBox* m_lastRow = nullptr;
    QLineEdit* m_sheet = nullptr;
};
