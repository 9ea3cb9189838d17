#pragma once

#include <QList>
#include <QPair>
#include <QWidget>

class DateEdit;
class FieldBinder;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class TDM;
class Table;

// The frame of a family's exam detail window (YGS, YKS): the header fields bound to the
// exam row being inserted or edited, the buttons, the keys page and the formula page, and
// the steps of saving. The family builds its two pages of the pieces offered here and says
// how its formulas are filled, checked and stored.
class ExamDetailWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kKeysPage = 0;
    static constexpr int kFormulaPage = 1;

    ExamDetailWindow(TDM& dm, Table* exams, const QString& objectName, const QString& title,
                     QWidget* parent = nullptr);

    // Code edit and class selector can be changed (a new exam) or not (an edited one).
    void setIdentityEditable(bool editable);
    // Loads the formula page from the visible rows of the shared formula table.
    virtual void loadGridFromFormulas() = 0;

    int currentPage() const;

    // The actions behind the buttons.
    void showKeysPage();
    // Fills the formulas whose base is 0 from the class defaults and shows the page.
    void showFormulas();
    // Runs the checks in order and stores the exam; true when it was stored (the window
    // then closes).
    bool save();
    void closeWindow();

protected:
    // The family's constructor hands over its two pages.
    void setPages(QWidget* keys, QWidget* formulas);

    // The class's default counts: field of the exam row and value (all 0 for a class
    // without defaults).
    virtual QList<QPair<QString, int>> classCounts(int sinif) = 0;
    // Formula columns (or rows) whose base is 0 take the class's defaults.
    virtual void fillDefaultFormulas(int sinif) = 0;
    virtual void recomputeMaxima() = 0;
    // A last check before storing; shows its own message.
    virtual bool formulasAcceptable() { return true; }
    // Stores the exam row (posting it) with its formula rows.
    virtual void store() = 0;

    // Pieces the pages are built of.
    static QFont keyFont();
    QLabel* rulerLabel() const;
    // A key edit bound to its field: fixed pitch, upper case, A to E and "*".
    QLineEdit* keyEdit(const QString& field, int maxLength);
    // A count of questions bound to its field, named after it.
    QSpinBox* countSpin(const QString& field);
    // A formula cell: three decimals with group separators; any change recomputes the
    // maxima.
    QDoubleSpinBox* formulaCell(const QString& name, bool maximum);
    // The formula page's own "Sınav Formülleri" button.
    QPushButton* formulaButton();

    // The exam table has a row to show (a first row being inserted has no record number).
    bool hasExamRow() const;
    void message(const QString& text);
    TDM& dm() const { return m_dm; }
    Table& exams() const { return *m_exams; }

    void closeEvent(QCloseEvent* event) override;

private:
    void classChosen();
    void showClass();
    bool checkIdentity();

    TDM& m_dm;
    Table* m_exams;
    FieldBinder* m_binder = nullptr;
    QStackedWidget* m_pages = nullptr;
    QComboBox* m_sinif = nullptr;
    QLineEdit* m_code = nullptr;
    QLineEdit* m_name = nullptr;
    DateEdit* m_date = nullptr;
    QSpinBox* m_dy = nullptr;
};
