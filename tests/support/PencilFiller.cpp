/*
 * Draws pencil marks for a sheet from one seeded mt19937. fill walks every item of every layout
 * field and compares one uniform draw against the option shares to choose a blank, an erased, a
 * double or a single answer. fillMark gives each mark its size, ovality, angle, offset and
 * coverage. On about half of the sheets, when hurriedShare is above zero, fill first records every
 * bubble centre so that hurry can push marks aside without touching another ring. Every random
 * value comes from m_rng in a fixed order, so adding or moving a draw changes every later mark of
 * the same seed.
 */
#include "PencilFiller.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Returns the indexes of the alphabet's non-space characters, e.g. "A B" gives {0, 2}, so spacer
// positions are never marked.
std::vector<int> markableChoices(const LayoutField& field) {
    std::vector<int> out;
    for (int k = 0; k < field.alphabet.size(); ++k)
        if (field.alphabet.at(k) != QLatin1Char(' '))
            out.push_back(k);
    return out;
}

} // namespace

PencilFiller::PencilFiller(std::uint32_t seed, Options options) : m_rng(seed), m_options(options) {}

PencilMark PencilFiller::fillMark(const QString& field, int item, int choice, int grey,
                                  bool number) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    PencilMark m;
    m.kind = PencilMark::Kind::Fill;
    m.field = field;
    m.item = item;
    m.choice = choice;
    m.grey = grey;
    const double r = unit(m_rng);
    // With the default shares, r < 0.15 gives a small mark of 0.80 to 0.88. r < 0.27 gives an
    // over-filled mark of 1.00 to 1.05 with an overshoot of 0.05 to 0.17. Anything else falls
    // between 0.88 and 1.05.
    if (r < m_options.smallShare) {
        m.size = 0.8 + 0.08 * unit(m_rng);
    } else if (r < m_options.smallShare + m_options.overFilledShare) {
        m.size = 1.0 + 0.05 * unit(m_rng);
        m.overshoot = 0.05 + 0.12 * unit(m_rng);
    } else {
        m.size = 0.88 + 0.17 * unit(m_rng);
    }
    // Most marks are round-ish; some are clearly oval, at any angle.
    // Both axes stay within 80 to 105 % of the bubble.
    const double flattest = std::max(0.75, 0.8 / m.size);
    // Three in ten marks take the flattest tenth of the allowed range. The rest are spread evenly
    // over it.
    m.aspect = flattest >= 1.0     ? 1.0
               : unit(m_rng) < 0.3 ? flattest + 0.1 * (1 - flattest) * unit(m_rng)
                                   : flattest + (1 - flattest) * unit(m_rng);
    m.angle = 180 * unit(m_rng);
    // Off centre by up to 15 % of the bubble, in any direction (numbers a little more careful).
    const double off = (number ? 0.1 : 0.15) * std::sqrt(unit(m_rng));
    const double dir = 2 * std::numbers::pi * unit(m_rng);
    m.dx = off * std::cos(dir);
    m.dy = off * std::sin(dir);
    m.coverage = 0.82 + 0.18 * unit(m_rng);
    // Each mark gets a seed of its own, taken from the same generator so it repeats with the
    // sheet's seed.
    m.seed = static_cast<unsigned>(m_rng());
    return m;
}

