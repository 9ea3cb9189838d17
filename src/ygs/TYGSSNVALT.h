#pragma once

#include "YgsDefinitions.h"

#include <QWidget>

class FieldBinder;
class QComboBox;
class DateEdit;
class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;
class QStackedWidget;
class TDM;

// "YGS Bilgi Ekranı": one YGS exam of the shared exam table (being inserted or edited) with
// its keys and sub-subject counts on the first page and its six score formulas on the
// second. "Kaydet" stores the exam and its formula rows together; "Kapat" drops the edits.
class TYGSSNVALT : public QWidget {
    Q_OBJECT
public:
    static constexpr int kKeysPage = 0;
    static constexpr int kFormulaPage = 1;
    // Grid columns: Taban, Türkçe, Sosyal, Matematik, Fen Bilimleri, Max Puan.
    static constexpr int kColumns = 6;

    explicit TYGSSNVALT(TDM& dm, QWidget* parent = nullptr);

    // Code edit and class selector can be changed (a new exam) or not (an edited one).
    void setIdentityEditable(bool editable);
    // Loads grid row n from the formula row with sira n among the visible rows of the
    // shared formula table.
    void loadGridFromFormulas();

    int currentPage() const;
    double cell(int row, int column) const;
    void setCell(int row, int column, double value);
    YgsDefinitions::Grid grid() const;

    // The actions behind the buttons.
    void showKeysPage();
    void showFormulas();
    // True when the exam was stored (the window then closes).
    bool save();
    void closeWindow();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildKeysPage();
    QWidget* buildFormulaPage();
    void classChosen();
    void recomputeMaxima();
    void showClass();
    bool checkIdentity();
    void message(const QString& text);

    TDM& m_dm;
    FieldBinder* m_binder = nullptr;
    QStackedWidget* m_pages = nullptr;
    QComboBox* m_sinif = nullptr;
    QLineEdit* m_code = nullptr;
    QLineEdit* m_name = nullptr;
    DateEdit* m_date = nullptr;
    QSpinBox* m_dy = nullptr;
    QDoubleSpinBox* m_cells[6][kColumns] = {};
    bool m_saved = false;
};
