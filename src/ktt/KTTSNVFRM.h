#pragma once

#include <QString>
#include <QWidget>

class QComboBox;
class DateEdit;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTableView;
class Table;
class TableModel;
class TDM;

// KTT exam definitions: the list of exams (filtered by lesson) and the detail page where an
// exam's code, name, date, lesson, full mark, net rule and booklet keys are edited. Works on
// the shared exam table of the data module, so the reading window sees every change at once.
class TKTTSNVFRM : public QWidget {
    Q_OBJECT
public:
    static constexpr int kListPage = 0;
    static constexpr int kDetailPage = 1;

    explicit TKTTSNVFRM(TDM& dm, QWidget* parent = nullptr);
    ~TKTTSNVFRM() override;

    int currentPage() const;

    // The user actions behind the buttons; each runs inside the general error guard when
    // triggered from the window.
    void newExam();
    void editExam();
    // Returns true when the exam was stored.
    bool saveExam();
    void cancelExam();
    void deleteExam();
    void openLessons();
    void openKeyImport();

    // Filters the exam list on one lesson; an empty name shows every exam.
    void applyLessonFilter(const QString& lesson, bool spaced = true);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildTitleBar();
    QWidget* buildListPage();
    QWidget* buildDetailPage();
    QLineEdit* makeKeyEdit(const QString& objectName);
    void reloadLessons();
    void syncLessonFilterBox();
    void loadEdits();
    void storeEdits();
    void showListPage();
    void showDetailPage();
    void closeWindow();
    void updateKeyCounts();
    Table& exams() const;

    TDM& m_dm;
    TableModel* m_model = nullptr;
    QStackedWidget* m_pages = nullptr;

    // list page
    QComboBox* m_lessonFilter = nullptr;
    QTableView* m_grid = nullptr;
    QPushButton* m_importButton = nullptr;

    // detail page
    QLineEdit* m_code = nullptr;
    QLineEdit* m_name = nullptr;
    DateEdit* m_date = nullptr;
    QComboBox* m_lesson = nullptr;
    QDoubleSpinBox* m_maxPuan = nullptr;
    QSpinBox* m_dy = nullptr;
    QLineEdit* m_keys[4] = {};
    QLabel* m_keyCounts[4] = {};

    // Lesson and code of the exam when editing began (for the duplicate check).
    QString m_originalLesson;
    QString m_originalCode;
};