void PencilFiller::hurry(PencilMark& m, const SheetRenderer& renderer) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    m.hurried = true;
    // A hurried mark never overshoots, so varietyOf labels it Hurried before checking anything
    // else.
    m.overshoot = 0;
    m.aspect = 0.85 + 0.15 * unit(m_rng);
    // Half of them a full mark pushed aside, half a smaller one that covers the bubble in part.
    m.size = unit(m_rng) < 0.5 ? 0.9 + 0.1 * unit(m_rng) : 0.6 + 0.2 * unit(m_rng);
    const double d = renderer.bubbleDiameter();
    // at throws for a bubble that was not recorded. m_centres is only filled on hurried sheets,
    // which are the only ones that call this.
    const QPointF own = m_centres.at({m.field, m.item, m.choice});
    const double dir = 2 * std::numbers::pi * unit(m_rng);
    // The furthest offset (at most half a bubble) that keeps the mark out of every other ring.
    double reach = 0;
    // Steps from half a bubble down by 0.02 until the moved mark, with radius size·d/2 and a
    // 0.06·d gap, clears every other ring of radius d/2. A neighbour 1.2·d away in that direction
    // with size 0.9 needs 1.01·d, so reach ends near 0.18. If no step is clear, reach stays 0 and
    // the mark stays centred.
    for (double off = 0.5; off > 0; off -= 0.02) {
        const QPointF c = own + QPointF(std::cos(dir), std::sin(dir)) * off * d;
        bool clear = true;
        for (const auto& [key, centre] : m_centres) {
            if (centre == own)
                continue;
            const QPointF v = centre - c;
            if (std::hypot(v.x(), v.y()) < d / 2 + m.size * d / 2 + 0.06 * d) {
                clear = false;
                break;
            }
        }
        if (clear) {
            reach = off;
            break;
        }
    }
    // The final offset is 60 to 100 % of the reach, in bubble diameters like fillMark's offsets.
    const double off = reach * (0.6 + 0.4 * unit(m_rng));
    m.dx = off * std::cos(dir);
    m.dy = off * std::sin(dir);
}

