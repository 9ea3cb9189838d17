#pragma once

#include "ReadingWindowLayout.h"
#include "ScanSession.h"

#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <opencv2/core.hpp>
#include <optional>
#include <vector>

class DataSet;
class ExamSelectors;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
class ReadingStudents;
class Table;
class TDM;

// The reading window of a mock-exam family (YGS, YKS): the operator chooses class, exam and
// optionally a branch and scans the family's sheets; each recognised sheet is scored and
// stored at once, "Sınavı Değerlendir" re-scores the listed results after a correction of
// the exam. The choosing, the scan tick's flow, the deletes, the evaluation loop and closing
// are written here once; the family gives its names, its panels, its exam, its sheet reader,
// scorer and evaluator through the hooks below.
class MockExamReadingWindow : public QWidget {
    Q_OBJECT
public:
    ~MockExamReadingWindow() override;

    static QString folderEntryText();

    bool isScanning() const;
    bool isCameraOn() const;
    bool isEvaluating() const;

    // What names the family's window and its tables.
    struct Family {
        QString objectName;       // "YGSOku"
        QString code;             // "YGS": names the family of its kept sheet pictures
        QString title;            // the window's title and heading
        QString examTable;        // the exam table's name, "YGSSNV"
        QString resultTable;      // the result table's name in SQL, "YGSSonuc"
        QString deleteAllCaption; // the caption of "btnTumunuSil"
        Table* exams = nullptr;   // the shared exam table the choosers follow
        Table* results = nullptr; // the shared result table the grid shows
        // The status line of a stored sheet; empty: the line stays clear.
        QString storedStatus;
        // Empty: a student who is not among the chosen ones is reported with the reason, the
        // lamp lit. Otherwise a number that is nowhere in the register is reported with this
        // text (a student outside the class or branch still with the reason), the lamp off.
        QString unknownStudentStatus;
        // The evaluation writes through the database, not through the shared table: the table
        // is read again afterwards.
        bool evaluationBypassesTable = false;
    };

public slots:
    void scanTick();
    void refreshDevices();

protected:
    // The chosen exam as found in the exam table.
    struct ExamKey {
        int sinif = 0;
        QString code;
    };

    // One frame as the family's reader saw it, in the window's terms.
    struct FrameRead {
        enum class Outcome { Sheet, NoSheet, Refused, Uncertain, NoPicture };
        Outcome outcome = Outcome::NoSheet;
        bool zeroHeight = false; // NoSheet: the frame's picture had no height
        QString reason;          // Refused: why
        cv::Mat view;            // the cropped sheet with the sampled squares painted
    };
    // A family's read in the window's terms; `refused` is the family's status for a sheet of
    // the right shape that this window may not read.
    template <class Read>
    static FrameRead frameRead(const Read& read, decltype(Read::status) refused) {
        using Status = decltype(Read::status);
        FrameRead f;
        f.zeroHeight = read.zeroHeight;
        f.reason = read.reason;
        f.view = read.view;
        if (read.status == Status::Sheet)
            f.outcome = FrameRead::Outcome::Sheet;
        else if (read.status == refused)
            f.outcome = FrameRead::Outcome::Refused;
        else if (read.status == Status::Uncertain)
            f.outcome = FrameRead::Outcome::Uncertain;
        else if (read.status == Status::NoPicture)
            f.outcome = FrameRead::Outcome::NoPicture;
        return f;
    }

    // What storing a read sheet came to.
    struct Stored {
        bool found = false;  // the student was among the chosen ones and the result stored
        QString numberText;  // the decoded number
        QString readBooklet; // the booklet as read
        QString usedBooklet; // the booklet whose keys scored the sheet
    };

    // The score panels' labels, filled by the family's panel builders.
    struct ScoreLabels {
        // A row a test (and the totals): SS, D, Y, N.
        std::vector<std::array<QLabel*, 4>> counts;
        std::vector<QLabel*> scores;
        // Per test in the family's order: key and scored answers.
        std::vector<QLabel*> keys;
        std::vector<QLabel*> answers;

        void showCounts(std::size_t row, int ss, int d, int y, double n) const;
        // No counts, scores or answers of an earlier sheet; the question counts stay.
        void clear() const;
    };
    // One line pair of the answer panel.
    struct AnswerRow {
        QString title;
        QString name; // "T": "LTDCevap" (key) and "LTCevap" (answers)
        int test = 0; // where in ScoreLabels::keys and answers
    };

    MockExamReadingWindow(TDM& dm, const Family& family, QWidget* parent);
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

    // The end of a family's constructor: the layout with the family's panels, the result
    // filter, the devices and the choosers' following of changes.
    void build();

    // The family's hooks.
    virtual QWidget* buildResultPanel() = 0;
    virtual QWidget* buildAnswerPanel() = 0;
    // The exam read afresh; nothing when it is not in the exam table. The family keeps the
    // last one found.
    virtual std::optional<ExamKey> loadExam(int sinif, const QString& code) = 0;
    // The question counts and keys of the exam last found.
    virtual void showKeys() = 0;
    // The scorer looks students up within these.
    virtual void setStudents(Table* students) = 0;
    virtual FrameRead readSheet(const cv::Mat& frame) = 0;
    // Scores and stores the sheet just read with the exam last found; a stored result is
    // shown in the panels.
    virtual Stored storeSheet() = 0;
    // The result row the grid's cursor is on, in the panels, when it holds a result.
    virtual void showCurrentRow() = 0;
    // The loop over the listed results with the exam last found: returns how many were
    // scored, showing each as it goes.
    using Evaluation = std::function<int(Table& results, const ScanSession::Progress& progress)>;
    virtual Evaluation evaluation() = 0;

    // For the family's parts.
    TDM& dm() const { return m_dm; }
    ScanSession& session() const { return *m_session; }
    int classValue() const;
    QString branch() const;
    ReadingWindowLayout::Student& student() { return m_student; }
    ScoreLabels& labels() { return m_labels; }
    // The answer panel: the ruler and a key and an answer line per row, in `pointSize`.
    QWidget* answerPanel(const QList<AnswerRow>& rows, int pointSize, int spacing);

private:
    void classChosen();
    void examChosen();
    void branchChosen();
    bool prepareScan();
    void readFrame(const cv::Mat& frame);

    void deleteOne();
    void deleteAll();
    void evaluate();

    // Class and exam chosen; otherwise the message, the focus, false.
    bool checkClassAndExam();
    // Read afresh each time: a key corrected in the definitions window counts at once.
    void refreshExam();
    void applyResultFilter();
    void updateCount();

    // The result row the operator picked in the grid, in the result and answer panels.
    void showChosenRow();
    // Nothing of the student shown stays: photo, name, number, counts, scores, answers.
    void clearStudent();

    TDM& m_dm;
    Family m_family;
    ScanSession* m_session = nullptr;
    std::unique_ptr<ExamSelectors> m_selectors;
    ReadingStudents* m_students; // the window's own cursor on the students
    std::optional<ExamKey> m_exam;

    QComboBox* m_sinif = nullptr;
    QComboBox* m_sinav = nullptr;
    QComboBox* m_sube = nullptr;

    ReadingWindowLayout::Student m_student;
    ScoreLabels m_labels;

    QTableView* m_grid = nullptr;
    QLabel* m_countLbl = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_deleteBtn = nullptr;
    QPushButton* m_deleteAllBtn = nullptr;
    QPushButton* m_evaluateBtn = nullptr;
};
