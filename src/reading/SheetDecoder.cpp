#include "SheetDecoder.h"

#include "MarkReader.h"

DecodedSheet SheetDecoder::decode(NormalisedSheet& sheet, const ReadSettings& settings,
                                  const GateOptions& gate) {
    return decode(sheet.kind.value_or(SheetKind::Ktt25), sheet.work, &sheet.view, settings, gate);
}

DecodedSheet SheetDecoder::decode(SheetKind kind, const cv::Mat& work, cv::Mat* view,
                                  const ReadSettings& settings, const GateOptions& gate) {
    DecodedSheet out;
    out.kind = kind;
    const SheetLayout& layout = SheetLayout::forKind(kind);
    MarkReader reader(work, view);
    if (gate.enabled)
        reader.watchNearDoubles(gate.clearFilled, gate.nearDoubleMargin);
    QHash<QString, QString> text;
    for (const LayoutField& f : layout.fields()) {
        const std::vector<int> xs = SheetLayout::toPixels(work.cols, f.xs, settings.dx);
        const std::vector<int> ys = SheetLayout::toPixels(work.rows, f.ys, settings.dy);
        text.insert(f.name, f.direction == ReadDirection::Rows
                                ? reader.readRows(xs, ys, f.alphabet, settings.minimum,
                                                  settings.difference, f.count)
                                : reader.readColumns(xs, ys, f.alphabet, settings.minimum,
                                                     settings.difference, f.count));
    }
    out.numberDigits = text.value(QStringLiteral("number"));
    out.number = QString::number(MarkReader::studentNumber(out.numberDigits));
    out.booklet = text.value(QStringLiteral("booklet")).trimmed();
    out.mark = text.value(QStringLiteral("mark")).trimmed();
    const QStringList answerFields = layout.answerFieldNames();
    if (layout.family() == ExamFamily::Ktt) {
        QString all;
        for (const QString& name : answerFields)
            all += text.value(name);
        out.answers = QStringList{all};
    } else {
        for (const QString& name : answerFields)
            out.answers.append(text.value(name));
    }

    // A grid that sits where the bubbles are gives counts near 0 or near 81; a grid that is
    // off by part of a bubble gives many counts in between.
    const std::vector<int>& counts = reader.counts();
    int ambiguous = 0;
    int inked = 0;
    for (int c : counts) {
        if (c > gate.clearEmpty)
            ++inked;
        if (c > gate.clearEmpty && c < gate.clearFilled)
            ++ambiguous;
    }
    out.ambiguousShare =
        counts.empty() ? 0.0 : static_cast<double>(ambiguous) / static_cast<double>(counts.size());
    const double ofInked = inked > 0 ? static_cast<double>(ambiguous) / inked : 0.0;
    out.nearDoubles = reader.nearDoubles();
    out.confident = !gate.enabled || (out.ambiguousShare <= gate.maxAmbiguousShare &&
                                      !(ambiguous >= 4 && ofInked > gate.maxAmbiguousOfInked) &&
                                      out.nearDoubles == 0);
    return out;
}
