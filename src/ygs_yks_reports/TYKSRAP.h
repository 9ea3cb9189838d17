#pragma once

#include "ExamReportWindow.h"

// "YKS SINAV RAPORLARI": the reports of YKS exams.
class TYKSRAP : public ExamReportWindow {
    Q_OBJECT
public:
    explicit TYKSRAP(TDM& dm, QWidget* parent = nullptr);
};
