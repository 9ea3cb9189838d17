/*
 * Simulates camera photos of filled answer sheets for tests. A named condition sets the capture
 * parameters. fill or fillPencil puts random marks on a sheet, and capture renders that sheet, can
 * shift or scale it like a photocopy, and lays it on a synthetic desk with rotation, perspective,
 * bending, shadow, light, blur, noise and JPEG. Every random draw comes from the one m_rng member,
 * so the same seed and the same order of calls give the same samples; seedOf turns a condition
 * name into such a seed. expectedDecoding turns the marks into what a reader should return, and
 * compare checks a real reading against that.
 */
#include "CaptureSimulator.h"

#include "FrameSource.h"
#include "PencilPainter.h"
#include "PrintShopPlacement.h"
#include "PrintedSheetCache.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <set>
#include <vector>

namespace {

// Gates the two sheet-specific paths: fill gives these sheets a precoded student record, and
// expectedDecoding turns that record into precode marks.
bool isKtt(SheetRenderer::Sheet sheet) {
    return sheet == SheetRenderer::Sheet::Ktt25 || sheet == SheetRenderer::Sheet::Ktt100;
}

// Every real (non-space) choice of a field's alphabet.
std::vector<int> realChoices(const LayoutField& field) {
    // Collects alphabet indices rather than characters, so each value can be used directly as a
    // Mark choice. An alphabet made only of spaces yields an empty vector.
    std::vector<int> out;
    for (int k = 0; k < field.alphabet.size(); ++k)
        if (field.alphabet.at(k) != QLatin1Char(' '))
            out.push_back(k);
    return out;
}

// Gives the number without leading zeros, e.g. " 0042" trims to "0042" and becomes "42". Blank
// text gives "0", and so does any non-digit left after trimming, such as a '*' from a double mark
// or an inner space in "1 2".
QString wholeNumberText(const QString& digits) {
    const QString t = digits.trimmed();
    if (t.isEmpty())
        return QStringLiteral("0");
    for (const QChar c : t)
        if (!c.isDigit())
            return QStringLiteral("0");
    return QString::number(t.toLongLong());
}

} // namespace

// Seeds the single generator that every method of the class draws from, so samples depend on both
// the seed and the order of calls.
CaptureSimulator::CaptureSimulator(std::uint32_t seed) : m_rng(seed) {}

// The plain camera conditions. "nominal-640" matches no branch in conditions and so keeps every
// default of Conditions.
QStringList CaptureSimulator::conditionNames() {
    return {QStringLiteral("nominal-640"), QStringLiteral("nominal-1280"),
            QStringLiteral("rotated"),     QStringLiteral("perspective"),
            QStringLiteral("blur"),        QStringLiteral("noise"),
            QStringLiteral("light"),       QStringLiteral("jpeg"),
            QStringLiteral("harsh-640"),   QStringLiteral("harsh-1280")};
}

// Nine names of the form "pencil-level-size", e.g. "pencil-mild-1280"; each one parses back
// through conditions.
QStringList CaptureSimulator::pencilConditionNames() {
    QStringList names;
    for (const char* level : {"nominal", "mild", "harsh"})
        for (const char* size : {"640", "1280", "1920"})
            names << QStringLiteral("pencil-%1-%2").arg(QLatin1String(level), QLatin1String(size));
    return names;
}

// Twenty-four names of the form "kind-level-size". conditions builds each one from the pencil
// condition of the same level and size, then adds the kind's copy effect.
QStringList CaptureSimulator::schoolConditionNames() {
    QStringList names;
    for (const char* kind : {"photocopy", "printshop", "copylook", "hurried"})
        for (const char* level : {"nominal", "mild"})
            for (const char* size : {"640", "1280", "1920"})
                names << QStringLiteral("%1-%2-%3").arg(QLatin1String(kind), QLatin1String(level),
                                                        QLatin1String(size));
    return names;
}

// 32-bit FNV-1a over whole UTF-16 code units rather than bytes, so a condition name maps to the
// same seed on every run.
std::uint32_t CaptureSimulator::seedOf(const QString& name) {
    std::uint32_t h = 2166136261u; // FNV-1a
    for (const QChar c : name) {
        h ^= c.unicode();
        h *= 16777619u;
    }
    return h;
}

