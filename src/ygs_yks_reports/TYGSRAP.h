#pragma once

#include "ExamReportWindow.h"

// "YGS SINAV RAPORLARI": the reports of YGS exams.
class TYGSRAP : public ExamReportWindow {
    Q_OBJECT
public:
    explicit TYGSRAP(TDM& dm, QWidget* parent = nullptr);
};
