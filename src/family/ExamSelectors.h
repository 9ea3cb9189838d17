#pragma once

#include <QString>
#include <functional>

class DataSet;
class QComboBox;
class QGridLayout;
class QTableView;
class QWidget;
class Table;
class TDM;

// The class, exam and branch choosers of a reading window, for a family whose exam table
// has SinavKD, SinavAd and Sinif (YGSSNV, YKSSNV), and the grid of its listed results.
// The window connects the combos' `activated` signals to its own actions.
class ExamSelectors {
public:
    ExamSelectors(TDM& dm, const QString& examTable);

    QComboBox* classCombo() const { return m_sinif; }
    QComboBox* examCombo() const { return m_sinav; }
    QComboBox* branchCombo() const { return m_sube; }
    // "SINIF SEÇİNİZ." / "SINAV SEÇİNİZ." / "ŞUBE SEÇİNİZ." above the three combos.
    QGridLayout* layout() const { return m_layout; }

    int classValue() const;
    QString examCode() const;
    QString branch() const;

    // The lists are filled again when `window` is activated and when the exam table or the
    // student register changes, once the change is complete; not while `held` says a loop
    // over the results runs.
    void followChanges(QWidget* window, DataSet* exams, std::function<bool()> held);
    // A class was chosen: the exam and branch lists of that class with nothing chosen. The
    // shared exam table is not filtered: its filter belongs to the definitions window.
    void classChosen(Table& exams);
    // Exams and branches added in other windows meanwhile appear; the choices stay.
    void refreshLists();

    // The results grid (Sınıf, Şube, No, KT, Adı, Soyadı) on a shared result table.
    static QTableView* resultGrid(Table* results, QWidget* owner);

private:
    void fillExams();
    void fillBranches();

    TDM& m_dm;
    QString m_examTable;
    QComboBox* m_sinif = nullptr;
    QComboBox* m_sinav = nullptr;
    QComboBox* m_sube = nullptr;
    QGridLayout* m_layout = nullptr;
};
