#pragma once

#include <QWidget>

class FieldBinder;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTableView;
class TDM;
class Table;
class TableModel;

// "SMS ŞABLONLARI": the message templates of SMSSABLON, a list page and an edit page. The
// placeholder buttons append their placeholder (after a space) at the end of the text.
class TSmsSablon : public QWidget {
    Q_OBJECT
public:
    explicit TSmsSablon(TDM& dm, QWidget* parent = nullptr);
    ~TSmsSablon() override;

    QStackedWidget* pages() const { return m_pages; }
    QWidget* listPage() const { return m_liste; }
    QWidget* editPage() const { return m_edit; }
    QTableView* grid() const { return m_grid; }
    QComboBox* typeList() const { return m_type; }
    QLineEdit* nameBox() const { return m_name; }
    QPlainTextEdit* messageBox() const { return m_message; }

    void add();
    void change();
    void remove();
    void save();
    void discard();
    void appendPlaceholder(const QString& placeholder);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildList();
    QWidget* buildEdit();

    Table* m_table;
    FieldBinder* m_binder;
    TableModel* m_model = nullptr;
    QStackedWidget* m_pages = nullptr;
    QWidget* m_liste = nullptr;
    QWidget* m_edit = nullptr;
    QTableView* m_grid = nullptr;
    QComboBox* m_type = nullptr;
    QLineEdit* m_name = nullptr;
    QPlainTextEdit* m_message = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_change = nullptr;
    QPushButton* m_delete = nullptr;
};
