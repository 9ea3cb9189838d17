#pragma once

#include "MockExamFamilyWindow.h"
#include "YksExam.h"
#include "YksSheetReader.h"
#include "YksSheetScorer.h"

class TDM;

using YksReadingWindowBase =
    MockExamFamilyWindow<YksExam, YksSheetRead, YksSheetScorer, YksStoreResult>;

// "YKS SINAVLARI OKUMA ÖLÇME ve DEĞERLENDİRME EKRANI": the mock-exam reading window for YKS
// sheets of either session; the sheet-type mark says which four tests a sheet holds. Both
// sheets of a student land in one result row, which is scored again after every sheet: eight
// tests with their sub-subjects, totals and the four scores. The YKS part: its panels, its
// exam, its reader, scorer and evaluator.
class TYKSOku : public YksReadingWindowBase {
    Q_OBJECT
public:
    explicit TYKSOku(TDM& dm, QWidget* parent = nullptr);

protected:
    QWidget* buildResultPanel() override;
    QWidget* buildAnswerPanel() override;
    void showKeys() override;
    FrameRead readSheet(const cv::Mat& frame) override;
    Stored storeSheet() override;
    void showCurrentRow() override;
    Evaluation evaluation() override;
    void showStored(const YksStoreResult& r) override;

private:
    void showScore(const YksScore& s);
};
