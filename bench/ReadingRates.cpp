// Recognition rates of the reader on simulated webcam pictures, per condition and sheet kind:
// how many pictures are recognised, read exactly, read with a double mark resolved to one of
// its letters, or misread. Seeded, so every run gives the same pictures.
//
//   reading-rates [--count N] [--seed S] [--plain-crop] [--conditions a,b,...] [--doubles SHARE]
//                 [--set rotation=10 --set bend=0 ...] [--dump DIR]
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
#include <cstdio>
#include <opencv2/core/utility.hpp>
#include <opencv2/imgcodecs.hpp>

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
    parser.addOption({QStringLiteral("conditions"), QStringLiteral("Comma-separated names."),
                      QStringLiteral("LIST"),
                      CaptureSimulator::conditionNames().join(QLatin1Char(','))});
    parser.addOption({QStringLiteral("doubles"), QStringLiteral("Share of double-marked answers."),
                      QStringLiteral("SHARE"), QStringLiteral("0.04")});
    parser.addOption({QStringLiteral("set"),
                      QStringLiteral("Override of every condition: rotation=, perspective=, bend=, "
                                     "blur=, noise=, light=, jpeg= (repeatable)."),
                      QStringLiteral("NAME=VALUE")});
    parser.addOption({QStringLiteral("dump"), QStringLiteral("Folder for misread pictures."),
                      QStringLiteral("DIR")});
    parser.process(app);
    cv::setNumThreads(1);

    const int count = parser.value(QStringLiteral("count")).toInt();
    const unsigned seed = parser.value(QStringLiteral("seed")).toUInt();
    const bool plain = parser.isSet(QStringLiteral("plain-crop"));
    const QString dump = parser.value(QStringLiteral("dump"));
    if (!dump.isEmpty())
        QDir().mkpath(dump);
    CaptureSimulator::Filling filling;
    filling.doubleShare = parser.value(QStringLiteral("doubles")).toDouble();
    using Sheet = SheetRenderer::Sheet;
    const Sheet sheets[] = {Sheet::Ktt25, Sheet::Ktt100, Sheet::YksPart1, Sheet::YksPart2,
                            Sheet::Ygs};

    std::printf("%-13s %-7s %s\n", "condition", "sheet", "rates");
    for (const QString& name :
         parser.value(QStringLiteral("conditions")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        CaptureSimulator::Conditions conditions = CaptureSimulator::conditions(name);
        for (const QString& setting : parser.values(QStringLiteral("set"))) {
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
        ReadingTally all;
        for (Sheet sheet : sheets) {
            CaptureSimulator simulator(seed + CaptureSimulator::seedOf(name) +
                                       static_cast<unsigned>(sheet) * 7919);
            ReadingTally tally;
            for (int i = 0; i < count; ++i) {
                CaptureSimulator::Sample s = simulator.fill(sheet, filling);
                simulator.capture(s, conditions);
                const ReadingOutcome o = ReadingOutcome::read(s.frame, sheet, s.content, plain);
                tally.add(o);
                all.add(o);
                if (o.verdict == ReadingOutcome::Verdict::Misread && !dump.isEmpty()) {
                    const QString base = QStringLiteral("%1/%2-%3-%4")
                                             .arg(dump, name, SheetRenderer::sheetName(sheet))
                                             .arg(i);
                    cv::imwrite((base + QStringLiteral(".png")).toStdString(), s.frame);
                    NormaliserOptions options;
                    options.family = ReadingOutcome::familyOf(sheet);
                    options.plainCrop = plain;
                    NormalisedSheet n = SheetNormaliser(options).normalise(s.frame);
                    if (n.status == NormalisedSheet::Status::Sheet) {
                        SheetDecoder::decode(n, ReadSettings{});
                        cv::imwrite((base + QStringLiteral("-view.png")).toStdString(), n.view);
                    }
                    std::printf("  misread %s\n    expected %s\n    read     %s\n",
                                qPrintable(base),
                                qPrintable(CaptureSimulator::describe(s.expected)),
                                qPrintable(CaptureSimulator::describe(o.decoded)));
                }
            }
            std::printf("%-13s %-7s %s\n", qPrintable(name),
                        qPrintable(SheetRenderer::sheetName(sheet)), qPrintable(tally.rates()));
        }
        std::printf("%-13s %-7s %s\n", qPrintable(name), "all", qPrintable(all.rates()));
        std::fflush(stdout);
    }
    return 0;
}