// Parses a condition name into parameters. A name that matches no branch returns the defaults with
// only the name set.
CaptureSimulator::Conditions CaptureSimulator::conditions(const QString& name) {
    Conditions c;
    c.name = name;
    // The text before the first dash, e.g. "photocopy" from "photocopy-mild-640".
    const QString school = name.section(QLatin1Char('-'), 0, 0);
    if (school == QLatin1String("photocopy") || school == QLatin1String("printshop") ||
        school == QLatin1String("copylook") || school == QLatin1String("hurried")) {
        // Recurses on the rest of the name: "photocopy-mild-1280" becomes "pencil-mild-1280". The
        // name is then restored, because the recursion overwrote it with the pencil name.
        c = conditions(QStringLiteral("pencil-") + name.section(QLatin1Char('-'), 1));
        c.name = name;
        // 96 units per inch divided by 25.4 mm per inch gives about 3.78 units per mm, so the 1.5
        // mm shift below is about 5.67 units.
        constexpr double kUnitsPerMm = 96.0 / 25.4;
        if (school == QLatin1String("photocopy")) {
            // Allows up to 5% enlargement or reduction on each axis. drawCopyPlacement draws the
            // actual factors.
            c.copyScale = 0.05;
            c.copyShift = 1.5 * kUnitsPerMm;
        } else if (school == QLatin1String("printshop")) {
            c.printShop = true;
        } else if (school == QLatin1String("copylook")) {
            c.copyLook = true;
        } else {
            // The last remaining kind, "hurried", only sets hurriedShare.
            c.hurriedShare = 0.3;
        }
        return c;
    }
    if (name.startsWith(QLatin1String("pencil-"))) {
        c.pencil = true;
        const QString size = name.section(QLatin1Char('-'), 2, 2);
        // Any size other than 1920 or 1280, including a missing part, falls back to 640. The
        // height gives 16:9 at 1920 and 1280, and 4:3 at 640.
        c.width = size == QLatin1String("1920") ? 1920 : size == QLatin1String("1280") ? 1280 : 640;
        c.height = c.width == 1920 ? 1080 : c.width == 1280 ? 720 : 480;
        const QString level = name.section(QLatin1Char('-'), 1, 1);
        if (level == QLatin1String("mild")) {
            c.maxRotation = 8;
            c.perspective = 0.015;
            c.bend = 0.003;
            c.blur = 0.9;
            c.noise = 4;
            c.unevenLight = 0.3;
            c.jpegQuality = 78;
        } else if (level == QLatin1String("harsh")) {
            c.maxRotation = 14;
            c.perspective = 0.04;
            c.bend = 0.006;
            c.blur = 1.2;
            c.noise = 6;
            c.unevenLight = 0.45;
            c.jpegQuality = 62;
        } else {
            // Covers "nominal" and any unknown level. Perspective and bend keep their defaults
            // here.
            c.maxRotation = 2;
            c.blur = 0.5;
            c.noise = 2;
            c.unevenLight = 0.05;
            c.jpegQuality = 90;
        }
        return c;
    }
    // These exact names must be tested before the "harsh" prefix test below, which would otherwise
    // not be reached by them anyway but relies on coming last.
    if (name == QLatin1String("nominal-1280")) {
        c.width = 1280;
        c.height = 720;
    } else if (name == QLatin1String("rotated")) {
        c.maxRotation = 10;
    } else if (name == QLatin1String("perspective")) {
        c.perspective = 0.03;
        c.bend = 0.006;
    } else if (name == QLatin1String("blur")) {
        c.blur = 1.2;
    } else if (name == QLatin1String("noise")) {
        c.noise = 8;
    } else if (name == QLatin1String("light")) {
        c.unevenLight = 0.5;
    } else if (name == QLatin1String("jpeg")) {
        c.jpegQuality = 40;
    } else if (name.startsWith(QLatin1String("harsh"))) {
        c.maxRotation = 10;
        c.perspective = 0.03;
        c.bend = 0.006;
        c.blur = 1.0;
        c.noise = 6;
        c.unevenLight = 0.4;
        c.jpegQuality = 60;
        if (name == QLatin1String("harsh-1280")) {
            c.width = 1280;
            c.height = 720;
        }
    }
    return c;
}

// Builds random content. One uniform draw per item decides between blank, double mark and single
// mark, and the expected decoding comes from the same marks.
CaptureSimulator::Sample CaptureSimulator::fill(SheetRenderer::Sheet sheet,
                                                const Filling& filling) {
    Sample sample;
    sample.sheet = sheet;
    const SheetRenderer renderer(sheet);
    const SheetLayout& layout = renderer.layout();
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_int_distribution<int> grey(filling.minGrey, filling.maxGrey);
    std::uniform_real_distribution<double> offset(-filling.maxOffset, filling.maxOffset);
    // Texture seeds lie in [1, 2^30].
    std::uniform_int_distribution<unsigned> texture(1, 1u << 30);

    auto single = [&](const QString& field, int item, int choice) {
        SheetRenderer::Mark m;
        m.field = field;
        m.item = item;
        m.choice = choice;
        m.grey = grey(m_rng);
        m.dx = offset(m_rng);
        m.dy = offset(m_rng);
        // Mark size ranges from 0.9 to 1.05 of a bubble.
        m.size = 0.9 + 0.15 * unit(m_rng);
        m.texture = texture(m_rng);
        sample.content.marks << m;
    };
    // A double mark is two firm, dark scribbles that run over the bubbles' outlines; both
    // cover the whole sampled square, so their counts are equal, which is what makes the
    // reader call it a double mark (a fainter second mark is read as the darker one).
    auto firm = [&](const QString& field, int item, int choice) {
        SheetRenderer::Mark m;
        m.field = field;
        m.item = item;
        m.choice = choice;
        // Takes the darker of minGrey and 30, so a double mark is at least as dark as the darkest
        // single mark.
        m.grey = std::min(filling.minGrey, 30);
        m.dx = offset(m_rng) * 0.2;
        m.dy = offset(m_rng) * 0.2;
        m.size = 1.15;
        m.texture = texture(m_rng);
        sample.content.marks << m;
    };

    for (const LayoutField& field : layout.fields()) {
        if (field.name == QLatin1String("mark"))
            continue; // printed, not filled in
        const std::vector<int> choices = realChoices(field);
        const bool number = field.name == QLatin1String("number");
        // A precoded Ktt sheet gets a student record instead of drawn number marks. The number
        // ranges over 1..9999 on Ktt25 and 1..99999 on Ktt100, and expectedDecoding turns it into
        // marks later.
        if (number && filling.precoded && isKtt(sheet)) {
            std::uniform_int_distribution<int> n(1, sheet == SheetRenderer::Sheet::Ktt25 ? 9999
                                                                                         : 99999);
            sample.content.student =
                SheetRenderer::Student{n(m_rng), QStringLiteral("Şükrü Çağlayan Öğüt"),
                                       QStringLiteral("10"), QStringLiteral("B")};
            continue;
        }
        for (int item = 0; item < field.count; ++item) {
            // One draw covers both decisions. With blankShare 0.1 and doubleShare 0.05: r < 0.1
            // leaves the item blank, 0.1 ≤ r < 0.15 gives a double mark, and anything else gives a
            // single mark.
            const double r = unit(m_rng);
            // Numbers are filled with more care than answers: few blanks and double marks,
            // and a blank only before the first digit.
            const double blank = number ? (item == 0 ? 0.15 : 0.0) : filling.blankShare;
            const double twice = number ? 0.01 : filling.doubleShare;
            if (r < blank)
                continue;
            std::uniform_int_distribution<int> pick(0, static_cast<int>(choices.size()) - 1);
            const int first = choices.at(pick(m_rng));
            // A double mark needs two distinct real choices. With only one choice, an r in the
            // double band falls through to a single mark.
            if (r < blank + twice && choices.size() > 1) {
                int second = first;
                // Redraws until the second choice differs; this ends because at least two choices
                // exist.
                while (second == first)
                    second = choices.at(pick(m_rng));
                firm(field.name, item, first);
                firm(field.name, item, second);
            } else {
                single(field.name, item, first);
            }
        }
    }
    sample.expected = expectedDecoding(sheet, sample.content);
    return sample;
}

