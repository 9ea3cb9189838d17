#include "SheetDecoder.h"

#include "MarkLevels.h"
#include "MarkReader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <opencv2/imgproc.hpp>

namespace {

struct Sample {
    int x;
    int y;
    int pitch; // distance to the neighbouring bubbles of its field
    int group; // the row or column (one character) the square belongs to
};

int smallestStep(const std::vector<int>& v) {
    int step = 0;
    for (std::size_t i = 1; i < v.size(); ++i) {
        const int d = std::abs(v[i] - v[i - 1]);
        if (d > 0 && (step == 0 || d < step))
            step = d;
    }
    return step;
}

// How far the mark around (x, y) sits from it: the centroid of the pixels with red below 128
// within a third of a pitch, followed a few times (a mark half outside the first window pulls the
// window onto itself). -1 when there are too few dark pixels.
double markOffset(const cv::Mat& work, const Sample& s) {
    const int h = std::max(4, static_cast<int>(std::lround(0.35 * s.pitch)));
    const int channels = work.channels();
    const int red = channels >= 3 ? 2 : 0;
    double cx = s.x;
    double cy = s.y;
    for (int pass = 0; pass < 3; ++pass) {
        const int x0 = static_cast<int>(std::lround(cx));
        const int y0 = static_cast<int>(std::lround(cy));
        double sx = 0, sy = 0;
        int n = 0;
        for (int y = std::max(0, y0 - h); y <= std::min(work.rows - 1, y0 + h); ++y) {
            const uchar* row = work.ptr<uchar>(y);
            for (int x = std::max(0, x0 - h); x <= std::min(work.cols - 1, x0 + h); ++x) {
                if (row[x * channels + red] < 128) {
                    sx += x;
                    sy += y;
                    ++n;
                }
            }
        }
        if (n < 9)
            return pass == 0 ? -1 : std::hypot(cx - s.x, cy - s.y);
        cx = sx / n;
        cy = sy / n;
    }
    return std::hypot(cx - s.x, cy - s.y);
}

// One question (a row or column of a field) as sampled.
struct Question {
    std::size_t first = 0; // index of its first bubble in the sheet's bubble list
    int length = 0;
    QString alphabet;
    bool identity = false; // student number or booklet
};

} // namespace

DecodedSheet SheetDecoder::decode(NormalisedSheet& sheet, const ReadSettings& settings,
                                  const GateOptions& gate) {
    return decode(sheet.kind.value_or(SheetKind::Ktt25), sheet.work, &sheet.view, settings, gate,
                  &sheet.natural);
}

QString SheetDecoder::placeName(SheetKind kind, const QString& field, int item) {
    if (field == QLatin1String("number"))
        return QStringLiteral("digit %1").arg(item + 1);
    if (field == QLatin1String("booklet"))
        return QStringLiteral("booklet");
    if (field == QLatin1String("mark"))
        return QStringLiteral("sheet-type mark");
    if (kind == SheetKind::Ktt25 || kind == SheetKind::Ktt100) {
        const int block = field.startsWith(QLatin1String("answers")) ? field.mid(7).toInt() : 1;
        return QStringLiteral("question %1").arg(25 * (block - 1) + item + 1);
    }
    return QStringLiteral("%1 question %2").arg(field).arg(item + 1);
}

