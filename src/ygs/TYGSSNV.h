#pragma once

#include <QPointer>
#include <QWidget>

class QComboBox;
class QTableView;
class TDM;
class TYGSSNVALT;
class TableModel;

// "YGS Sınavları Kayıt ve İnceleme İşlemleri": the list of YGS exams of the shared exam
// table, filtered by class, from which exams are created, opened for editing and deleted.
class TYGSSNV : public QWidget {
    Q_OBJECT
public:
    explicit TYGSSNV(TDM& dm, QWidget* parent = nullptr);

    // The actions behind the buttons.
    void classChosen();
    void newExam();
    void editExam();
    void deleteExam();

    // The detail window, when open.
    TYGSSNVALT* detailWindow() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Shows the detail window (a maximised child beside this one, or a window of its own
    // outside the main window); true when it was newly made.
    bool openDetail();

    TDM& m_dm;
    QComboBox* m_sinif = nullptr;
    QTableView* m_grid = nullptr;
    TableModel* m_model = nullptr;
    QPointer<TYGSSNVALT> m_detail;
};