// Delegates filling to PencilFiller, seeded with one draw from m_rng. The intended marks drive the
// expected decoding, while the pencil strokes are kept apart for sheetRaster to paint.
CaptureSimulator::Sample CaptureSimulator::fillPencil(SheetRenderer::Sheet sheet,
                                                      const PencilFiller::Options& options,
                                                      Drawing drawing) {
    Sample sample;
    sample.sheet = sheet;
    sample.drawing = drawing;
    PencilFiller filler(m_rng(), options);
    PencilFiller::Result filled = filler.fill(sheet);
    sample.content.marks = filled.intended;
    sample.pencil = filled.pencil;
    sample.varieties = filled.varieties;
    sample.expected = expectedDecoding(sheet, sample.content);
    return sample;
}

// Sets the copy flags and geometry on the sample from the condition. It must run before
// sheetRaster, which reads them.
void CaptureSimulator::drawCopyPlacement(Sample& sample, const Conditions& c) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    auto uniform = [&](double lo, double hi) { return lo + (hi - lo) * unit(m_rng); };
    sample.copyLook = c.copyLook;
    if (c.printShop)
        sample.printShop = unit(m_rng) < 0.5 ? 1 : 2;
    // With neither scale nor shift requested, the copy scale and shift fields stay as they were.
    if (c.copyScale <= 0 && c.copyShift <= 0)
        return;
    // The scale is drawn independently for each axis, so a copy can stretch the print slightly.
    sample.copySx = uniform(1 - c.copyScale, 1 + c.copyScale);
    sample.copySy = uniform(1 - c.copyScale, 1 + c.copyScale);
    sample.copyDx = uniform(-c.copyShift, c.copyShift);
    sample.copyDy = uniform(-c.copyShift, c.copyShift);
    // A copy that pushes a bubble into the frame line is no sheet anyone would hand out: the
    // shift is kept to what leaves every bubble a unit clear of the line.
    const SheetRenderer renderer(sample.sheet);
    const QRectF inner = renderer.readingRect();
    const QPointF mid = inner.center();
    // The allowed gap is a bubble radius plus one unit.
    const double r = renderer.bubbleDiameter() / 2 + 1.0;
    // Bounding box of all bubble centres after scaling about the centre of the reading rectangle,
    // before any shift.
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const SheetLayout::Bubble& b : renderer.layout().bubbles()) {
        const QPointF p = renderer.bubbleCentre(b.field, b.item, b.choice);
        minX = std::min(minX, mid.x() + sample.copySx * (p.x() - mid.x()));
        maxX = std::max(maxX, mid.x() + sample.copySx * (p.x() - mid.x()));
        minY = std::min(minY, mid.y() + sample.copySy * (p.y() - mid.y()));
        maxY = std::max(maxY, mid.y() + sample.copySy * (p.y() - mid.y()));
    }
    // Clamps the shift into the allowed range. If the range is empty because the scaled bubbles
    // cannot fit, it takes the middle of the range. Example: lo -3, hi 4, shift 5.67 gives 4.
    auto keep = [](double shift, double lo, double hi) {
        return lo > hi ? (lo + hi) / 2 : std::clamp(shift, lo, hi);
    };
    // lo is chosen so that minX + dx ≥ inner.left + r, and hi so that maxX + dx ≤ inner.right − r.
    sample.copyDx = keep(sample.copyDx, inner.left() + r - minX, inner.right() - r - maxX);
    sample.copyDy = keep(sample.copyDy, inner.top() + r - minY, inner.bottom() - r - maxY);
}