namespace {

// Pixel positions of one axis of a field: the table's percentages placed by the fitted axis
// (or as they are when the field has none), rounded halves to even, plus the operator's shift.
std::vector<int> fittedPixels(int extent, const std::vector<double>& percents,
                              const GridFitter::Axis* axis, int shift) {
    std::vector<int> out;
    out.reserve(percents.size());
    for (double p : percents) {
        if (!axis) {
            out.push_back(SheetLayout::toPixel(extent, p, shift));
            continue;
        }
        const double v = axis->map(static_cast<double>(extent) * p / 100.0);
        out.push_back(static_cast<int>(std::nearbyint(v)) + shift);
    }
    return out;
}

// True when no answer bubble of `q` reaches `from`: the question holds no mark.
bool questionHoldsNoMark(const std::vector<DecodedSheet::Bubble>& bubbles, const Question& q,
                         double from) {
    for (int k = 0; k < q.length; ++k)
        if (q.alphabet.at(k) != QLatin1Char(' ') &&
            bubbles[q.first + static_cast<std::size_t>(k)].fill >= from)
            return false;
    return true;
}

// The median of a question's `values` (one per bubble) over its answer bubbles other than its
// `k`-th: the row's own level of a measure, free of the bubble being judged.
double rowOthers(const std::vector<double>& values, const QString& alphabet, int k) {
    std::vector<double> others;
    for (int j = 0; j < static_cast<int>(values.size()) && j < alphabet.size(); ++j)
        if (j != k && alphabet.at(j) != QLatin1Char(' '))
            others.push_back(values[static_cast<std::size_t>(j)]);
    if (others.empty())
        return 0.0;
    std::sort(others.begin(), others.end());
    const std::size_t n = others.size();
    return n % 2 ? others[n / 2] : (others[n / 2 - 1] + others[n / 2]) / 2;
}

// A mark over part of a bubble's ring, judged from the pixels as dark as a mark over the
// ring's disc (see SheetDecoder::decode).
struct HastyMark {
    bool own = false;    // the mark is this bubble's alone
    double darkness = 0; // mean darkness of its pixels as dark as a mark's core
    // Share of the ring's disc as dark as a mark's core beyond the question's other rings.
    double core = 0;
};

// True when a printed line (the frame, a rule between blocks) crosses the edge of the ring's
// disc around `s`: mark-dark pixels at the same height (or column) on both sides of the bubble,
// out in the gaps towards its neighbours. A hand's mark ends within a bubble's width of the
// ring; a line runs on. Only the disc's outer band is looked at, where the ring itself is
// narrow, so that a thick printed ring and its neighbours' never read as a line.
bool crossedByPrintedLine(const MarkReader& reader, const Sample& s, double bubble, double reach,
                          double coreThreshold) {
    const double side = std::max(0.5 * s.pitch, reach + 1.0);
    const cv::Point2d directions[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const cv::Point2d& u : directions) {
        const cv::Point2d across(u.y, u.x);
        for (double t = std::ceil(0.25 * bubble); t <= reach + 1.0; t += 1.0) {
            const cv::Point2d c = cv::Point2d(s.x, s.y) + u * t;
            const cv::Point2d a = c + across * side;
            const cv::Point2d b = c - across * side;
            if (reader.darkShare(a.x, a.y, 1.0, coreThreshold) >= 0.5 &&
                reader.darkShare(b.x, b.y, 1.0, coreThreshold) >= 0.5)
                return true;
        }
    }
    return false;
}

HastyMark hastyMark(const MarkReader& reader, const std::vector<Sample>& samples,
                    const std::vector<DecodedSheet::Bubble>& bubbles,
                    const std::vector<double>& ownFill, std::size_t i, const Question& q,
                    const SheetDecoder::GateOptions& gate, double bubble, double coreThreshold) {
    HastyMark out;
    const Sample& s = samples[i];
    const double reach = gate.reachShare * bubble;
    // Graphite: pixels as dark as a mark's core over the ring's disc beyond what the question's
    // other rings show there (their print), by more than a dot.
    std::vector<double> core(static_cast<std::size_t>(q.length), 0.0);
    for (int k = 0; k < q.length; ++k) {
        const std::size_t j = q.first + static_cast<std::size_t>(k);
        double mean = 0;
        core[static_cast<std::size_t>(k)] =
            reader.darkShare(samples[j].x, samples[j].y, reach, coreThreshold, &mean);
        if (j == i)
            out.darkness = mean;
    }
    const int own = static_cast<int>(i - q.first);
    out.core = core[static_cast<std::size_t>(own)] - rowOthers(core, q.alphabet, own);
    if (out.core < gate.rowTouch)
        return out;
    // That graphite is a mark's, not the print of a line the ring lies against (the frame, a
    // photocopy moving the print towards it).
    if (crossedByPrintedLine(reader, s, bubble, reach, coreThreshold))
        return out;
    // The rest of its question clean: one mark, not a double mark with one of them hasty.
    for (int k = 0; k < q.length; ++k) {
        const std::size_t j = q.first + static_cast<std::size_t>(k);
        if (j != i && q.alphabet.at(k) != QLatin1Char(' ') &&
            (ownFill[j] >= gate.partialFrom || bubbles[j].touch >= gate.touchSpeck))
            return out;
    }
    // Around it, no other ring touched by mark-dark pixels on the side facing this bubble
    // (the mark reaching two bubbles), and no ink in the gap towards a filled neighbour (a mark
    // running from it into this ring).
    for (std::size_t j = 0; j < samples.size(); ++j) {
        if (j == i)
            continue;
        const cv::Point2d towards(samples[j].x - s.x, samples[j].y - s.y);
        const double d = std::hypot(towards.x, towards.y);
        if (d > 1.5 * s.pitch || d < 1)
            continue;
        if (ownFill[j] >= gate.uncertainFrom) {
            if (d > 1.3 * s.pitch)
                continue;
            const cv::Point2d gap = cv::Point2d(s.x, s.y) + towards * 0.5;
            if (reader.darkShare(gap.x, gap.y, std::max(1.0, 0.1 * bubble), coreThreshold) >= 0.5)
                return out;
        } else if (bubbles[j].touch >= gate.touchSpeck) {
            const MarkReader::DarkSpot other =
                reader.darkSpot(samples[j].x, samples[j].y, reach, coreThreshold);
            if (other.offset.dot(towards) >= 0)
                return out;
        }
    }
    out.own = true;
    return out;
}

// True when a bubble of `q` other than the `skip`-th of the sheet holds a solid mark: its
// inside covered and read filled well above the uncertain band.
bool holdsSolidMark(const std::vector<DecodedSheet::Bubble>& bubbles,
                    const std::vector<double>& ownFill, const Question& q, std::size_t skip,
                    const SheetDecoder::GateOptions& gate) {
    for (int k = 0; k < q.length; ++k) {
        const std::size_t j = q.first + static_cast<std::size_t>(k);
        if (j != skip && q.alphabet.at(k) != QLatin1Char(' ') &&
            bubbles[j].cover >= gate.coverFull &&
            ownFill[j] >= gate.uncertainTo + gate.identityMargin + gate.edgeReach)
            return true;
    }
    return false;
}
} // namespace

