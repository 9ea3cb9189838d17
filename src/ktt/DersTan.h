#pragma once

#include <QDialog>
#include <QStyle>

class QAction;
class QLineEdit;
class QTableView;
class QToolBar;
class Table;
class TableModel;
class TDM;

// The list of lessons an exam can belong to: a grid of the shared lesson table with a
// navigator bar. Exams and results name their lesson, so renaming or deleting one here
// leaves them as they are.
class TDersTan : public QDialog {
    Q_OBJECT
public:
    explicit TDersTan(TDM& dm, QWidget* parent = nullptr);
    ~TDersTan() override;

    // Navigator actions, named "First", "Prior", "Next", "Last", "Insert", "Delete", "Edit",
    // "Post", "Cancel", "Refresh".
    QAction* action(const QString& name) const;

protected:
    void done(int result) override;

private:
    void addAction(QToolBar* bar, const QString& name, QStyle::StandardPixmap icon,
                   const QString& toolTip, void (TDersTan::*slot)());
    void updateActions();
    void showName();
    void storeName();
    void first();
    void prior();
    void next();
    void last();
    void insert();
    void remove();
    void edit();
    void post();
    void cancel();
    void refresh();
    Table& lessons() const;

    TDM& m_dm;
    TableModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    QLineEdit* m_name = nullptr;
};
