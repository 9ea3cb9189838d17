// Recognition rates of the reader on simulated webcam pictures, per condition and sheet kind:
// how many pictures are recognised, read exactly, read with a double mark resolved to one of
// its letters, or misread; the same without the confidence gate's refusals; and, for the
// pencil conditions, per drawing path and per mark variety (how each kind of question was
// read on the sheets the gate accepted). Seeded, so every run gives the same pictures.
//
//   reading-rates [--count N] [--seed S] [--plain-crop] [--conditions a,b,...] [--doubles SHARE]
//                 [--path renderer|printed|both] [--set rotation=10 --set bend=0 ...]
//                 [--dump DIR [--refused]] [--reasons]
//
// --dump writes every misread picture (and its painted sheet view) for a closer look.

#include "CaptureSimulator.h"
#include "ReadSettings.h"
#include "ReadingOutcome.h"
#include "ReadingTally.h"
#include "SheetDecoder.h"
#include "SheetNormaliser.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QMap>
#include <algorithm>
#include <array>
#include <cstdio>
#include <opencv2/core/utility.hpp>
#include <opencv2/imgcodecs.hpp>

namespace {

// Questions of one mark variety: how they were read on accepted sheets, and without the gate.
struct VarietyTally {
    // Questions of this variety across every generated picture, whether or not the picture was
    // decoded.
    int total = 0;
    // Questions on pictures the gate accepted; the denominator of the right and wrong percentages.
    int accepted = 0;
    int right = 0;
    int wrong = 0;
    // Wrong answers among all decoded pictures, whatever the gate decided.
    int ungatedWrong = 0;
    // Questions on pictures decoded at all; the denominator of the ungated wrong percentage.
    int decoded = 0;
};

// Every question read wrong on one picture: what was meant, what was read, the fills of its
// bubbles and the pencil work on them.
void printWrongQuestions(SheetRenderer::Sheet sheet, const CaptureSimulator::Sample& s,
                         const ReadingOutcome& o, int index) {
    // "STORED WRONG" marks a gated misread, otherwise the sheet was wrong only without the gate;
    // an unconfident read appends its refusal in parentheses.
    std::printf("  %s #%d %s%s: empty %.0f filled %.0f\n",
                qPrintable(SheetRenderer::sheetName(sheet)), index,
                o.verdict == ReadingOutcome::Verdict::Misread ? "STORED WRONG" : "ungated wrong",
                o.decoded.confident ? "" : qPrintable(QStringLiteral(" (") + o.decoded.refusal + ")"),
                o.decoded.emptyLevel, o.decoded.filledLevel);
    // Bubbles are grouped by field and item so each question is compared once; the map keeps them
    // ordered by field, then item.
    QMap<QPair<QString, int>, std::vector<const DecodedSheet::Bubble*>> items;
    for (const DecodedSheet::Bubble& b : o.decoded.bubbles)
        items[{b.field, b.item}].push_back(&b);
    for (auto it = items.cbegin(); it != items.cend(); ++it) {
        // The meant letter comes from the simulated expectation and the read letter from the
        // decode, both through the same readAt lookup.
        const QChar want = ReadingOutcome::readAt(sheet, s.expected, it.key().first, it.key().second);
        const QChar got = ReadingOutcome::readAt(sheet, o.decoded, it.key().first, it.key().second);
        if (want == got)
            continue;
        QString fills;
        // Each bubble prints as fill/cover/touch with two decimals, in the decode's bubble order.
        for (const DecodedSheet::Bubble* b : it.value())
            fills += QStringLiteral(" %1/%2/%3")
                         .arg(b->fill, 0, 'f', 2)
                         .arg(b->cover, 0, 'f', 2)
                         .arg(b->touch, 0, 'f', 2);
        std::printf("    %s %d: want '%s' read '%s' fills%s\n", qPrintable(it.key().first),
                    it.key().second, qPrintable(QString(want)), qPrintable(QString(got)),
                    qPrintable(fills));
        // Every simulated pencil mark on this question is listed, whatever its kind, with the
        // parameters it was drawn with.
        for (const PencilMark& m : s.pencil)
            if (m.field == it.key().first && m.item == it.key().second)
                std::printf("      mark kind %d choice %d grey %d size %.2f aspect %.2f off (%.2f, "
                            "%.2f) coverage %.2f overshoot %.2f%s\n",
                            static_cast<int>(m.kind), m.choice, m.grey, m.size, m.aspect, m.dx,
                            m.dy, m.coverage, m.overshoot, m.hurried ? " hurried" : "");
    }
}

} // namespace

