/*
 * Rescoring walks the result table twice. The first pass collects the REF of each visible row of
 * this exam, and the second locates each REF in turn, scores the row again and posts it.
 */
#include "KttReEvaluator.h"

#include "KttExam.h"
#include "KttScoring.h"
#include "Table.h"

#include <QVariantList>
#include <vector>

int KttReEvaluator::run(Table& results, const KttExam& exam, const Progress& progress) {
    // A pending edit or insert is thrown away, so the walk starts from stored data.
    if (results.state() != Table::State::Browse)
        results.cancel();

    // Collect the rows first: posting may reorder a filtered, indexed view, and a pass by
    // record numbers keeps filter order without skipping or repeating a result.
    std::vector<QVariant> refs;
    for (results.first(); !results.eof(); results.next()) {
        if (results.asString(QStringLiteral("Ders")) == exam.lesson &&
            results.asString(QStringLiteral("SinavKd")) == exam.code)
            refs.push_back(results.value(QStringLiteral("REF")));
    }

    const int total = int(refs.size());
    int done = 0;
    QString key; // a booklet other than A-D reuses the previous result's key
    for (const QVariant& ref : refs) {
        // A row that can no longer be found is skipped and not counted.
        if (!results.locate(QStringLiteral("REF"), {ref}))
            continue;
        // For example, with rows whose KT is B, then X, then C, the X row is checked with B's key;
        // if the first row's booklet is not A to D, the key is still empty for it.
        const QString kt = results.asString(QStringLiteral("KT"));
        if (kt == QLatin1String("A") || kt == QLatin1String("B") || kt == QLatin1String("C") ||
            kt == QLatin1String("D"))
            key = exam.keyFor(kt);
        const KttScore s = KttScoring::check(results.asString(QStringLiteral("Cevap")), key, exam);
        results.edit();
        try {
            results.setValue(QStringLiteral("DCevap"), s.key);
            results.setValue(QStringLiteral("Cevap"), s.answers);
            results.setValue(QStringLiteral("Kontrol"), s.check);
            results.setValue(QStringLiteral("SS"), s.ss);
            results.setValue(QStringLiteral("D"), s.d);
            results.setValue(QStringLiteral("Y"), s.y);
            results.setValue(QStringLiteral("N"), s.n);
            results.setValue(QStringLiteral("Puan"), s.puan);
            results.setValue(QStringLiteral("Yuzde"), s.yuzde);
            results.post();
        } catch (...) {
            // A failing write cancels this row's edit before the error is passed on; rows already
            // posted stay rescored.
            results.cancel();
            throw;
        }
        ++done;
        // done counts only posted rows, so it ends below total when rows were skipped.
        if (progress && !progress(done, total))
            break;
    }
    return done;
}
