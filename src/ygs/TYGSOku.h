#pragma once

#include "MockExamFamilyWindow.h"
#include "YgsExam.h"
#include "YgsSheetReader.h"
#include "YgsSheetScorer.h"

class TDM;

using YgsReadingWindowBase =
    MockExamFamilyWindow<YgsExam, YgsSheetRead, YgsSheetScorer, YgsStoreResult>;

// "YGS SINAVLARI OKUMA ÖLÇME ve DEĞERLENDİRME EKRANI": the mock-exam reading window for YGS
// sheets; each recognised sheet is scored test by test, with its sub-subjects and the six
// scores. The YGS part: its panels (four tests, Toplam, YGS 1 to 6), its exam with formulas,
// its reader, scorer and evaluator.
class TYGSOku : public YgsReadingWindowBase {
    Q_OBJECT
public:
    explicit TYGSOku(TDM& dm, QWidget* parent = nullptr);

protected:
    QWidget* buildResultPanel() override;
    QWidget* buildAnswerPanel() override;
    void showKeys() override;
    FrameRead readSheet(const cv::Mat& frame) override;
    Stored storeSheet() override;
    void showCurrentRow() override;
    Evaluation evaluation() override;
    void showStored(const YgsStoreResult& r) override;

private:
    void showScore(const YgsScore& s);
};
