#pragma once

#include <QWidget>

class Database;
class QTableWidget;

// The last bulk sends from the sending record: when, through which gateway, to which
// student and number, which text, and what the gateway answered.
class SmsSendLogView : public QWidget {
    Q_OBJECT
public:
    explicit SmsSendLogView(Database& db, QWidget* parent = nullptr);

    static int sendsShown() { return 20; }
    QTableWidget* grid() const { return m_grid; }
    void reload();

private:
    Database& m_db;
    QTableWidget* m_grid;
};
