#pragma once

#include "MockExamReadingWindow.h"
#include "YksExam.h"
#include "YksSheetReader.h"
#include "YksSheetScorer.h"

#include <optional>

class TDM;

// "YKS SINAVLARI OKUMA ÖLÇME ve DEĞERLENDİRME EKRANI": the mock-exam reading window for YKS
// sheets of either session; the sheet-type mark says which four tests a sheet holds. Both
// sheets of a student land in one result row, which is scored again after every sheet: eight
// tests with their sub-subjects, totals and the four scores. The YKS part: its panels, its
// exam, its reader, scorer and evaluator.
class TYKSOku : public MockExamReadingWindow {
    Q_OBJECT
public:
    explicit TYKSOku(TDM& dm, QWidget* parent = nullptr);

    // What the last tick that found a sheet did.
    YksSheetRead::Status lastReadStatus() const { return m_lastStatus; }
    const YksStoreResult& lastResult() const { return m_last; }

protected:
    QWidget* buildResultPanel() override;
    QWidget* buildAnswerPanel() override;
    std::optional<ExamKey> loadExam(int sinif, const QString& code) override;
    void showKeys() override;
    void setStudents(Table* students) override;
    FrameRead readSheet(const cv::Mat& frame) override;
    Stored storeSheet() override;
    void showCurrentRow() override;
    Evaluation evaluation() override;

private:
    void showStored(const YksStoreResult& r);
    void showScore(const YksScore& s);

    YksSheetScorer m_scorer;
    std::optional<YksExam> m_exam;
    YksSheetRead m_read;
    YksStoreResult m_last;
    YksSheetRead::Status m_lastStatus = YksSheetRead::Status::NoSheet;
};