// For each named condition and each of the five sheet kinds, count seeded pictures are made, read
// and tallied, and one line of gated | ungated rates is printed per sheet kind; totals,
// per-drawing and per-variety lines, fill spreads and refusal counts follow as asked.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("count"), QStringLiteral("Pictures per sheet kind."),
                      QStringLiteral("N"), QStringLiteral("20")});
    parser.addOption({QStringLiteral("seed"), QStringLiteral("First seed."), QStringLiteral("S"),
                      QStringLiteral("1")});
    parser.addOption({QStringLiteral("plain-crop"), QStringLiteral("Crop the plain rectangle.")});
    // By default the plain, pencil and school conditions all run, in that order.
    parser.addOption(
        {QStringLiteral("conditions"), QStringLiteral("Comma-separated names."),
         QStringLiteral("LIST"),
         (CaptureSimulator::conditionNames() + CaptureSimulator::pencilConditionNames() +
          CaptureSimulator::schoolConditionNames())
             .join(QLatin1Char(','))});
    parser.addOption({QStringLiteral("doubles"), QStringLiteral("Share of double-marked answers."),
                      QStringLiteral("SHARE"), QStringLiteral("0.04")});
    parser.addOption({QStringLiteral("path"),
                      QStringLiteral("Drawing of pencil sheets: renderer, printed or both "
                                     "(alternating)."),
                      QStringLiteral("PATH"), QStringLiteral("both")});
    // --set has no default and may repeat; names other than the seven below are ignored.
    parser.addOption({QStringLiteral("set"),
                      QStringLiteral("Override of every condition: rotation=, perspective=, bend=, "
                                     "blur=, noise=, light=, jpeg= (repeatable)."),
                      QStringLiteral("NAME=VALUE")});
    parser.addOption({QStringLiteral("dump"), QStringLiteral("Folder for misread pictures."),
                      QStringLiteral("DIR")});
    parser.addOption(
        {QStringLiteral("save"),
         QStringLiteral("Also write the first N pictures of each sheet kind to --dump."),
         QStringLiteral("N"), QStringLiteral("0")});
    parser.addOption(
        {QStringLiteral("levels"),
         QStringLiteral("Spread of the bubbles' fill (on their sheet's scale) per kind "
                        "of pencil work.")});
    parser.addOption({QStringLiteral("reasons"), QStringLiteral("Count the reasons of refusals.")});
    parser.addOption(
        {QStringLiteral("detail"),
         QStringLiteral("For every question a sheet read wrong (gated or not), its bubbles' fills "
                        "and the pencil work on it.")});
    parser.addOption(
        {QStringLiteral("refused"),
         QStringLiteral("Also write to --dump every refused picture.")});
    // process() handles --help itself and stops on options it does not know.
    parser.process(app);
    // OpenCV runs single-threaded, so rates come from one core as in the scan tick.
    cv::setNumThreads(1);

    // A --count that is not a number reads as 0, and then no pictures are made.
    const int count = parser.value(QStringLiteral("count")).toInt();
    const unsigned seed = parser.value(QStringLiteral("seed")).toUInt();
    const bool plain = parser.isSet(QStringLiteral("plain-crop"));
    const QString dump = parser.value(QStringLiteral("dump"));
    const QString path = parser.value(QStringLiteral("path"));
    const bool reasons = parser.isSet(QStringLiteral("reasons"));
    const bool dumpRefused = parser.isSet(QStringLiteral("refused"));
    const int save = parser.value(QStringLiteral("save")).toInt();
    const bool showLevels = parser.isSet(QStringLiteral("levels"));
    const bool detail = parser.isSet(QStringLiteral("detail"));
    // The dump folder and any missing parents are created once, before any write.
    if (!dump.isEmpty())
        QDir().mkpath(dump);
    CaptureSimulator::Filling filling;
    // The double share always reaches the plain filling, default included, but reaches the pencil
    // filler only when given explicitly, so pencil sheets otherwise keep PencilFiller's own
    // default.
    filling.doubleShare = parser.value(QStringLiteral("doubles")).toDouble();
    PencilFiller::Options pencilOptions;
    if (parser.isSet(QStringLiteral("doubles")))
        pencilOptions.doubleShare = filling.doubleShare;
    using Sheet = SheetRenderer::Sheet;
    const Sheet sheets[] = {Sheet::Ktt25, Sheet::Ktt100, Sheet::YksPart1, Sheet::YksPart2,
                            Sheet::Ygs};

    // Each later line follows this layout, with the ungated rates after a "|".
    std::printf("%-20s %-7s %s\n", "condition", "sheet", "rates");
    for (const QString& name :
         parser.value(QStringLiteral("conditions")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        CaptureSimulator::Conditions conditions = CaptureSimulator::conditions(name);
        // The --set overrides are applied after each condition's named settings are loaded, so
        // --set rotation=10 gives every condition the same maxRotation.
        for (const QString& setting : parser.values(QStringLiteral("set"))) {
            // "bend=0.5" splits into key "bend" and value 0.5; a setting without '=' has an empty
            // value, which reads as 0.
            const QString key = setting.section(QLatin1Char('='), 0, 0);
            const double value = setting.section(QLatin1Char('='), 1).toDouble();
            if (key == QLatin1String("rotation"))
                conditions.maxRotation = value;
            else if (key == QLatin1String("perspective"))
                conditions.perspective = value;
            else if (key == QLatin1String("bend"))
                conditions.bend = value;
            else if (key == QLatin1String("blur"))
                conditions.blur = value;
            else if (key == QLatin1String("noise"))
                conditions.noise = value;
            else if (key == QLatin1String("light"))
                conditions.unevenLight = value;
            else if (key == QLatin1String("jpeg"))
                conditions.jpegQuality = static_cast<int>(value);
        }
        // Totals over all sheet kinds of this condition.
        ReadingTally all;
        // Index 0 counts pictures drawn by the renderer, index 1 the printed ones.
        ReadingTally byDrawing[2];
        // One tally per mark variety, indexed by the variety's enum value and starting from zero.
        std::array<VarietyTally, kMarkVarieties> varieties{};
        QMap<QString, int> refusals;
        // Keys are the kind names built below, plain for fill and prefixed "cover " and "touch "
        // for the other two measures.
        QMap<QString, std::vector<double>> fills; // per kind of pencil work on the bubble
        for (Sheet sheet : sheets) {
            // The seed mixes --seed, the condition's own seed and the sheet kind times 7919, so
            // each condition and sheet kind gets its own repeatable stream; with --seed 1, a sheet
            // value of 2 adds 15838.
            CaptureSimulator simulator(seed + CaptureSimulator::seedOf(name) +
                                       static_cast<unsigned>(sheet) * 7919);
            ReadingTally tally;
            for (int i = 0; i < count; ++i) {
                CaptureSimulator::Sample s;
                if (conditions.pencil) {
                    CaptureSimulator::Drawing drawing = CaptureSimulator::Drawing::Renderer;
                    // With --path both, even pictures use the renderer and odd ones the printed
                    // drawing; a value other than printed or both keeps the renderer.
                    if (path == QLatin1String("printed") ||
                        (path == QLatin1String("both") && i % 2 == 1))
                        drawing = CaptureSimulator::Drawing::Printed;
                    PencilFiller::Options options = pencilOptions;
                    // The copy takes this condition's hurried share without changing the shared
                    // pencilOptions.
                    options.hurriedShare = conditions.hurriedShare;
                    s = simulator.fillPencil(sheet, options, drawing);
                } else {
                    s = simulator.fill(sheet, filling);
                }
                simulator.capture(s, conditions);
                // The plain flag makes the read crop the plain rectangle.
                const ReadingOutcome o = ReadingOutcome::read(s.frame, sheet, s.content, plain);
                tally.add(o);
                all.add(o);
                byDrawing[s.drawing == CaptureSimulator::Drawing::Printed ? 1 : 0].add(o);
                if (o.verdict == ReadingOutcome::Verdict::NotRecognised) {
                    // A reason followed by a parenthesised detail is counted under the reason
                    // alone, so refusals that differ only in that detail share one count.
                    refusals[o.reason.section(QLatin1String(" ("), 0, 0)] += 1;
                    if (reasons)
                        std::printf("  %s #%d: %s\n", qPrintable(SheetRenderer::sheetName(sheet)),
                                    i, qPrintable(o.reason));
                    // Refused pictures are written only when both --refused and --dump are given.
                    if (dumpRefused && !dump.isEmpty())
                        cv::imwrite(QStringLiteral("%1/refused-%2-%3-%4.png")
                                        .arg(dump, name, SheetRenderer::sheetName(sheet))
                                        .arg(i)
                                        .toStdString(),
                                    s.frame);
                }
                // A picture is sampled when it was recognised without the gate; fill spreads and
                // variety counts use only these.
                const bool sampled = o.ungated != ReadingOutcome::Verdict::NotRecognised;
                if (showLevels && sampled) {
                    // A later mark on the same bubble overwrites the kind of an earlier one.
                    QMap<QString, QString> work; // "field/item/choice" -> kind
                    // Items carrying a mark that is neither a fill nor an erasure, so their
                    // unmarked bubbles can be told apart.
                    QMap<QString, bool> strayItems;
                    for (const PencilMark& m : s.pencil) {
                        const QString key =
                            QStringLiteral("%1/%2/%3").arg(m.field).arg(m.item).arg(m.choice);
                        // The fill kind is chosen in order: hurried, size below 0.88, any
                        // overshoot, grey above 70; a non-hurried fill of size 0.9 with no
                        // overshoot and grey 80 is fill-light.
                        if (m.kind == PencilMark::Kind::Fill)
                            work[key] = m.hurried          ? QStringLiteral("fill-hurried")
                                        : m.size < 0.88     ? QStringLiteral("fill-small")
                                        : m.overshoot > 0 ? QStringLiteral("fill-over")
                                        : m.grey > 70     ? QStringLiteral("fill-light")
                                                          : QStringLiteral("fill-other");
                        else if (m.kind == PencilMark::Kind::Erased)
                            work[key] = QStringLiteral("erased");
                        else
                            strayItems[QStringLiteral("%1/%2").arg(m.field).arg(m.item)] = true;
                    }
                    for (const DecodedSheet::Bubble& b : o.decoded.bubbles) {
                        // Bubbles of the mark field are left out of the spreads.
                        if (b.field == QLatin1String("mark"))
                            continue;
                        const QString key =
                            QStringLiteral("%1/%2/%3").arg(b.field).arg(b.item).arg(b.choice);
                        // A bubble with no fill or erasure on it is empty, or empty-stray when its
                        // item carries another kind of mark.
                        QString kind = work.value(key);
                        if (kind.isEmpty())
                            kind =
                                strayItems.value(QStringLiteral("%1/%2").arg(b.field).arg(b.item))
                                    ? QStringLiteral("empty-stray")
                                    : QStringLiteral("empty");
                        // Identity bubbles get an "(id)" suffix, so their spreads are reported
                        // apart from the answer bubbles of the same kind.
                        if (b.field == QLatin1String("number") ||
                            b.field == QLatin1String("booklet"))
                            kind += QStringLiteral("(id)");
                        // Every bubble adds one value to each of its kind's three spreads, so no
                        // spread is ever empty.
                        fills[kind].push_back(b.fill);
                        fills[QStringLiteral("cover ") + kind].push_back(b.cover);
                        fills[QStringLiteral("touch ") + kind].push_back(b.touch);
                    }
                }
                const bool accepted = o.verdict != ReadingOutcome::Verdict::NotRecognised;
                // --detail prints a picture's wrong questions when its ungated read is a misread,
                // whatever the gate decided.
                if (detail && o.ungated == ReadingOutcome::Verdict::Misread)
                    printWrongQuestions(sheet, s, o, i);
                // Every question variety of the sample counts toward its total, even on a picture
                // that was not decoded.
                for (const PencilFiller::QuestionVariety& q : s.varieties) {
                    VarietyTally& v = varieties[static_cast<std::size_t>(q.variety)];
                    ++v.total;
                    if (!sampled)
                        continue;
                    ++v.decoded;
                    const QChar want = ReadingOutcome::readAt(sheet, s.expected, q.field, q.item);
                    const QChar got = ReadingOutcome::readAt(sheet, o.decoded, q.field, q.item);
                    const bool ok = want == got;
                    if (!ok)
                        ++v.ungatedWrong;
                    // Right and wrong are counted only on accepted sheets, while ungatedWrong
                    // counts on every decoded one.
                    if (accepted) {
                        ++v.accepted;
                        ok ? ++v.right : ++v.wrong;
                    }
                }
                // --save writes the first N pictures of each sheet kind whatever their outcome,
                // and only when --dump is given.
                if (i < save && !dump.isEmpty())
                    cv::imwrite(QStringLiteral("%1/saved-%2-%3-%4.png")
                                    .arg(dump, name, SheetRenderer::sheetName(sheet))
                                    .arg(i)
                                    .toStdString(),
                                s.frame);
                // A picture is dumped when either its gated or its ungated read is a misread.
                if ((o.verdict == ReadingOutcome::Verdict::Misread ||
                     o.ungated == ReadingOutcome::Verdict::Misread) &&
                    !dump.isEmpty()) {
                    const QString base = QStringLiteral("%1/%2-%3-%4")
                                             .arg(dump, name, SheetRenderer::sheetName(sheet))
                                             .arg(i);
                    cv::imwrite((base + QStringLiteral(".png")).toStdString(), s.frame);
                    // The sheet is normalised again with the same family and crop as the read; the
                    // decode's result is dropped, and the view is written only after the decode
                    // has run.
                    NormaliserOptions options;
                    options.family = ReadingOutcome::familyOf(sheet);
                    options.plainCrop = plain;
                    NormalisedSheet n = SheetNormaliser(options).normalise(s.frame);
                    if (n.status == NormalisedSheet::Status::Sheet) {
                        SheetDecoder::decode(n, ReadSettings{});
                        cv::imwrite((base + QStringLiteral("-view.png")).toStdString(), n.view);
                    }
                    // The expected and the read answers are printed in the same described form for
                    // a side-by-side look.
                    std::printf("  misread %s\n    expected %s\n    read     %s\n",
                                qPrintable(base),
                                qPrintable(CaptureSimulator::describe(s.expected)),
                                qPrintable(CaptureSimulator::describe(o.decoded)));
                }
            }
            // One line per sheet kind: the gated rates, then the ungated ones.
            std::printf("%-20s %-7s %s | %s\n", qPrintable(name),
                        qPrintable(SheetRenderer::sheetName(sheet)), qPrintable(tally.rates()),
                        qPrintable(tally.ungatedRates()));
        }
        // The condition's total over all sheet kinds, in the same layout.
        std::printf("%-20s %-7s %s | %s\n", qPrintable(name), "all", qPrintable(all.rates()),
                    qPrintable(all.ungatedRates()));
        // Per-drawing and per-variety lines are printed only for pencil conditions, and a drawing
        // with no pictures is left out.
        if (conditions.pencil) {
            const char* drawings[] = {"renderer", "printed"};
            for (int d = 0; d < 2; ++d)
                if (byDrawing[d].total > 0)
                    std::printf("%-20s %-7s %s | %s\n", qPrintable(name), drawings[d],
                                qPrintable(byDrawing[d].rates()),
                                qPrintable(byDrawing[d].ungatedRates()));
            for (int v = 0; v < kMarkVarieties; ++v) {
                const VarietyTally& t = varieties[static_cast<std::size_t>(v)];
                // Varieties with no questions under this condition are skipped.
                if (t.total == 0)
                    continue;
                // pct returns 0 for an empty denominator, so a variety with no accepted sheet
                // prints 0.00 % right and wrong.
                auto pct = [](int n, int of) { return of == 0 ? 0.0 : 100.0 * n / of; };
                std::printf("%-20s   %-15s questions %6d, on accepted sheets right %6.2f %% wrong "
                            "%5.2f %%, ungated wrong %5.2f %%\n",
                            qPrintable(name),
                            qPrintable(markVarietyName(static_cast<MarkVariety>(v))), t.total,
                            pct(t.right, t.accepted), pct(t.wrong, t.accepted),
                            pct(t.ungatedWrong, t.decoded));
            }
        }
        // Spreads are printed in key order, each sorted in place first.
        for (auto it = fills.begin(); it != fills.end(); ++it) {
            std::vector<double>& v = it.value();
            std::sort(v.begin(), v.end());
            // Quantile p takes the sorted value at index floor(p × n), capped at the last; with n
            // = 500, the 1 % point is index 5 and the 99.9 % point index 499, the maximum.
            auto q = [&](double p) {
                return v[std::min(v.size() - 1, static_cast<std::size_t>(p * v.size()))];
            };
            std::printf("%-20s   fill %-18s n %6zu  min %5.2f  0.1%% %5.2f  1%% %5.2f  5%% %5.2f  "
                        "50%% %5.2f  95%% %5.2f  99%% %5.2f  99.9%% %5.2f  max %5.2f\n",
                        qPrintable(name), qPrintable(it.key()), v.size(), v.front(), q(0.001),
                        q(0.01), q(0.05), q(0.5), q(0.95), q(0.99), q(0.999), v.back());
        }
        // Refusal counts are always collected but printed only with --reasons, in key order.
        if (reasons)
            for (auto it = refusals.cbegin(); it != refusals.cend(); ++it)
                std::printf("%-20s   refused: %-40s %d\n", qPrintable(name), qPrintable(it.key()),
                            it.value());
        // Output is flushed after each condition, so results show while later conditions run.
        std::fflush(stdout);
    }
    return 0;
}
