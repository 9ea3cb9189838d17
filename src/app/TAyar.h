#pragma once

#include <QHash>
#include <QWidget>

class FieldBinder;
class PictureView;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class ServerConnectionBox;
class TDM;
class Table;

// The general settings window "Ayar": the teacher's and the school's profile, the school
// logo and the sound switch, edited directly in the settings record of the shared table.
// There is no save button: closing the window saves. The database connection (a file outside
// the database) is the exception: its box saves with its own button (ServerConnectionBox).
class TAyar : public QWidget {
    Q_OBJECT
public:
    explicit TAyar(TDM& dm, QWidget* parent = nullptr);
    ~TAyar() override;

    // Defaults of a settings record created here.
    static void setDefaults(Table& settings);

    QComboBox* cityCombo() const { return m_city; }
    QComboBox* districtCombo() const { return m_district; }
    QLabel* districtCaption() const { return m_districtCaption; }
    QComboBox* branchCombo() const { return m_branch; }
    // Where the data lives: this folder or a PostgreSQL server (saved by its own button).
    ServerConnectionBox* connectionBox() const { return m_connection; }
    PictureView* logoView() const { return pictureView(QStringLiteral("logo")); }
    // The picture of a settings field: "logo", or a result band "kotu", "orta", "iyi",
    // "pekiyi" (shown by the KTT reading window with a result of that band).
    PictureView* pictureView(const QString& field) const;

    // The user's actions (also used by the tests).
    void cityChosen();
    void loadLogo();
    void clearLogo();
    void loadPicture(const QString& field);
    void clearPicture(const QString& field);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildPersonal();
    QWidget* buildProfessional();
    QWidget* buildNote();
    QWidget* buildBandPictures();
    // Caption, picture and its load and clear buttons, bound to `field`.
    QVBoxLayout* pictureColumn(const QString& caption, const QString& field,
                               const QString& placeholder, QSize size);
    QLineEdit* addLine(const QString& field, int maxWidth = 0);
    void fillCities();
    void fillDistricts(const QString& city);
    void fillBranches();
    void setDistrictShown(bool shown);

    TDM& m_dm;
    Table* m_table;
    FieldBinder* m_binder;
    QComboBox* m_city = nullptr;
    QComboBox* m_district = nullptr;
    QLabel* m_districtCaption = nullptr;
    QComboBox* m_branch = nullptr;
    QCheckBox* m_zumre = nullptr;
    QCheckBox* m_sound = nullptr;
    ServerConnectionBox* m_connection = nullptr;
    struct Picture {
        PictureView* view = nullptr;
        QString caption;
    };
    QHash<QString, Picture> m_pictures;
    bool m_shownOnce = false;
};
