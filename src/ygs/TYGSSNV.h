#pragma once

#include "ExamListWindow.h"

class TDM;
class TYGSSNVALT;

// "YGS Sınavları Kayıt ve İnceleme İşlemleri": the list of YGS exams of the shared exam
// table, filtered by class, from which exams are created, opened for editing and deleted.
class TYGSSNV : public ExamListWindow {
    Q_OBJECT
public:
    explicit TYGSSNV(TDM& dm, QWidget* parent = nullptr);

    // The detail window, when open.
    TYGSSNVALT* detailWindow() const;

protected:
    ExamDetailWindow* makeDetail() override;

private:
    TDM& m_dm;
};