// Gives an 8-bit colour raster a photocopy look, in place: thicker toner, darker midtones, an
// uneven grey cast, speckle, and softening.
void CaptureSimulator::photocopyLook(cv::Mat& raster, double pixelsPerUnit) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    auto uniform = [&](double lo, double hi) { return lo + (hi - lo) * unit(m_rng); };
    // Toner spreads: every line a little thicker and darker.
    cv::Mat thick;
    // Uses a 5-pixel element above 2 pixels per unit and 3 pixels otherwise, so the thickening
    // stays similar in paper units.
    const int k = pixelsPerUnit > 2 ? 5 : 3;
    // Erosion is a minimum filter, so dark lines on white paper grow.
    cv::erode(raster, thick, cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(k, k)));
    // Blends 45% original with 55% eroded to get partial thickening.
    cv::addWeighted(raster, 0.45, thick, 0.55, 0, raster);
    cv::Mat lut(1, 256, CV_8U);
    // A gamma above 1 darkens the midtones and keeps 0 and 255 fixed. Example: v = 128 with gamma
    // 1.5 gives 255 × 0.502^1.5 ≈ 91.
    const double gamma = uniform(1.3, 1.8);
    for (int v = 0; v < 256; ++v)
        lut.at<uchar>(v) = cv::saturate_cast<uchar>(255.0 * std::pow(v / 255.0, gamma));
    cv::LUT(raster, lut, raster);
    // A grey cast, a little uneven.
    cv::Mat shade(4, 3, CV_32FC1);
    cv::RNG rng(m_rng());
    rng.fill(shade, cv::RNG::UNIFORM, 0.82, 0.93);
    cv::resize(shade, shade, raster.size(), 0, 0, cv::INTER_CUBIC);
    cv::Mat shade3;
    cv::merge(std::vector<cv::Mat>{shade, shade, shade}, shade3);
    cv::Mat f;
    // Multiplies in float so nothing saturates midway; the conversion back to 8-bit rounds and
    // clamps.
    raster.convertTo(f, CV_32FC3);
    cv::multiply(f, shade3, f);
    f.convertTo(raster, CV_8UC3);
    // Toner speckle: dots of one or two pixels.
    const int dots = static_cast<int>(raster.total() * uniform(0.0003, 0.0015));
    for (int i = 0; i < dots; ++i) {
        const cv::Point p(static_cast<int>(unit(m_rng) * raster.cols),
                          static_cast<int>(unit(m_rng) * raster.rows));
        const int g = static_cast<int>(uniform(20, 110));
        // A radius of 0 draws a single pixel; one dot in five gets radius 1.
        cv::circle(raster, p, unit(m_rng) < 0.8 ? 0 : 1, cv::Scalar(g, g, g), cv::FILLED);
    }
    // The blur grows with resolution and never falls below 0.5–0.9 pixels.
    cv::GaussianBlur(raster, raster, cv::Size(0, 0), uniform(0.5, 0.9) * std::max(1.0, pixelsPerUnit / 1.5));
}

// Draws the sheet at `scale` pixels per unit. It prefers the cached printed paper for printed
// drawings and falls back to the renderer, then applies the copy move, the copy look and the
// pencil work, in that order.
cv::Mat CaptureSimulator::sheetRaster(const Sample& sample, double scale) {
    SheetRenderer renderer(sample.sheet);
    QString variant;
    if (sample.printShop != 0) {
        const auto anchor = sample.printShop == 1 ? PrintShopPlacement::Anchor::BoxCorner
                                                  : PrintShopPlacement::Anchor::Centre;
        renderer.setPlacement(PrintShopPlacement::placement(sample.sheet, anchor));
        // The variant name selects the cached paper for each print-shop placement.
        variant = sample.printShop == 1 ? QStringLiteral("shop-corner")
                                        : QStringLiteral("shop-centre");
    }
    cv::Mat sheet;
    if (sample.drawing == Drawing::Printed) {
        const cv::Mat printed = PrintedSheetCache::paper(renderer, variant);
        if (!printed.empty()) {
            const QSizeF paper = renderer.paperSize();
            // INTER_AREA keeps thin printed lines when the cached paper is shrunk to ceil(paper ×
            // scale).
            cv::resize(printed, sheet,
                       cv::Size(static_cast<int>(std::ceil(paper.width() * scale)),
                                static_cast<int>(std::ceil(paper.height() * scale))),
                       0, 0, cv::INTER_AREA);
        }
    }
    if (sheet.empty()) {
        SheetRenderer::Content content = sample.content;
        // Keeps the intended marks off the render when pencil strokes exist, so they are not drawn
        // twice.
        if (!sample.pencil.isEmpty())
            content.marks.clear(); // the pencil work below draws them
        sheet = FrameSource::toMat(renderer.render(scale, content));
    }
    // The raster may be a pixel larger than the paper; the scale is the paper's.
    const double sx = sheet.cols / std::ceil(renderer.paperSize().width() * scale) * scale;
    const double sy = sheet.rows / std::ceil(renderer.paperSize().height() * scale) * scale;
    const QMarginsF m = renderer.paperMargins();
    const QRectF inner = renderer.readingRect();
    const QPointF mid = inner.center();
    // Where the copy puts a point of the print inside the frame (units from the frame corner).
    auto copied = [&](const QPointF& p) {
        return QPointF(mid.x() + sample.copySx * (p.x() - mid.x()) + sample.copyDx,
                       mid.y() + sample.copySy * (p.y() - mid.y()) + sample.copyDy);
    };
    // The warp is skipped for the identity copy, so an untouched sheet is not resampled.
    if (sample.copySx != 1.0 || sample.copySy != 1.0 || sample.copyDx != 0.0 ||
        sample.copyDy != 0.0) {
        // The print inside the frame line moved as the copy moves it; the line stays.
        const double ax = sample.copySx;
        const double ay = sample.copySy;
        // Expressed in pixels, x' = ax·X + bx with X = (m.left + p)·sx, which gives (m.left + mid
        // + ax(p − mid) + dx)·sx, the same point `copied` computes.
        const double bx = ((m.left() + mid.x()) * (1 - ax) + sample.copyDx) * sx;
        const double by = ((m.top() + mid.y()) * (1 - ay) + sample.copyDy) * sy;
        const cv::Matx23d move(ax, 0, bx, 0, ay, by);
        cv::Mat moved;
        cv::warpAffine(sheet, moved, cv::Mat(move), sheet.size(), cv::INTER_LINEAR,
                       cv::BORDER_CONSTANT, cv::Scalar(255, 255, 255));
        // The pasted area begins past half the frame line and is one pixel smaller, so the frame
        // line itself comes from the unmoved raster. It is intersected with the raster bounds.
        const double half = renderer.frameLineWidth() / 2;
        const cv::Rect inside(
            static_cast<int>(std::ceil((m.left() + half) * sx)),
            static_cast<int>(std::ceil((m.top() + half) * sy)),
            static_cast<int>(std::floor((renderer.frameSize().width() - 2 * half) * sx)) - 1,
            static_cast<int>(std::floor((renderer.frameSize().height() - 2 * half) * sy)) - 1);
        moved(inside & cv::Rect(0, 0, sheet.cols, sheet.rows))
            .copyTo(sheet(inside & cv::Rect(0, 0, sheet.cols, sheet.rows)));
    }
    // Applied after the copy move but before the pencil work, so pencil strokes get no toner
    // treatment.
    if (sample.copyLook)
        photocopyLook(sheet, (sx + sy) / 2);
    if (!sample.pencil.isEmpty()) {
        // The painter receives a function that places each bubble in pixels, following the copy
        // move, and the bubble diameter in pixels.
        const PencilPainter painter(
            [&](const QString& field, int item, int choice) {
                const QPointF c = copied(renderer.bubbleCentre(field, item, choice));
                return cv::Point2d((m.left() + c.x()) * sx, (m.top() + c.y()) * sy);
            },
            renderer.bubbleDiameter() * (sx + sy) / 2);
        painter.paint(sheet, sample.pencil);
    }
    return sheet;
}

