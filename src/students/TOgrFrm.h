#pragma once

#include "StudentSearch.h"

#include <QHash>
#include <QMap>
#include <QStringList>
#include <QWidget>

class FieldBinder;
class PictureView;
class QLineEdit;
class QStackedWidget;
class QTableView;
class QToolButton;
class QPushButton;
class TDM;
class Table;
class TableModel;

// The student register "Öğrenci Bilgileri": the list of the shared student table with its
// search boxes over the grid titles, and the details page where one student is added or
// changed. It works on the data module's student table itself, so the record shown and
// its edit state are those every other window sees.
class TOgrFrm : public QWidget {
    Q_OBJECT
public:
    explicit TOgrFrm(TDM* dm, QWidget* parent = nullptr);
    ~TOgrFrm() override;

    static QString objectNameText() { return QStringLiteral("OgrFrm"); }

    // The grid's columns, in order.
    static QStringList listFields();

    // Actions of the buttons (the buttons call them through the general error handler).
    void newRecord();
    void changeRecord();
    void deleteStudent();
    void deleteListedStudents();
    void importFromSpreadsheet();
    void save();
    void cancelChanges();
    void choosePhoto();
    void clearPhoto();
    // A click on the grid title of a field.
    void titleClicked(const QString& field);

    QStackedWidget* pages() const { return m_page; }
    QTableView* grid() const { return m_grid; }
    QLineEdit* searchBox(StudentSearch::Box box) const { return m_searchBoxes.value(box); }
    QLineEdit* fieldEdit(const QString& field) const { return m_edits.value(field); }
    PictureView* photo() const { return m_photo; }
    PictureView* listPhoto() const { return m_listPhoto; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildToolBar();
    QWidget* buildListPage();
    QWidget* buildDetailsPage();
    QToolButton* toolButton(const QString& objectName, const QString& text, int icon);
    void showList();
    void showDetails();
    void searchChanged(StudentSearch::Box box, const QString& text);
    void placeSearchBoxes();
    void message(const QString& text);
    Table* students() const;

    TDM* m_dm;
    TableModel* m_model = nullptr;
    FieldBinder* m_binder = nullptr;
    QStackedWidget* m_page = nullptr;
    QTableView* m_grid = nullptr;
    PictureView* m_photo = nullptr;
    PictureView* m_listPhoto = nullptr;
    QLineEdit* m_number = nullptr;
    QMap<StudentSearch::Box, QLineEdit*> m_searchBoxes;
    QHash<QString, QLineEdit*> m_edits;
    bool m_searchFiltered = false;
};
