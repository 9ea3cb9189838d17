/*
 * Adapts the shared exam list to YGS. The base receives the YGS tables and captions, and
 * makeDetail creates the YGS detail window that detailWindow casts back.
 */
#include "TYGSSNV.h"

#include "TYGSSNVALT.h"
#include "YgsDefinitions.h"

TYGSSNV::TYGSSNV(TDM& dm, QWidget* parent)
    : ExamListWindow(YgsDefinitions::tables(dm), QStringLiteral("YGSSNV"),
                     QStringLiteral("YGS Sınavları Kayıt ve İnceleme İşlemleri"), parent),
      m_dm(dm) {}

TYGSSNVALT* TYGSSNV::detailWindow() const {
    return static_cast<TYGSSNVALT*>(detail());
}

ExamDetailWindow* TYGSSNV::makeDetail() {
    return new TYGSSNVALT(m_dm);
}
