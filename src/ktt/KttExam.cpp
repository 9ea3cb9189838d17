/*
 * Builds KttExam values from an exam definition row, taken either from the shared exam table's
 * current record or from a one-off query by lesson and code. keyFor picks one booklet's key out of
 * the four stored keys.
 */
#include "KttExam.h"

#include "Query.h"
#include "TDM.h"
#include "Table.h"

QString KttExam::keyFor(const QString& booklet) const {
    static const QString letters = QStringLiteral("ABCD");
    // Only a single letter from A to D maps to a key: "AB" and "" fail the size test and "E" is
    // not found, all three giving empty text, while "B" gives keys[1].
    if (booklet.size() != 1)
        return {};
    const qsizetype i = letters.indexOf(booklet);
    return i < 0 ? QString() : keys[i];
}

namespace {
// Works on any row type that offers these as... getters, so a Table and a Query share one field
// mapping.
template <typename Row> KttExam read(const Row& row) {
    KttExam e;
    e.code = row.asString(QStringLiteral("SinavKd"));
    e.name = row.asString(QStringLiteral("SinavAdi"));
    e.lesson = row.asString(QStringLiteral("Ders"));
    e.date = row.asDate(QStringLiteral("SinavTar"));
    e.keys[0] = row.asString(QStringLiteral("CevapA"));
    e.keys[1] = row.asString(QStringLiteral("CevapB"));
    e.keys[2] = row.asString(QStringLiteral("CevapC"));
    e.keys[3] = row.asString(QStringLiteral("CevapD"));
    e.maxPuan = row.asFloat(QStringLiteral("MaxPuan"));
    e.dy = row.asInteger(QStringLiteral("DY"));
    return e;
}
} // namespace

std::optional<KttExam> KttExam::find(TDM& dm, const QString& lesson, const QString& code) {
    Query q(dm.database());
    q.add(QStringLiteral("Select * From SnvTanim Where Ders = :ders And SinavKd = :kod"));
    q.bindValue(QStringLiteral(":ders"), lesson);
    q.bindValue(QStringLiteral(":kod"), code);
    q.open();
    if (q.recordCount() == 0)
        return std::nullopt;
    q.first();
    return read(q);
}

KttExam KttExam::fromCurrent(const Table& exams) {
    return read(exams);
}
