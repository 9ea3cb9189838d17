/*
 * Supplies the before-print handlers of the class item-analysis reports, which keep per-column
 * right, wrong and blank tallies in report variables. The start-page handler zeroes them once, on
 * the first page. The three before-print handlers share one routine and differ only in a question
 * offset of 0, 40 or 80, so one 40-column layout serves three ranges of questions.
 */
#include "ItemCountHandlers.h"

#include "ReportBand.h"
#include "ReportHandlerRegistry.h"
#include "ReportObject.h"

namespace {

// Example: counter('B', 7) gives "B07".
QString counter(QChar kind, int column) {
    return kind + QStringLiteral("%1").arg(column, 2, 10, QLatin1Char('0'));
}

void reset(ReportPrintContext& c) {
    // Counters run over the whole report: the summary totals every student, not only
    // those on the last page.
    if (c.page() != 1)
        return;
    for (int k = 1; k <= ItemCountHandlers::Columns; ++k) {
        c.setVariable(counter(QLatin1Char('D'), k), 0);
        c.setVariable(counter(QLatin1Char('Y'), k), 0);
        c.setVariable(counter(QLatin1Char('B'), k), 0);
    }
    c.setVariable(QStringLiteral("OCevap"), QString());
}

void increment(ReportPrintContext& c, const QString& name) {
    c.setVariable(name, c.variable(name).toInt() + 1);
}

void beforePrint(ReportPrintContext& c, int offset) {
    ReportObject* object = c.object();
    const ReportBandKind band = c.band().kind;
    if (object) {
        // Key letter cells C1..C40 of the page header.
        const QString& name = object->name;
        if (band != ReportBandKind::PageHeader || name.size() < 2 ||
            name.front() != QLatin1Char('C'))
            return;
        // Only names of the form C plus 1..40 pass; for example, "Cevap" fails the number parse
        // and is left alone.
        bool ok = false;
        const int k = name.mid(1).toInt(&ok);
        if (!ok || k < 1 || k > ItemCountHandlers::Columns)
            return;
        const QString key = c.field(QStringLiteral("Sorgu"), QStringLiteral("DCevap")).toString();
        // Example: offset 40 and cell C3 give q 42, the key's 43rd letter. A key shorter than that
        // leaves the cell empty.
        const int q = offset + k - 1;
        // A bracket would read as an expression; keys hold letters and '*' only.
        const QChar letter = q < key.size() ? key.at(q) : QChar();
        object->text = letter.isNull() || letter == QLatin1Char('[') ? QString() : QString(letter);
        return;
    }
    if (band == ReportBandKind::MasterData) {
        const QString answers =
            c.field(QStringLiteral("Sorgu"), QStringLiteral("Cevap")).toString();
        const QString key = c.field(QStringLiteral("Sorgu"), QStringLiteral("DCevap")).toString();
        c.setVariable(QStringLiteral("OCevap"), answers);
        for (int k = 1; k <= ItemCountHandlers::Columns; ++k) {
            const int q = offset + k - 1;
            // An answer string shorter than the question counts as blank. A key shorter than the
            // question gives a null letter, which never equals an answer, so any mark counts as
            // wrong.
            const QChar a = q < answers.size() ? answers.at(q) : QLatin1Char(' ');
            const QChar right = q < key.size() ? key.at(q) : QChar();
            if (a == QLatin1Char(' '))
                increment(c, counter(QLatin1Char('B'), k));
            else if (a == right)
                increment(c, counter(QLatin1Char('D'), k));
            else
                increment(c, counter(QLatin1Char('Y'), k));
        }
    } else if (band == ReportBandKind::ReportSummary) {
        // If the blank count equals the rows printed, every student left the question blank; right
        // and wrong are then already 0, since each answer raised exactly one counter.
        const int rows = c.rowsPrinted();
        for (int k = 1; k <= ItemCountHandlers::Columns; ++k) {
            const QString blank = counter(QLatin1Char('B'), k);
            if (c.variable(blank).toInt() == rows)
                c.setVariable(blank, 0);
        }
    }
}

} // namespace

void ItemCountHandlers::registerAll(ReportHandlerRegistry& handlers) {
    handlers.add(QStringLiteral("RDetayStartPage"), reset);
    const struct {
        const char* name;
        int offset;
    } ranges[] = {{"RDetayBeforePrint", 0}, {"RDetay1BeforePrint", 40}, {"RDetay2BeforePrint", 80}};
    for (const auto& r : ranges) {
        const int offset = r.offset;
        handlers.add(QString::fromLatin1(r.name),
                     [offset](ReportPrintContext& c) { beforePrint(c, offset); });
    }
}
