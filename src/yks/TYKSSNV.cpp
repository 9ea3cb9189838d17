/*
 * Binds the generic exam list to the YKS table set and the YKSSNV table, and makes TYKSSNVALT its
 * detail window.
 */
#include "TYKSSNV.h"

#include "TYKSSNVALT.h"
#include "YksDefinitions.h"

TYKSSNV::TYKSSNV(TDM& dm, QWidget* parent)
    : ExamListWindow(YksDefinitions::tables(dm), QStringLiteral("YKSSNV"),
                     QStringLiteral("YKS Sınavları Kayıt ve İnceleme İşlemleri"), parent),
      m_dm(dm) {}

TYKSSNVALT* TYKSSNV::detailWindow() const {
    return static_cast<TYKSSNVALT*>(detail());
}

ExamDetailWindow* TYKSSNV::makeDetail() {
    return new TYKSSNVALT(m_dm);
}
