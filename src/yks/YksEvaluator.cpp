#include "YksEvaluator.h"

#include "Database.h"
#include "IdentityUpsert.h"
#include "ImmediateWrite.h"
#include "Schema.h"
#include "YksExam.h"
#include "YksResultWriter.h"
#include "YksScoring.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <vector>

namespace {

// The booklet whose keys a stored session is scored with: "A" or "B", or nothing when that
// session was never read. A B whose keys were all cleared since is scored with A, as a read
// sheet would be; the stored letter itself is not changed.
QString bookletOf(const QVariant& stored, const YksExam& exam) {
    const QString b = stored.toString().trimmed();
    if (b == QLatin1String("A"))
        return b;
    if (b == QLatin1String("B"))
        return exam.bookletBBlank() ? QStringLiteral("A") : b;
    return {};
}

} // namespace

int YksEvaluator::evaluate(Database& db, const QString& examCode, int classNo,
                           const Progress& progress, const QString& branch) {
    const auto exam = YksExam::find(db, classNo, examCode);
    if (!exam) {
        if (progress)
            progress(0, 0);
        return 0;
    }
    return run(db, *exam, progress, branch);
}

int YksEvaluator::run(Database& db, const YksExam& exam, const Progress& progress,
                      const QString& branch, const Scored& scored) {
    QString where = QStringLiteral("SinavKd = ? AND Sinif = ?");
    QVariantList keys{exam.code, exam.sinif};
    if (!branch.isEmpty()) {
        where += QStringLiteral(" AND Sube = ?");
        keys << branch;
    }
    std::vector<qint64> rows;
    {
        QSqlQuery q = db.exec(
            QStringLiteral("SELECT rowid FROM YKSSONUC WHERE %1 ORDER BY rowid").arg(where), keys);
        while (q.next())
            rows.push_back(q.value(0).toLongLong());
    }
    const int total = static_cast<int>(rows.size());
    if (progress)
        progress(0, total);

    const TableDef& def = Schema::table(QStringLiteral("YKSSONUC"));
    // Re-scores one row; false when it was deleted meanwhile.
    const auto scoreRow = [&](qint64 rowId) {
        QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM YKSSONUC WHERE rowid = ?"), {rowId});
        if (!q.next())
            return false;
        const QSqlRecord rec = q.record();
        q.finish();
        const auto get = [&rec](const QString& f) { return rec.value(f); };
        YksRowInput in = YksResultWriter::read(get);
        const QString kt = bookletOf(get(QStringLiteral("KT")), exam);
        const QString kt2 = bookletOf(get(QStringLiteral("KT2")), exam);
        for (int t = 0; t < YksTests::kCount; ++t) {
            const QString& booklet = YksTests::all()[static_cast<std::size_t>(t)].tyt ? kt : kt2;
            if (booklet.isEmpty())
                continue;
            const auto i = static_cast<std::size_t>(t);
            in.keys[i] = exam.key(t, booklet);
            in.ss[i] = static_cast<int>(in.keys[i].size());
        }
        const YksScore score = YksScoring::score(in, exam);

        IdentityUpsert row(db, def);
        for (const QString& f : def.identity)
            row.set(f, get(f));
        // The booklet letters stay as read: a B sheet scored with A's keys (B's were cleared)
        // is still a B sheet, and gets B's keys back when they are entered again.
        YksResultWriter::write(
            [&row](const QString& field, const QVariant& value) { row.set(field, value); }, score);
        ImmediateWrite joined(db); // joins the running transaction
        row.store(joined);
        if (scored)
            scored(score);
        return true;
    };

    // Rows are written a group at a time: one short write transaction per group keeps the
    // pass fast and never holds other stations off for long; a failure loses no more than
    // the group it happened in, and evaluating again finishes the work.
    constexpr std::size_t kGroup = 50;
    int done = 0;
    bool stopped = false;
    for (std::size_t start = 0; start < rows.size() && !stopped; start += kGroup) {
        const std::size_t end = std::min(rows.size(), start + kGroup);
        int doneInGroup = 0;
        ImmediateWrite write(db);
        write.run([&] {
            doneInGroup = 0;
            stopped = false;
            for (std::size_t i = start; i < end; ++i) {
                if (scoreRow(rows[i]))
                    ++doneInGroup;
                if (progress && !progress(done + doneInGroup, total)) {
                    stopped = true;
                    break;
                }
            }
        });
        done += doneInGroup;
    }
    return done;
}
