#pragma once

#include "MockExamReadingWindow.h"
#include "YgsExam.h"
#include "YgsSheetReader.h"
#include "YgsSheetScorer.h"

#include <optional>

class TDM;

// "YGS SINAVLARI OKUMA ÖLÇME ve DEĞERLENDİRME EKRANI": the mock-exam reading window for YGS
// sheets; each recognised sheet is scored test by test, with its sub-subjects and the six
// scores. The YGS part: its panels (four tests, Toplam, YGS 1 to 6), its exam with formulas,
// its reader, scorer and evaluator.
class TYGSOku : public MockExamReadingWindow {
    Q_OBJECT
public:
    explicit TYGSOku(TDM& dm, QWidget* parent = nullptr);

    // What the last tick that found a sheet did.
    YgsSheetRead::Status lastReadStatus() const { return m_lastStatus; }
    const YgsStoreResult& lastResult() const { return m_last; }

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
    void showStored(const YgsStoreResult& r);
    void showScore(const YgsScore& s);

    YgsSheetScorer m_scorer;
    std::optional<YgsExam> m_exam;
    YgsSheetRead m_read;
    YgsStoreResult m_last;
    YgsSheetRead::Status m_lastStatus = YgsSheetRead::Status::NoSheet;
};
