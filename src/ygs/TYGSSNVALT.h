#pragma once

#include "ExamDetailWindow.h"
#include "YgsDefinitions.h"

class QDoubleSpinBox;
class TDM;

// "YGS Bilgi Ekranı": one YGS exam of the shared exam table (being inserted or edited) with
// its keys and sub-subject counts on the first page and its six score formulas on the
// second. "Kaydet" stores the exam and its formula rows together; "Kapat" drops the edits.
class TYGSSNVALT : public ExamDetailWindow {
    Q_OBJECT
public:
    // Grid columns: Taban, Türkçe, Sosyal, Matematik, Fen Bilimleri, Max Puan.
    static constexpr int kColumns = 6;

    explicit TYGSSNVALT(TDM& dm, QWidget* parent = nullptr);

    // Loads grid row n from the formula row with sira n among the visible rows of the
    // shared formula table.
    void loadGridFromFormulas() override;

    double cell(int row, int column) const;
    void setCell(int row, int column, double value);
    YgsDefinitions::Grid grid() const;

protected:
    QList<QPair<QString, int>> classCounts(int sinif) override;
    void fillDefaultFormulas(int sinif) override;
    void recomputeMaxima() override;
    // Every score needs its base.
    bool formulasAcceptable() override;
    void store() override;

private:
    QWidget* buildKeysPage();
    QWidget* buildFormulaPage();

    QDoubleSpinBox* m_cells[6][kColumns] = {};
};
