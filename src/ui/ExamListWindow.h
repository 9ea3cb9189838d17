#pragma once

#include "ExamDefinitionStore.h"
#include "ExamDetailWindow.h"

#include <QPointer>
#include <QWidget>

class QComboBox;
class QTableView;
class TableModel;

// The list of one family's exams (YGS, YKS) on the shared exam table, filtered by class,
// from which exams are created, opened for editing in the family's detail window and
// deleted together with their results and formula rows.
class ExamListWindow : public QWidget {
    Q_OBJECT
public:
    ExamListWindow(const ExamTables& tables, const QString& objectName, const QString& header,
                   QWidget* parent = nullptr);

    // The class selector's items, shared by the list and detail windows.
    static void addClassItems(QComboBox* box);

    // The actions behind the buttons.
    void classChosen();
    void newExam();
    void editExam();
    void deleteExam();

protected:
    // The family's detail window, made when none is open.
    virtual ExamDetailWindow* makeDetail() = 0;
    ExamDetailWindow* detail() const { return m_detail.data(); }

    void closeEvent(QCloseEvent* event) override;

private:
    // Shows the detail window (a maximised child beside this one, or a window of its own
    // outside the main window); true when it was newly made.
    bool openDetail();

    ExamTables m_tables;
    QComboBox* m_sinif = nullptr;
    QTableView* m_grid = nullptr;
    TableModel* m_model = nullptr;
    QPointer<ExamDetailWindow> m_detail;
};
