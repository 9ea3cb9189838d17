#pragma once

#include "ExamListWindow.h"

class TDM;
class TYKSSNVALT;

// "YKS Sınavları Kayıt ve İnceleme İşlemleri": the list of YKS exams of the shared exam
// table, filtered by class, from which exams are created, opened for editing and deleted.
class TYKSSNV : public ExamListWindow {
    Q_OBJECT
public:
    explicit TYKSSNV(TDM& dm, QWidget* parent = nullptr);

    // The detail window, when open.
    TYKSSNVALT* detailWindow() const;

protected:
    ExamDetailWindow* makeDetail() override;

private:
    TDM& m_dm;
};
