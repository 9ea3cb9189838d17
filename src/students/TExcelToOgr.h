#pragma once

#include "StudentImportMapping.h"

#include <QDialog>
#include <QMap>

class QLineEdit;
class QTableView;
class SheetGridModel;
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

    // Reads the chosen workbook and copies the used range of the chosen sheet into the
    // grid (which is not cleared first). Errors are shown, not thrown.
    void loadWorkbook();
    void chooseFile();
    // "Aktar": imports and closes; a stop leaves the window open with the message shown.
    void transfer();

    StudentImportMapping mapping() const;
    QLineEdit* fileNameBox() const { return m_fileName; }
    QLineEdit* box(const QString& objectName) const { return m_boxes.value(objectName); }
    SheetGridModel* gridModel() const { return m_model; }
    QTableView* grid() const { return m_grid; }

private:
    void mappingChanged(const QString& objectName, const QString& text);
    void updateHeadersAndColours();
    QLineEdit* addBox(const QString& objectName, const QString& initial);

    TDM* m_dm;
    QLineEdit* m_fileName = nullptr;
    QMap<QString, QLineEdit*> m_boxes;
    SheetGridModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
};
