#pragma once

#include <QGroupBox>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
struct ConnectionSettings;

// The settings window's "VERİTABANI BAĞLANTISI": where this station keeps its data, the
// data folder beside the program (SQLite) or a PostgreSQL server shared by several
// computers. Saved into the data folder's baglanti.ini (never the password, which goes into
// the system keychain) and used from the next start of the program.
class ServerConnectionBox : public QGroupBox {
    Q_OBJECT
public:
    explicit ServerConnectionBox(const QString& dataDir, QWidget* parent = nullptr);

    QComboBox* engineCombo() const { return m_engine; }
    QLineEdit* hostEdit() const { return m_host; }
    QSpinBox* portEdit() const { return m_port; }
    QLineEdit* databaseEdit() const { return m_database; }
    QLineEdit* userEdit() const { return m_user; }
    QLineEdit* passwordEdit() const { return m_password; }

    // The user's buttons (also used by the tests).
    void tryConnection();
    void save();

private:
    bool serverChosen() const;
    ConnectionSettings typed() const;
    void load();
    void showServerFields();

    QString m_dataDir;
    QComboBox* m_engine;
    QLineEdit* m_host;
    QSpinBox* m_port;
    QLineEdit* m_database;
    QLineEdit* m_user;
    QLineEdit* m_password;
    QPushButton* m_try;
    QPushButton* m_save;
    QList<QWidget*> m_serverFields;
};
