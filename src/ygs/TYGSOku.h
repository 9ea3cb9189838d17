#pragma once

#include "ReadingWindowLayout.h"
#include "YgsExam.h"
#include "YgsSheetReader.h"
#include "YgsSheetScorer.h"

#include <QWidget>
#include <memory>
#include <opencv2/core.hpp>
#include <optional>

class QComboBox;
class QGridLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class ReadingStudents;
class QTableView;
class ExamSelectors;
class ScanSession;
class TDM;

// "YGS SINAVLARI OKUMA ÖLÇME ve DEĞERLENDİRME EKRANI": the operator chooses class, exam and
// optionally a branch and scans YGS sheets; each recognised sheet is scored test by test,
// with its sub-subjects and the six scores, and stored at once. "Sınavı Değerlendir"
// re-scores the listed results after a correction of the exam.
class TYGSOku : public QWidget {
    Q_OBJECT
public:
    explicit TYGSOku(TDM& dm, QWidget* parent = nullptr);
    ~TYGSOku() override;

    static QString folderEntryText();

    bool isScanning() const;
    bool isCameraOn() const;
    bool isEvaluating() const;
    // What the last tick that found a sheet did.
    YgsSheetRead::Status lastReadStatus() const { return m_lastStatus; }
    const YgsStoreResult& lastResult() const { return m_last; }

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
    YgsExam currentExam();
    void applyResultFilter();
    void updateCount();

    void showStored(const YgsStoreResult& r);
    // The result row the operator picked in the grid, in the result and answer panels.
    void showChosenRow();
    // A sheet without a stored result: no scores or answers of an earlier sheet remain.
    void clearScores();
    // Nothing of the student shown stays: photo, name, number, counts, scores, answers.
    void clearStudent();
    void showScore(const YgsScore& s);
    void showKeys(const YgsExam& exam);
    void message(const QString& text);

    TDM& m_dm;
    ScanSession* m_session = nullptr;
    std::unique_ptr<ExamSelectors> m_selectors;
    YgsSheetScorer m_scorer;
    ReadingStudents* m_students; // the window's own cursor on the students
    std::optional<YgsExam> m_exam;
    YgsStoreResult m_last;
    YgsSheetRead::Status m_lastStatus = YgsSheetRead::Status::NoSheet;
    // Working values of one read.
    QString m_numberText = QStringLiteral("0");
    QString m_booklet;
    QStringList m_answers;

    QComboBox* m_sinif = nullptr;
    QComboBox* m_sinav = nullptr;
    QComboBox* m_sube = nullptr;

    ReadingWindowLayout::Student m_student;
    // Score table rows Türkçe, Matematik, Fen, Sosyal, Toplam; columns SS, D, Y, N.
    QLabel* m_counts[5][4] = {};
    QLabel* m_scores[6] = {};
    // Answer panel, tests in YgsTests order: key and scored answers.
    QLabel* m_keyLbls[4] = {};
    QLabel* m_answerLbls[4] = {};

    QTableView* m_grid = nullptr;
    QLabel* m_countLbl = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_deleteBtn = nullptr;
    QPushButton* m_deleteAllBtn = nullptr;
    QPushButton* m_evaluateBtn = nullptr;
};