DecodedSheet SheetDecoder::decode(SheetKind kind, const cv::Mat& work, cv::Mat* view,
                                  const ReadSettings& settings, const GateOptions& gate,
                                  const cv::Mat* natural) {
    DecodedSheet out;
    out.kind = kind;
    const SheetLayout& layout = SheetLayout::forKind(kind);
    MarkReader reader(work, view, natural);

    // The solid marks on the sheet, and every field's grid fitted to them.
    const double bubble = layout.bubbleShareOfWidth() * work.cols;
    std::vector<GridFitter::SolidMark> solidMarks;
    if (!work.empty()) {
        cv::Mat gray;
        if (natural && !natural->empty() && natural->size() == work.size())
            gray = *natural;
        else
            cv::extractChannel(work, gray, work.channels() >= 3 ? 2 : 0);
        solidMarks = GridFitter::solidMarks(gray, bubble);
    }
    if (gate.fitGrid)
        out.grid = GridFitter::fit(layout, work.size(), solidMarks, gate.fit);
    std::vector<cv::Point2d> marks;
    for (const GridFitter::SolidMark& m : solidMarks)
        marks.push_back(m.centre);

    std::vector<Sample> samples; // in sampling order, one per bubble of out.bubbles
    std::vector<Question> questions;
    std::vector<double> sheetDarkness; // the bubbles the sheet's levels are learnt from
    int group = 0;
    for (const LayoutField& f : layout.fields()) {
        const auto fitted = out.grid.fields.find(f.name);
        const bool placed = gate.fitGrid && fitted != out.grid.fields.end();
        const std::vector<int> xs =
            fittedPixels(work.cols, f.xs, placed ? &fitted->second.x : nullptr, settings.dx);
        const std::vector<int> ys =
            fittedPixels(work.rows, f.ys, placed ? &fitted->second.y : nullptr, settings.dy);
        int pitch = smallestStep(xs);
        const int stepY = smallestStep(ys);
        if (pitch == 0 || (stepY > 0 && stepY < pitch))
            pitch = stepY;
        if (pitch == 0)
            pitch = 12;
        const int len = static_cast<int>(f.alphabet.size());
        auto at = [](const std::vector<int>& v, int i) {
            return i < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(i)] : -1000;
        };
        const bool identity =
            f.name == QLatin1String("number") || f.name == QLatin1String("booklet");
        for (int item = 0; item < f.count; ++item, ++group) {
            questions.push_back({out.bubbles.size(), len, f.alphabet, identity});
            for (int k = 0; k < len; ++k) {
                const Sample s = f.direction == ReadDirection::Rows
                                     ? Sample{at(xs, k), at(ys, item), pitch, group}
                                     : Sample{at(xs, item), at(ys, k), pitch, group};
                samples.push_back(s);
                DecodedSheet::Bubble b;
                b.field = f.name;
                b.item = item;
                b.choice = k;
                out.bubbles.push_back(b);
            }
        }
    }

    // Each solid mark belongs to the bubble nearest to it, when its middle lies within that
    // bubble's ring: a hurried mark half outside its ring is measured where it is, not only
    // where the bubble's middle is. A blob beyond the ring is not that bubble's (a question
    // number beside the first bubble, thickened by a photocopy into a blob).
    std::vector<int> markOf(out.bubbles.size(), -1);
    int loose = 0;      // solid marks within the fields that belong to no bubble
    int looseNear = -1; // the bubble nearest to the first of them
    for (std::size_t m = 0; m < marks.size(); ++m) {
        double nearest = 1e18;
        int near = -1;
        int around = 0; // bubbles within a pitch of it
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const double dx = marks[m].x - samples[i].x;
            const double dy = marks[m].y - samples[i].y;
            const double reach = 1.2 * samples[i].pitch;
            if (std::abs(dx) >= reach || std::abs(dy) >= reach)
                continue;
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d < 0.8 * samples[i].pitch)
                ++around;
            if (d < nearest && d < reach) {
                nearest = d;
                near = static_cast<int>(i);
            }
        }
        if (near < 0)
            continue;
        if (nearest >= 0.55 * bubble) {
            // On no bubble but between two of them, inside a field (a mark's size; bits of
            // thick print and toner are smaller, and labels lie beside the field).
            if (solidMarks[m].size < 0.5 || around < 2)
                continue;
            if (loose++ == 0)
                looseNear = near;
            continue;
        }
        markOf[static_cast<std::size_t>(near)] = static_cast<int>(m);
    }

    for (std::size_t i = 0; i < out.bubbles.size(); ++i) {
        DecodedSheet::Bubble& b = out.bubbles[i];
        const Sample& s = samples[i];
        // The inside of a bubble, clear of its printed outline (the bubbles are about 0.84 of
        // their pitch across), looked for a little around the sampling point: a pencil mark
        // seldom sits on the bubble's centre, and the grid itself may be a pixel off.
        const double radius = std::max(1.5, 0.26 * s.pitch);
        const int search = std::max(1, static_cast<int>(std::lround(0.1 * s.pitch)));
        b.count = reader.darkCount(s.x, s.y);
        b.darkness = reader.darkestNearby(s.x, s.y, radius, search);
        if (markOf[i] >= 0) {
            const cv::Point2d& m = marks[static_cast<std::size_t>(markOf[i])];
            b.darkness =
                std::max(b.darkness, reader.darkness(static_cast<int>(std::lround(m.x)),
                                                     static_cast<int>(std::lround(m.y)), radius));
        }
        const LayoutField& f = layout.field(b.field);
        if (f.name != QLatin1String("mark") && f.alphabet.at(b.choice) != QLatin1Char(' '))
            sheetDarkness.push_back(b.darkness);
    }

    MarkLevels::Options levelOptions;
    levelOptions.countFrom = gate.countFrom;
    levelOptions.countTo = gate.countTo;
    const MarkLevels levels = MarkLevels::learn(sheetDarkness, levelOptions);
    out.emptyLevel = levels.empty();
    out.filledLevel = levels.filled();
    // A bubble is filled when its middle is as dark as the sheet's marks, or when a mark
    // covers a clear share of its inside wherever in the ring it lies (marks made in haste,
    // half outside the ring or smaller than the bubble). A pixel is a mark's when it is darker than
    // halfway to the sheet's marks, so that an erasure's grey smudge is not. Over the ring, the
    // printed ring itself (thickened by a photocopy, darkened in a dim corner) is what every bubble
    // of the sheet shows: only what lies beyond the sheet's usual amount is a mark's.
    const double markThreshold = (levels.empty() + levels.filled()) / 2;
    std::vector<double> around(out.bubbles.size());
    std::vector<double> markDarkness(out.bubbles.size()); // of the mark's pixels inside
    std::vector<double> ownFill(out.bubbles.size());      // by the inside alone, without touch
    for (std::size_t i = 0; i < out.bubbles.size(); ++i) {
        DecodedSheet::Bubble& b = out.bubbles[i];
        b.cover = reader.darkShare(samples[i].x, samples[i].y, gate.insideShare * bubble,
                                   markThreshold, &markDarkness[i]);
        around[i] =
            reader.darkShare(samples[i].x, samples[i].y, gate.reachShare * bubble, markThreshold);
    }
    std::vector<double> usual = around;
    std::nth_element(usual.begin(), usual.begin() + static_cast<std::ptrdiff_t>(usual.size() / 2),
                     usual.end());
    const double usualAround = usual.empty() ? 0.0 : usual[usual.size() / 2];
    for (std::size_t i = 0; i < out.bubbles.size(); ++i) {
        DecodedSheet::Bubble& b = out.bubbles[i];
        b.touch = std::max(0.0, around[i] - usualAround);
        // Mark-dark pixels over the ring beyond a dot that neither darken the bubble's middle
        // nor cover its inside: a mark made in haste mostly outside the ring, or graphite
        // smudged over the ring by a rubber. Which one only the eye can tell: the bubble is
        // uncertain, never read either way.
        const double touchFill =
            b.touch >= gate.touchSpeck ? (gate.uncertainFrom + gate.uncertainTo) / 2 : 0.0;
        // The covered share counts as far as the mark's own darkness goes: a light mark
        // over the whole inside is as light as it is, whatever its size.
        const double coverFill =
            std::min(1.0, b.cover / gate.coverFull) * levels.fill(markDarkness[i]);
        ownFill[i] = std::max(levels.fill(b.darkness), coverFill);
        b.fill = std::max(ownFill[i], touchFill);
        b.calibrated = levels.countAt(b.fill);
    }

    // Darkness of a mark's core: three quarters of the way from the sheet's empty bubbles to
    // its filled ones. Graphite pressed into the paper reaches it, blurred by a pixel or not;
    // what a rubber leaves, a photocopy's grey cast and a printed ring's blur do not.
    const double coreThreshold = levels.empty() + gate.rowCore * (levels.filled() - levels.empty());

    // A mark made in haste half outside its ring, or over part of it, darkens the ring's disc
    // but not the bubble's middle. The teacher reads it as that bubble's when it is graphite
    // (as dark as a mark's core), when it is the only mark of its question and when it reaches
    // no other bubble; otherwise it stays uncertain.
    for (std::size_t i = 0; i < out.bubbles.size(); ++i) {
        DecodedSheet::Bubble& b = out.bubbles[i];
        const Question& q = questions[static_cast<std::size_t>(samples[i].group)];
        const double margin = q.identity ? gate.identityMargin : 0.0;
        if (b.touch < gate.touchSpeck || ownFill[i] >= gate.uncertainTo + margin ||
            layout.field(b.field).alphabet.at(b.choice) == QLatin1Char(' '))
            continue;
        const HastyMark hasty =
            hastyMark(reader, samples, out.bubbles, ownFill, i, q, gate, bubble, coreThreshold);
        if (hasty.core < gate.rowTouch && b.cover < gate.partialFrom &&
            ownFill[i] < gate.uncertainFrom - margin &&
            holdsSolidMark(out.bubbles, ownFill, q, i, gate)) {
            // No graphite over the ring, only grey beside the question's solid answer: what a
            // rubber leaves of a changed answer.
            b.fill = ownFill[i];
            b.calibrated = levels.countAt(b.fill);
            continue;
        }
        if (!hasty.own || levels.fill(hasty.darkness) < gate.rowCore)
            continue;
        b.fill = std::max(b.fill, levels.fill(hasty.darkness));
        b.calibrated = levels.countAt(b.fill);
    }
    std::vector<double> rowCore, rowInside;

    // The first place each rule tripped, for the refusal's text.
    QString firstUncertain, firstNearDouble, firstUnread;
    auto place = [&](const Question& q) {
        const DecodedSheet::Bubble& b = out.bubbles[q.first];
        return placeName(kind, b.field, b.item);
    };

    // The choice rule on the calibrated counts, one character per question.
    QHash<QString, QString> text;
    std::vector<int> calibrated;
    int partial = 0;
    int inked = 0;
    for (const Question& q : questions) {
        calibrated.assign(static_cast<std::size_t>(q.length), 0);
        bool uncertain = false;
        double first = -1e9, second = -1e9; // the two largest fills of the question
        const double margin = q.identity ? gate.identityMargin : 0.0;
        // In a question that holds no mark, each bubble against the row's others: the share
        // of its ring's disc dark as a mark's core, and its inside's darkness.
        const bool markless = questionHoldsNoMark(out.bubbles, q, gate.uncertainFrom - margin);
        if (markless) {
            rowCore.assign(static_cast<std::size_t>(q.length), 0.0);
            rowInside.assign(static_cast<std::size_t>(q.length), 0.0);
            for (int k = 0; k < q.length; ++k) {
                const std::size_t i = q.first + static_cast<std::size_t>(k);
                rowCore[static_cast<std::size_t>(k)] = reader.darkShare(
                    samples[i].x, samples[i].y, gate.reachShare * bubble, coreThreshold);
                rowInside[static_cast<std::size_t>(k)] = levels.fill(out.bubbles[i].darkness);
            }
        }
        for (int k = 0; k < q.length; ++k) {
            const std::size_t i = q.first + static_cast<std::size_t>(k);
            const DecodedSheet::Bubble& b = out.bubbles[i];
            calibrated[static_cast<std::size_t>(k)] = b.calibrated;
            if (q.alphabet.at(k) == QLatin1Char(' '))
                continue;
            const std::size_t kk = static_cast<std::size_t>(k);
            if (markless && rowCore[kk] - rowOthers(rowCore, q.alphabet, k) >= gate.rowTouch &&
                rowInside[kk] - rowOthers(rowInside, q.alphabet, k) >= gate.rowRise)
                uncertain = true;
            // Read filled only just above the band, by a darkness that the cover does not bear
            // out, with more mark-dark share over the ring's disc than over the inside (whose
            // area is a third of the disc's): grey spread wider than the bubble.
            if (b.fill >= gate.uncertainTo + margin &&
                b.fill < gate.uncertainTo + margin + gate.edgeReach && b.cover < gate.coverFull &&
                b.touch > b.cover)
                uncertain = true;
            if (b.fill >= gate.uncertainFrom - margin && b.fill < gate.uncertainTo + margin) {
                uncertain = true;
            }
            if (b.fill >= gate.partialFrom) {
                ++inked;
                if (b.fill < gate.partialTo)
                    ++partial;
            }
            if (b.fill > first) {
                second = first;
                first = b.fill;
            } else if (b.fill > second) {
                second = b.fill;
            }
            // A solid mark on a bubble that the sheet's own levels call empty: the sheet holds
            // a mark the reading missed (a booklet bubble in the dim corner of a hard-lit
            // sheet). The operator's minimum may still leave a light mark unread on purpose.
            if (markOf[q.first + static_cast<std::size_t>(k)] >= 0 &&
                b.fill < gate.uncertainFrom - margin) {
                ++out.unreadMarks;
                if (firstUnread.isEmpty())
                    firstUnread = place(q);
            }
        }
        const QString& name = out.bubbles[q.first].field;
        const QChar c =
            MarkReader::choose(calibrated, q.alphabet, settings.minimum, settings.difference);
        text[name].append(c);
        // Two marks, but the choice rule named the darker one: at webcam resolution a second
        // mark a little smaller or lighter than the first is still a mark, not an erasure.
        if (c != QLatin1Char('*') && second >= gate.uncertainFrom - margin) {
            ++out.nearDoubles;
            if (firstNearDouble.isEmpty())
                firstNearDouble = place(q);
        } else if (uncertain) {
            ++out.uncertainQuestions;
            if (firstUncertain.isEmpty())
                firstUncertain = place(q);
        }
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

    out.ambiguousShare = out.bubbles.empty() ? 0.0
                                             : static_cast<double>(partial) /
                                                   static_cast<double>(out.bubbles.size());

    // A grid that has drifted off the bubbles (a bent sheet, a wrong frame edge) still gives
    // full counts where it overlaps big marks; the marks' own centres give it away.
    // Rows with two or more filled squares are left out: touching double marks pull each
    // other's centres together.
    // Rows read "*" still count: there the solid marks' own centres (two marks that touch
    // merge into one blob and are no solid mark) show a grid lying across two rows, whose
    // every row holds two half-covered marks.
    int filled = 0;
    if (gate.enabled) {
        std::vector<int> filledInGroup(static_cast<std::size_t>(group), 0);
        for (std::size_t i = 0; i < out.bubbles.size(); ++i)
            if (out.bubbles[i].calibrated > settings.minimum)
                ++filledInGroup[static_cast<std::size_t>(samples[i].group)];
        for (std::size_t i = 0; i < out.bubbles.size(); ++i) {
            if (out.bubbles[i].calibrated <= settings.minimum)
                continue;
            ++filled;
            const double limit =
                std::max(gate.maxMarkOffset * samples[i].pitch, gate.minMarkOffsetPixels);
            if (filledInGroup[static_cast<std::size_t>(samples[i].group)] > 1) {
                double nearest = 1e18;
                for (const GridFitter::SolidMark& m : solidMarks)
                    if (m.firm)
                        nearest = std::min(nearest, std::hypot(m.centre.x - samples[i].x,
                                                               m.centre.y - samples[i].y));
                if (nearest > limit && nearest < samples[i].pitch)
                    ++out.displacedMarks;
                continue;
            }
            if (markOffset(work, samples[i]) > limit)
                ++out.displacedMarks;
        }
    }
    const double ofInked = inked > 0 ? static_cast<double>(partial) / inked : 0.0;
    const bool displaced = out.displacedMarks > std::max(2, filled / 25);
    const bool covered = out.ambiguousShare > gate.maxAmbiguousShare ||
                         (partial >= 4 && ofInked > gate.maxAmbiguousOfInked);
    if (!gate.enabled)
        out.refusal.clear();
    else if (gate.fitGrid && !out.grid.fits)
        out.refusal =
            QStringLiteral("not this sheet: the grid of %1 lies off the table").arg(out.grid.field);
    else if (out.nearDoubles > 0)
        out.refusal = QStringLiteral("two marks read as one letter at %1").arg(firstNearDouble);
    else if (out.uncertainQuestions > gate.maxUncertainQuestions)
        out.refusal = QStringLiteral("uncertain bubble at %1").arg(firstUncertain);
    else if (out.unreadMarks > 0)
        out.refusal = QStringLiteral("a mark read as empty at %1").arg(firstUnread);
    else if (loose > 0) {
        const DecodedSheet::Bubble& b = out.bubbles[static_cast<std::size_t>(looseNear)];
        out.refusal =
            QStringLiteral("a mark between bubbles at %1").arg(placeName(kind, b.field, b.item));
    } else if (displaced)
        out.refusal = QStringLiteral("%1 marks off their bubbles").arg(out.displacedMarks);
    else if (covered)
        out.refusal = QStringLiteral("partly covered bubbles (%1 %)")
                          .arg(100.0 * out.ambiguousShare, 0, 'f', 1);
    out.confident = out.refusal.isEmpty();
    return out;
}