// Decodes what a perfect reader should return. It merges the content marks, the precode marks of a
// Ktt student and the printed part mark of YKS sheets, then reads each item.
DecodedSheet CaptureSimulator::expectedDecoding(SheetRenderer::Sheet sheet,
                                                const SheetRenderer::Content& content) {
    const SheetRenderer renderer(sheet);
    const SheetLayout& layout = renderer.layout();
    QList<SheetRenderer::Mark> marks = content.marks;
    if (content.student && isKtt(sheet))
        marks += renderer.precodeMarks(content.student->number);
    if (sheet == SheetRenderer::Sheet::YksPart1 || sheet == SheetRenderer::Sheet::YksPart2) {
        SheetRenderer::Mark printed;
        printed.field = QStringLiteral("mark");
        // The printed mark's choice is the index of '1' or '2' in the mark field's alphabet,
        // matching the part of the sheet.
        printed.choice =
            layout.field(printed.field)
                .alphabet.indexOf(sheet == SheetRenderer::Sheet::YksPart1 ? QLatin1Char('1')
                                                                          : QLatin1Char('2'));
        marks << printed;
    }

    // Stores choices in a set, so two marks on the same choice count once and do not form a
    // double.
    std::map<QString, std::map<int, std::set<int>>> filled;
    for (const SheetRenderer::Mark& m : marks)
        filled[m.field][m.item].insert(m.choice);
    auto read = [&](const LayoutField& field) {
        QString text;
        for (int item = 0; item < field.count; ++item) {
            // operator[] creates empty entries for unmarked items, which then read as blanks.
            const std::set<int>& chosen = filled[field.name][item];
            // Each item reads as a space when empty, '*' when it has two or more distinct choices,
            // and otherwise as its single letter.
            if (chosen.empty())
                text += QLatin1Char(' ');
            else if (chosen.size() > 1)
                text += QLatin1Char('*');
            else
                text += field.alphabet.at(*chosen.begin());
        }
        return text;
    };

    DecodedSheet d;
    d.kind = renderer.kind();
    d.numberDigits = read(layout.field(QStringLiteral("number")));
    d.number = wholeNumberText(d.numberDigits);
    // The booklet and the mark are trimmed, but numberDigits keeps its spaces so that places stay
    // aligned with items.
    d.booklet = read(layout.field(QStringLiteral("booklet"))).trimmed();
    if (layout.hasField(QStringLiteral("mark")))
        d.mark = read(layout.field(QStringLiteral("mark"))).trimmed();
    QString all;
    // Ktt kinds join all answer blocks into one string; every other kind gets one string per
    // answer field.
    for (const QString& name : layout.answerFieldNames())
        if (renderer.kind() == SheetKind::Ktt100 || renderer.kind() == SheetKind::Ktt25)
            all += read(layout.field(name));
        else
            d.answers << read(layout.field(name));
    if (!all.isEmpty())
        d.answers << all;
    return d;
}

// Compares the whole number rather than numberDigits, so " 42" and "042" read the same.
bool CaptureSimulator::sameReading(const DecodedSheet& a, const DecodedSheet& b) {
    return a.kind == b.kind && a.number == b.number && a.booklet == b.booklet && a.mark == b.mark &&
           a.answers == b.answers;
}

