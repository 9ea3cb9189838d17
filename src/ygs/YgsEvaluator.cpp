#include "YgsEvaluator.h"

#include "Table.h"
#include "YgsExam.h"
#include "YgsFormulas.h"
#include "YgsResultWriter.h"
#include "YgsScoring.h"

#include <QVariant>
#include <vector>

int YgsEvaluator::run(Table& results, const YgsExam& exam, const YgsFormulas& formulas,
                      const Progress& progress, const Scored& scored) {
    if (results.state() != Table::State::Browse)
        results.cancel();

    // Collect the rows first: posting may reorder a filtered, indexed view, and a pass by
    // row identity keeps the order without skipping or repeating a result.
    std::vector<QVariant> refs;
    for (results.first(); !results.eof(); results.next()) {
        if (results.asString(QStringLiteral("SinavKd")) == exam.code &&
            results.asInteger(QStringLiteral("Sinif")) == exam.sinif)
            refs.push_back(results.value(QStringLiteral("ref")));
    }
    const int total = static_cast<int>(refs.size());
    if (progress)
        progress(0, total);
    int done = 0;
    const auto& tests = YgsTests::all();
    for (const QVariant& ref : refs) {
        if (!results.locate(QStringLiteral("ref"), {ref}))
            continue;
        const QString storedBooklet = results.asString(QStringLiteral("KT"));
        QString booklet = storedBooklet;
        // A booklet B whose keys were all cleared since reading is scored with A, as a read
        // sheet would be.
        if (booklet == QLatin1String("B") && exam.bookletBBlank())
            booklet = QStringLiteral("A");
        QStringList answers;
        YgsExam used = exam;
        const bool known = booklet == QLatin1String("A") || booklet == QLatin1String("B");
        for (std::size_t t = 0; t < tests.size(); ++t) {
            answers << results.asString(tests[t].prefix + QStringLiteral("Cevap"));
            // Another booklet keeps the keys stored with the row.
            if (!known)
                used.keys[t][0] = results.asString(tests[t].prefix + QStringLiteral("DCevap"));
        }
        const YgsScore s =
            YgsScoring::score(known ? booklet : QStringLiteral("A"), answers, used, formulas);
        results.edit();
        try {
            YgsResultWriter::write(results, s);
            if (!known) // the stored booklet letter stays as it was
                results.setValue(QStringLiteral("KT"), storedBooklet);
            results.post();
        } catch (...) {
            results.cancel();
            throw;
        }
        ++done;
        if (scored)
            scored(s);
        if (progress && !progress(done, total))
            break;
    }
    return done;
}
