#pragma once

#include "SpreadsheetImportDialog.h"
#include "StudentImportMapping.h"
#include "StudentImporter.h"

#include <QMap>

class QLineEdit;

// "Excelden Öğrenci Transferi": shows a worksheet of a class list in a grid, lets the
// operator say which rows and columns hold the students, colours them, and adds or
// updates the students of the register from them.
class TExcelToOgr : public SpreadsheetImportDialog {
    Q_OBJECT
public:
    static constexpr int GridRows = 2000;
    static constexpr int GridColumns = 100;

    explicit TExcelToOgr(TDM* dm, QWidget* parent = nullptr);
    ~TExcelToOgr() override;

    // The report of a finished import.
    static QString summary(const StudentImporter::Result& result);

    // "Aktar": imports and closes; a stop leaves the window open with the message shown.
    void transfer();

    StudentImportMapping mapping() const;
    void setMapping(const StudentImportMapping& mapping, bool withLastRow);
    QLineEdit* box(const QString& objectName) const { return m_boxes.value(objectName); }

protected:
    // A sheet with a title row ("No", "Adı", "Soyadı" ...) maps its columns and rows at once.
    void describeSheet(const SheetContents& sheet, int number) override;

private:
    void mappingChanged(const QString& objectName, const QString& text);
    void updateHeadersAndColours();
    QLineEdit* addBox(const QString& objectName, const QString& initial);

    QMap<QString, QLineEdit*> m_boxes;
};
