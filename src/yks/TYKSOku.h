#pragma once

#include "ReadingWindowLayout.h"
#include "YksExam.h"
#include "YksSheetReader.h"
#include "YksSheetScorer.h"

#include <QWidget>
#include <memory>
#include <opencv2/core.hpp>
#include <optional>

class ExamSelectors;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class ReadingStudents;
class QTableView;
class ScanSession;
class TDM;

// "YKS SINAVLARI OKUMA ÖLÇME ve DEĞERLENDİRME EKRANI": the operator chooses class, exam and
// optionally a branch and scans YKS sheets of either session; the sheet-type mark says which
// four tests a sheet holds. Both sheets of a student land in one result row, which is scored
// again after every sheet: eight tests with their sub-subjects, totals and the four scores.
// "Sınavı Değerlendir" re-scores the listed results after a correction of the exam.
class TYKSOku : public QWidget {
    Q_OBJECT
public:
    explicit TYKSOku(TDM& dm, QWidget* parent = nullptr);
    ~TYKSOku() override;

    bool isScanning() const;
    bool isCameraOn() const;
    bool isEvaluating() const;
    // What the last tick that found a sheet did.
    YksSheetRead::Status lastReadStatus() const { return m_lastStatus; }
    const YksStoreResult& lastResult() const { return m_last; }

public slots:
    void scanTick();
    void refreshDevices();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildUi();
    QWidget* buildResultPanel();
    QWidget* buildAnswerPanel();

    void classChosen();
    void examChosen();
    void branchChosen();
    bool prepareScan();
    void readFrame(const cv::Mat& frame);

    void deleteOne();
    void deleteAll();
    void evaluate();

    int classValue() const;
    QString branch() const;
    // Class and exam chosen; otherwise the message, the focus, false.
    bool checkClassAndExam();
    YksExam currentExam();
    void applyResultFilter();
    void updateCount();

    void showStored(const YksStoreResult& r);
    // The result row the operator picked in the grid, in the result and answer panels.
    void showChosenRow();
    // A sheet without a stored result: no scores or answers of an earlier sheet remain.
    void clearScores();
    // Nothing of the student shown stays: photo, name, number, counts, scores, answers.
    void clearStudent();
    void showScore(const YksScore& s);
    void showKeys(const YksExam& exam);

    TDM& m_dm;
    ScanSession* m_session = nullptr;
    std::unique_ptr<ExamSelectors> m_selectors;
    YksSheetScorer m_scorer;
    ReadingStudents* m_students; // the window's own cursor on the students
    std::optional<YksExam> m_exam;
    YksStoreResult m_last;
    YksSheetRead::Status m_lastStatus = YksSheetRead::Status::NoSheet;

    QComboBox* m_sinif = nullptr;
    QComboBox* m_sinav = nullptr;
    QComboBox* m_sube = nullptr;

    ReadingWindowLayout::Student m_student;
    // Score table: the eight tests in YksTests order and Toplam; columns SS, D, Y, N.
    QLabel* m_counts[9][4] = {};
    // TYT, EA, SAY, SÖZ.
    QLabel* m_scores[4] = {};
    // Answer panel, tests in YksTests order: key and scored answers.
    QLabel* m_keyLbls[8] = {};
    QLabel* m_answerLbls[8] = {};

    QTableView* m_grid = nullptr;
    QLabel* m_countLbl = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_deleteBtn = nullptr;
    QPushButton* m_deleteAllBtn = nullptr;
    QPushButton* m_evaluateBtn = nullptr;
};
