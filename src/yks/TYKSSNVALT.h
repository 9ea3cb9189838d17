#pragma once

#include "ExamDetailWindow.h"
#include "YksDefinitions.h"

class QDoubleSpinBox;
class QGroupBox;
class TDM;

// "YKS Bilgi Ekranı": one YKS exam of the shared exam table (being inserted or edited) with
// the keys of its eight tests and their sub-subject counts on the first page, and the
// formula page (TYT, EA, SAY, SÖZ columns with their maximum points) on the second.
// "Kaydet" stores the exam with its formula page; "Kapat" drops the edits.
class TYKSSNVALT : public ExamDetailWindow {
    Q_OBJECT
public:
    // Rows of a formula column: Taban, Türkçe, T. Matematik, Edebiyat, Sosyal, Matematik,
    // Fen Bilimleri, Max Puan.
    static constexpr int kRows = 8;
    static constexpr int kMaxRow = 7;

    explicit TYKSSNVALT(TDM& dm, QWidget* parent = nullptr);

    // Loads column n from the formula row with sira n among the visible rows of the shared
    // formula table.
    void loadGridFromFormulas() override;

    // The cell of one score type (0 TYT, 1 EA, 2 SAY, 3 SÖZ) and row.
    double cell(int score, int row) const;
    void setCell(int score, int row, double value);
    YksDefinitions::Grid grid() const;

protected:
    QList<QPair<QString, int>> classCounts(int sinif) override;
    void fillDefaultFormulas(int sinif) override;
    void recomputeMaxima() override;
    void store() override;

private:
    QWidget* buildKeysPage();
    QWidget* buildFormulaPage();
    // The keys of one half under the A and B booklet headings and the ruler.
    QGroupBox* buildHalf(bool tyt);
    void setColumn(int score, const YksFormula& f);

    QDoubleSpinBox* m_cells[YksFormulas::kCount][kRows] = {};
};