// Returns Same on an exact match. It returns DoubleResolved when every difference is a '*'
// expected where the reader chose one of that double mark's own letters, and Different otherwise.
CaptureSimulator::Match CaptureSimulator::compare(SheetRenderer::Sheet sheet,
                                                  const SheetRenderer::Content& content,
                                                  const DecodedSheet& read) {
    const DecodedSheet expected = expectedDecoding(sheet, content);
    if (sameReading(expected, read))
        return Match::Same;
    // A different kind, mark or number of answer strings cannot come from a resolved double mark.
    if (expected.kind != read.kind || expected.mark != read.mark ||
        expected.answers.size() != read.answers.size())
        return Match::Different;

    // The two letters of every double mark, by field and item.
    const SheetRenderer renderer(sheet);
    const SheetLayout& layout = renderer.layout();
    std::map<QString, std::map<int, QString>> letters;
    // Gathers letters from content.marks only, so the precode marks and the printed mark cannot
    // resolve a difference.
    for (const SheetRenderer::Mark& m : content.marks)
        letters[m.field][m.item] += layout.field(m.field).alphabet.at(m.choice);
    bool resolved = false;
    // Compares one field's text as read with its text as marked, place by place.
    auto fieldAgrees = [&](const QString& field, const QString& want, const QString& got,
                           int offset) {
        if (want.size() != got.size())
            return false;
        for (int i = 0; i < want.size(); ++i) {
            if (want.at(i) == got.at(i))
                continue;
            // Example: expected "A*C", read "ABC", with item 1 marked 'B' and 'D', counts as
            // resolved; a read 'E' there would fail.
            if (want.at(i) != QLatin1Char('*') || !letters[field][i + offset].contains(got.at(i)))
                return false;
            resolved = true;
        }
        return true;
    };
    if (!fieldAgrees(QStringLiteral("number"), expected.numberDigits, read.numberDigits, 0))
        return Match::Different;
    // The booklet goes through the place-by-place check only when the trimmed texts differ.
    if (expected.booklet != read.booklet &&
        !fieldAgrees(QStringLiteral("booklet"), expected.booklet, read.booklet, 0))
        return Match::Different;
    const QStringList names = layout.answerFieldNames();
    // Cuts the joined Ktt string into 25-character slices, one per block, so the place within a
    // slice is the item of that block. value(0) gives an empty string if the list is empty.
    if (renderer.kind() == SheetKind::Ktt25 || renderer.kind() == SheetKind::Ktt100) {
        // One string of all blocks, 25 questions each.
        for (int b = 0; b < names.size(); ++b)
            if (!fieldAgrees(names.at(b), expected.answers.value(0).mid(25 * b, 25),
                             read.answers.value(0).mid(25 * b, 25), 0))
                return Match::Different;
    } else {
        for (int b = 0; b < names.size(); ++b)
            if (!fieldAgrees(names.at(b), expected.answers.at(b), read.answers.at(b), 0))
                return Match::Different;
    }
    // When no place was resolved, the exact mismatch found earlier stays unexplained, so the
    // result is Different.
    return resolved ? Match::DoubleResolved : Match::Different;
}

// Puts a decoding on one line for diagnostics, with the answer strings joined by '|'.
QString CaptureSimulator::describe(const DecodedSheet& d) {
    return QStringLiteral("%1 number=%2 (%3) booklet='%4' mark='%5' answers=[%6]")
        .arg(sheetKindName(d.kind), d.number, d.numberDigits, d.booklet, d.mark,
             d.answers.join(QStringLiteral("|")));
}

// Makes a float BGR desk: a base colour, smooth noise from a 6×8 grid (standard deviation 18)
// enlarged with cubic interpolation, and wavy grain of amplitude 8. Values are not clamped here;
// the 8-bit conversion at the end of capture clamps them.
cv::Mat CaptureSimulator::background(int width, int height) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // Desk colours: light wood, dark wood, grey laminate, green felt (BGR).
    static const cv::Vec3d desks[] = {
        {110, 160, 200}, {50, 80, 120}, {120, 122, 125}, {60, 95, 55}};
    const cv::Vec3d base = desks[std::uniform_int_distribution<int>(0, 3)(m_rng)];

    cv::RNG rng(m_rng());
    cv::Mat coarse(6, 8, CV_32FC1);
    rng.fill(coarse, cv::RNG::NORMAL, 0, 18);
    cv::Mat low;
    cv::resize(coarse, low, cv::Size(width, height), 0, 0, cv::INTER_CUBIC);

    // Grain: streaks along a random direction.
    cv::Mat grain(height, width, CV_32FC1);
    // An angle in [0, π) covers every streak direction.
    const double angle = unit(m_rng) * std::numbers::pi;
    const double freq = 0.05 + 0.1 * unit(m_rng);
    const double phase = unit(m_rng) * 10;
    for (int y = 0; y < height; ++y) {
        float* row = grain.ptr<float>(y);
        for (int x = 0; x < width; ++x) {
            // t is the position along the grain direction. The inner sine bends the streaks, and
            // their period 2π/freq runs from about 42 to 126 pixels.
            const double t = x * std::cos(angle) + y * std::sin(angle);
            row[x] = static_cast<float>(8 * std::sin(t * freq + 3 * std::sin(t * 0.013 + phase)));
        }
    }
    cv::Mat shade = low + grain;
    std::vector<cv::Mat> channels;
    for (int c = 0; c < 3; ++c) {
        cv::Mat ch = shade + base[c];
        channels.push_back(ch);
    }
    cv::Mat desk;
    cv::merge(channels, desk);
    return desk; // CV_32FC3
}