PencilFiller::Result PencilFiller::fill(SheetRenderer::Sheet sheet) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const SheetRenderer renderer(sheet);
    const SheetLayout& layout = renderer.layout();
    Result out;
    // Clears the previous sheet's centres, since one filler can fill several sheets.
    m_centres.clear();
    // The coin is only drawn when hurriedShare is above zero, so with the default options no draw
    // is spent and the sequence stays as it is.
    const bool hurried = m_options.hurriedShare > 0 && unit(m_rng) < 0.5;
    if (hurried)
        for (const SheetLayout::Bubble& b : layout.bubbles())
            m_centres[{b.field, b.item, b.choice}] =
                renderer.bubbleCentre(b.field, b.item, b.choice);
    // A mark of a hurried sheet, made in haste or not.
    auto made = [&](PencilMark m) {
        // Only single marks and changed answers pass through made. Double marks and the printed
        // "mark" field are never hurried.
        if (hurried && m.field != QLatin1String("mark") && unit(m_rng) < m_options.hurriedShare)
            hurry(m, renderer);
        return m;
    };

    const bool varied = unit(m_rng) < m_options.variedSheetShare;
    // A sheet-wide grey of 20 to 74, varied per mark with a spread of 8 and clamped to 18 to 92.
    // Varied sheets draw 20 to 89 for each mark instead.
    const int base = 20 + static_cast<int>(55 * unit(m_rng));
    std::normal_distribution<double> spread(0.0, 8.0);
    auto grey = [&]() {
        if (varied)
            return 20 + static_cast<int>(70 * unit(m_rng));
        return std::clamp(static_cast<int>(std::lround(base + spread(m_rng))), 18, 92);
    };
    // Checks run in a fixed order, so a small, light mark counts as Small. Higher grey is lighter:
    // above 70 is Light, 45 to 70 is Medium and below 45 is Dark.
    auto varietyOf = [](const PencilMark& m) {
        if (m.hurried)
            return MarkVariety::Hurried;
        if (m.size < 0.88)
            return MarkVariety::Small;
        if (m.overshoot > 0)
            return MarkVariety::OverFilled;
        if (m.grey > 70)
            return MarkVariety::Light;
        return m.grey >= 45 ? MarkVariety::Medium : MarkVariety::Dark;
    };
    // Records only which bubble was meant, as the expected reading. Erased marks are never
    // recorded.
    auto intend = [&](const PencilMark& m) {
        SheetRenderer::Mark mark;
        mark.field = m.field;
        mark.item = m.item;
        mark.choice = m.choice;
        out.intended << mark;
    };

    for (const LayoutField& field : layout.fields()) {
        if (field.name == QLatin1String("mark"))
            continue; // printed, not filled in
        const std::vector<int> choices = markableChoices(field);
        const bool number = field.name == QLatin1String("number");
        std::uniform_int_distribution<int> pick(0, static_cast<int>(choices.size()) - 1);
        for (int item = 0; item < field.count; ++item) {
            const double r = unit(m_rng);
            // Numbers are filled with care: a blank only before the first digit, seldom an
            // erasure, hardly ever two marks.
            const double blank = number ? (item == 0 ? 0.15 : 0.0) : m_options.blankShare;
            const double erased = number ? 0.02 : m_options.erasedShare;
            const double twice = number ? 0.005 : m_options.doubleShare;
            MarkVariety variety = MarkVariety::Blank;
            // Both choices are drawn for every item, whatever branch follows. A field with a
            // single choice keeps second equal to first.
            const int first = choices.at(static_cast<std::size_t>(pick(m_rng)));
            int second = first;
            while (choices.size() > 1 && second == first)
                second = choices.at(static_cast<std::size_t>(pick(m_rng)));
            // The thresholds add up. With the defaults, r below 0.08 is blank, below 0.14 erased,
            // below 0.17 double, and anything higher is a single mark. A number field's first
            // digit uses 0.15, 0.17 and 0.175.
            if (r < blank) {
                variety = MarkVariety::Blank;
            } else if (r < blank + erased) {
                // An erased mark is drawn far lighter (grey 170 to 209) and a little larger (0.95
                // to 1.25), as rubbed-out graphite would be.
                PencilMark e = fillMark(field.name, item, first,
                                        170 + static_cast<int>(40 * unit(m_rng)), number);
                e.kind = PencilMark::Kind::Erased;
                e.size = 0.95 + 0.3 * unit(m_rng);
                out.pencil << e;
                if (unit(m_rng) < 0.5) {
                    variety = MarkVariety::ErasedBlank;
                } else {
                    const PencilMark m = made(fillMark(field.name, item, second, grey(), number));
                    out.pencil << m;
                    intend(m);
                    variety = MarkVariety::ErasedChanged;
                }
            } else if (r < blank + erased + twice && choices.size() > 1) {
                for (int c : {first, second}) {
                    const PencilMark m = fillMark(field.name, item, c, grey(), number);
                    out.pencil << m;
                    intend(m);
                }
                variety = MarkVariety::Double;
            } else {
                const PencilMark m = made(fillMark(field.name, item, first, grey(), number));
                out.pencil << m;
                intend(m);
                variety = varietyOf(m);
            }
            if (unit(m_rng) < (number ? 0.02 : m_options.strayShare)) {
                // A dot or a short line beside one of the question's bubbles, clear of its
                // inside: a slip of the pencil, a tick beside the question.
                PencilMark s;
                s.field = field.name;
                s.item = item;
                // The stray mark sits beside a random bubble of the question, which may differ
                // from the answered one.
                s.choice = choices.at(static_cast<std::size_t>(pick(m_rng)));
                s.grey = 40 + static_cast<int>(70 * unit(m_rng));
                const double dir = 2 * std::numbers::pi * unit(m_rng);
                if (unit(m_rng) < 0.5) {
                    s.kind = PencilMark::Kind::StrayDot;
                    s.size = 0.1 + 0.12 * unit(m_rng);
                    s.aspect = 0.6 + 0.4 * unit(m_rng);
                    // The distance of 0.62 to 0.82 bubbles from the centre lies beyond the ring's
                    // radius of 0.5, so the dot stays off the bubble's inside.
                    const double dist = 0.62 + 0.2 * unit(m_rng);
                    s.dx = dist * std::cos(dir);
                    s.dy = dist * std::sin(dir);
                    s.angle = 180 * unit(m_rng);
                } else {
                    s.kind = PencilMark::Kind::StrayLine;
                    s.size = 0.5 + 0.7 * unit(m_rng);
                    const double dist = 0.6 + 0.2 * unit(m_rng);
                    s.dx = dist * std::cos(dir);
                    s.dy = dist * std::sin(dir);
                    // Tangent to the bubble, turned a little.
                    s.angle = dir * 180 / std::numbers::pi + 90 + (unit(m_rng) - 0.5) * 30;
                }
                s.seed = static_cast<unsigned>(m_rng());
                out.pencil << s;
                // Only blank, dark and medium questions are relabelled Stray. Questions with a
                // more telling variety keep it.
                if (variety == MarkVariety::Blank || variety == MarkVariety::Dark ||
                    variety == MarkVariety::Medium)
                    variety = MarkVariety::Stray;
            }
            // Each item gets exactly one variety, in layout order, whatever marks were drawn for
            // it.
            out.varieties << QuestionVariety{field.name, item, variety};
        }
    }
    return out;
}