// Produces the camera frame for a sample. It sets the copy placement, renders the sheet at a scale
// that fits the rotated paper, then bends, warps, composes on the desk, lights, blurs, adds noise
// and compresses. The result goes to sample.frame.
void CaptureSimulator::capture(Sample& sample, const Conditions& c) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    auto uniform = [&](double lo, double hi) { return lo + (hi - lo) * unit(m_rng); };

    const SheetRenderer renderer(sample.sheet);
    const QSizeF paper = renderer.paperSize();
    // The rotation in radians, within ±maxRotation degrees.
    const double angle = uniform(-c.maxRotation, c.maxRotation) * std::numbers::pi / 180.0;
    const double cosA = std::abs(std::cos(angle));
    const double sinA = std::abs(std::sin(angle));
    // Bounding box of the rotated paper. Example: 800×1100 units at 10° gives boxW ≈ 788 + 191 =
    // 979 and boxH ≈ 139 + 1083 = 1222.
    const double boxW = paper.width() * cosA + paper.height() * sinA;
    const double boxH = paper.width() * sinA + paper.height() * cosA;
    // Shrinks the fill by 0–7%, and divides by (1 + 2 × perspective) so that pushed corners still
    // fit; perspective 0.03 divides by 1.06.
    const double fill = c.fill * uniform(0.93, 1.0) / (1 + 2 * c.perspective);
    // Pixels per unit, chosen so the rotated box fits both frame dimensions.
    const double scale = std::min(c.width * fill / boxW, c.height * fill / boxH);

    // The sheet drawn at its final scale (antialiased), on slightly tinted paper.
    drawCopyPlacement(sample, c);
    cv::Mat sheet = sheetRaster(sample, scale);
    cv::Mat sheetF;
    sheet.convertTo(sheetF, CV_32FC3);
    // A paper white of 225–250. Blue is scaled down most, then green, and red is kept, so the
    // paper looks slightly warm.
    const double white = uniform(225, 250);
    const cv::Scalar tint(white * uniform(0.9, 0.97) / 255, white * uniform(0.96, 1.0) / 255,
                          white / 255);
    cv::multiply(sheetF, tint, sheetF);

    // A sheet held by hand bows a little: displace it along a smooth arch, across or along.
    if (c.bend > 0) {
        const bool across = unit(m_rng) < 0.5;
        // The bow in pixels, e.g. bend 0.006 on a 1000-pixel side gives up to ±6 pixels in the
        // middle.
        const double amount = uniform(-c.bend, c.bend) * std::max(sheetF.cols, sheetF.rows);
        cv::Mat mapX(sheetF.size(), CV_32FC1), mapY(sheetF.size(), CV_32FC1);
        for (int y = 0; y < sheetF.rows; ++y) {
            float* mx = mapX.ptr<float>(y);
            float* my = mapY.ptr<float>(y);
            for (int x = 0; x < sheetF.cols; ++x) {
                const double t = across ? double(x) / sheetF.cols : double(y) / sheetF.rows;
                // sin(πt) is zero at both edges and peaks in the middle, so the edges stay put
                // while the middle moves.
                const double d = amount * std::sin(std::numbers::pi * t);
                mx[x] = static_cast<float>(across ? x : x + d);
                my[x] = static_cast<float>(across ? y + d : y);
            }
        }
        cv::Mat bent;
        // BORDER_REPLICATE fills pixels pulled in from outside with the edge colour rather than
        // black.
        cv::remap(sheetF, bent, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_REPLICATE);
        sheetF = bent;
    }

    // Where the paper's corners land: rotation about the frame centre, a little off-centre,
    // and each corner pushed a little for perspective and paper bending.
    const double pw = sheet.cols;
    const double ph = sheet.rows;
    // Allows up to 80% of the free space on each side for off-centring, and none if the box does
    // not fit.
    const double slackX = std::max(0.0, (c.width - boxW * scale) / 2 * 0.8);
    const double slackY = std::max(0.0, (c.height - boxH * scale) / 2 * 0.8);
    const cv::Point2d centre(c.width / 2.0 + uniform(-slackX, slackX),
                             c.height / 2.0 + uniform(-slackY, slackY));
    const cv::Point2f src[4] = {{0, 0},
                                {static_cast<float>(pw), 0},
                                {static_cast<float>(pw), static_cast<float>(ph)},
                                {0, static_cast<float>(ph)}};
    cv::Point2f dst[4];
    for (int i = 0; i < 4; ++i) {
        const double x = src[i].x - pw / 2;
        const double y = src[i].y - ph / 2;
        // Each corner is pushed independently, by up to perspective × the sheet size.
        const double jx = uniform(-c.perspective, c.perspective) * pw;
        const double jy = uniform(-c.perspective, c.perspective) * ph;
        dst[i] = cv::Point2f(
            static_cast<float>(centre.x + x * std::cos(angle) - y * std::sin(angle) + jx),
            static_cast<float>(centre.y + x * std::sin(angle) + y * std::cos(angle) + jy));
    }
    const cv::Mat homography = cv::getPerspectiveTransform(src, dst);
    const cv::Size size(c.width, c.height);

    cv::Mat warped;
    cv::warpPerspective(sheetF, warped, homography, size, cv::INTER_LINEAR, cv::BORDER_CONSTANT);
    // A mask of ones, warped with the same homography, gives the sheet's coverage: 1 inside, 0
    // outside, and fractions along the edges.
    cv::Mat mask(sheet.rows, sheet.cols, CV_32FC1, cv::Scalar(1.0));
    cv::Mat alpha;
    cv::warpPerspective(mask, alpha, homography, size, cv::INTER_LINEAR, cv::BORDER_CONSTANT);

    // The desk, darkened by the sheet's soft shadow.
    cv::Mat scene = background(c.width, c.height);
    cv::Mat shadow;
    // The shadow is the coverage moved 2–6 pixels right and 3–8 down, then blurred with sigma 6;
    // it darkens the desk by up to 35%.
    const cv::Mat shift = (cv::Mat_<double>(2, 3) << 1, 0, uniform(2, 6), 0, 1, uniform(3, 8));
    cv::warpAffine(alpha, shadow, shift, size);
    cv::GaussianBlur(shadow, shadow, cv::Size(0, 0), 6);
    {
        cv::Mat keep = 1.0 - 0.35 * shadow;
        cv::Mat keep3;
        cv::merge(std::vector<cv::Mat>{keep, keep, keep}, keep3);
        cv::multiply(scene, keep3, scene);
    }
    {
        cv::Mat alpha3;
        cv::merge(std::vector<cv::Mat>{alpha, alpha, alpha}, alpha3);
        // scene × (1 − alpha) + warped blends correctly because the warp used a black border, so
        // warped is already faded by the same alpha at the edges.
        cv::Mat inverse = cv::Scalar(1.0, 1.0, 1.0) - alpha3;
        cv::multiply(scene, inverse, scene);
        scene += warped; // warped is already weighted by the antialiased edge
    }

    // Uneven light: brighter on one side, a little vignetting.
    if (c.unevenLight > 0) {
        const double dir = uniform(0, 2 * std::numbers::pi);
        const double dx = std::cos(dir);
        const double dy = std::sin(dir);
        // Half the frame diagonal normalises u into [−1, 1] along the light direction and r2 to 1
        // at the corners.
        const double half = std::hypot(c.width, c.height) / 2;
        cv::Mat light(size, CV_32FC1);
        for (int y = 0; y < c.height; ++y) {
            float* row = light.ptr<float>(y);
            for (int x = 0; x < c.width; ++x) {
                const double u = ((x - c.width / 2.0) * dx + (y - c.height / 2.0) * dy) / half;
                const double r2 =
                    (std::pow(x - c.width / 2.0, 2) + std::pow(y - c.height / 2.0, 2)) /
                    (half * half);
                // The factor is 1 − L(0.5 + 0.5u) − 0.15·L·r2. Example with L = 0.4: a corner with
                // u = −1 gets 0.94, and the opposite corner gets 0.54.
                row[x] = static_cast<float>(1.0 - c.unevenLight * (0.5 + 0.5 * u) -
                                            0.15 * c.unevenLight * r2);
            }
        }
        cv::Mat light3;
        cv::merge(std::vector<cv::Mat>{light, light, light}, light3);
        cv::multiply(scene, light3, scene);
    }

    if (c.pencil) {
        // Cameras differ: a tone curve, a colour cast and a focus that is never quite the
        // same; a defocused lens spreads a point into a disc rather than a bell.
        const double gamma = uniform(0.8, 1.25);
        const cv::Scalar cast(uniform(0.92, 1.05), uniform(0.96, 1.03), uniform(0.95, 1.08));
        cv::multiply(scene, cast, scene);
        // Clamps negatives from the cast and noise-free composition so the tone curve sees only
        // values of zero or more.
        cv::max(scene, 0.0, scene);
        cv::pow(scene / 255.0, gamma, scene);
        scene *= 255.0;
        // The blur grows with the square root of the width: at 1920 it is about 1.73 times the 640
        // value.
        const double sigma = c.blur * std::sqrt(c.width / 640.0) * uniform(0.6, 1.2);
        // With a 35% chance, and only when sigma > 0.6, uses a disc kernel of radius round(1.4σ),
        // at least 1, normalised to sum 1 so brightness is kept.
        if (unit(m_rng) < 0.35 && sigma > 0.6) {
            const int radius = std::max(1, static_cast<int>(std::lround(sigma * 1.4)));
            cv::Mat disc = cv::Mat::zeros(2 * radius + 1, 2 * radius + 1, CV_32FC1);
            cv::circle(disc, cv::Point(radius, radius), radius, cv::Scalar(1.0), cv::FILLED,
                       cv::LINE_AA);
            disc /= cv::sum(disc)[0];
            cv::filter2D(scene, scene, -1, disc);
        } else if (sigma > 0) {
            cv::GaussianBlur(scene, scene, cv::Size(0, 0), sigma);
        }
    } else if (c.blur > 0) {
        // Non-pencil conditions use their fixed blur, without camera variation.
        cv::GaussianBlur(scene, scene, cv::Size(0, 0), c.blur);
    }
    if (c.noise > 0) {
        cv::RNG rng(m_rng());
        cv::Mat noise(scene.size(), CV_32FC3);
        // Gaussian noise with standard deviation c.noise, drawn independently for each channel and
        // pixel.
        rng.fill(noise, cv::RNG::NORMAL, 0, c.noise);
        scene += noise;
    }
    cv::Mat frame;
    // The 8-bit conversion rounds and clamps to 0–255, which also bounds the unclamped desk, light
    // and noise values.
    scene.convertTo(frame, CV_8UC3);
    if (c.jpegQuality > 0) {
        std::vector<uchar> bytes;
        // An encode and decode round trip adds real JPEG artefacts; a quality of 0 or less skips
        // it.
        cv::imencode(".jpg", frame, bytes, {cv::IMWRITE_JPEG_QUALITY, c.jpegQuality});
        frame = cv::imdecode(bytes, cv::IMREAD_COLOR);
    }
    sample.frame = frame;
}
