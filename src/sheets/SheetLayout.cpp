/*
 * Builds the four fixed sheet geometries and answers lookups on them: fields by name, the order of
 * the answer fields, every drawable bubble, and bubble size and spacing as shares of the frame
 * width. The static helpers turn percentages into pixel positions with round-half-to-even and pick
 * a sheet kind from the frame's width-to-height ratio. The field builders share tables. YGS and
 * YKS reuse the 40 wide columns and five bands. The KTT number grids reuse the first ten answer
 * rows as the digit rows 0 to 9.
 */
#include "SheetLayout.h"

#include <cmath>
#include <stdexcept>

namespace {

// Alphabet of every number field: choice d reads as digit d.
const QString kDigits = QStringLiteral("0123456789");

// Columns C1..C40 of the YGS and YKS sheets.
const std::vector<double> kWideColumns = {
    2.7582,  5.183,   7.608,   10.0808, 12.4588, 14.9786, 17.404,  19.7814, 22.254,  24.632,
    27.1042, 29.577,  32.0024, 34.4272, 36.8048, 39.2294, 41.5598, 43.9374, 46.315,  48.6926,
    51.1652, 53.4952, 55.92,   58.298,  60.7708, 63.148,  65.6208, 67.9984, 70.4234, 72.801,
    75.1784, 77.5562, 79.9812, 82.3108, 84.7364, 87.1616, 89.634,  92.0116, 94.3892, 96.7668};

// The five bands of five rows of the YGS and YKS sheets, from the top down.
const std::vector<std::vector<double>> kWideBands = {{3.5944, 6.928, 10.262, 13.595, 16.8628},
                                                     {23.3328, 26.6658, 29.9338, 33.202, 36.4048},
                                                     {43.0724, 46.3406, 49.6086, 52.9416, 56.0784},
                                                     {62.6144, 66.0138, 69.4774, 72.8102, 76.0134},
                                                     {82.7464, 86.0792, 89.4786, 92.8766, 96.0134}};

// Copies the first n values of v; n must not exceed v.size().
std::vector<double> firstN(const std::vector<double>& v, std::size_t n) {
    return std::vector<double>(v.begin(), v.begin() + static_cast<long>(n));
}

LayoutField rowField(QString name, std::vector<double> xs, std::vector<double> ys, QString alphabet,
                     int count) {
    return LayoutField{std::move(name), ReadDirection::Rows, std::move(xs),
                       std::move(ys),   std::move(alphabet), count};
}

LayoutField columnField(QString name, std::vector<double> xs, std::vector<double> ys,
                        QString alphabet, int count) {
    return LayoutField{std::move(name), ReadDirection::Columns, std::move(xs),
                       std::move(ys),   std::move(alphabet),    count};
}

// The number grid reads one digit per column, digit d on answer row d, so its four columns hold
// 0000 to 9999. The booklet reuses the number columns on the last answer row, and 25 answer rows
// cross the five columns A to E.
std::vector<LayoutField> ktt25Fields() {
    const std::vector<double> numberColumns = {6.667, 15.333, 24.0, 33.333};
    const std::vector<double> answerRows = {2.744,  6.707,  10.671, 14.634, 18.598, 22.561, 26.524,
                                            30.488, 34.451, 38.415, 42.378, 46.341, 50.0,   54.268,
                                            57.927, 61.89,  66.159, 70.122, 73.78,  78.049, 81.707,
                                            85.671, 89.634, 93.598, 97.866};
    const std::vector<double> answerColumns = {59.333, 68.667, 77.333, 86.0, 94.667};
    return {
        columnField(QStringLiteral("number"), numberColumns, firstN(answerRows, 10), kDigits, 4),
        rowField(QStringLiteral("booklet"), numberColumns, {97.866}, QStringLiteral("ABCD"), 1),
        rowField(QStringLiteral("answers1"), answerColumns, answerRows, QStringLiteral("ABCDE"),
                 25),
    };
}

// The same plan with five number columns and four answer blocks. Every block shares the 25 answer
// rows and has its own five columns. The booklet takes the first four number columns on the last
// answer row.
std::vector<LayoutField> ktt100Fields() {
    const std::vector<double> numberColumns = {3.918, 7.229571429, 10.54071429, 13.99257143,
                                               17.25742857};
    const std::vector<double> answerRows = {
        4.876142857, 8.527,       12.28514286, 15.98942857, 19.74828571, 24.13128571, 27.88971429,
        31.594,      35.35228571, 39.16471429, 43.33871429, 47.097,      50.80157143, 54.39814286,
        58.15657143, 62.38471429, 66.18985714, 70.05657143, 73.92228571, 77.62714286, 81.90871429,
        85.55928571, 89.42585714, 93.12985714, 96.88828571};
    const std::vector<std::vector<double>> blocks = {
        {23.92728571, 27.28571429, 30.55042857, 33.86185714, 37.03385714},
        {43.61014286, 46.922, 50.14042857, 53.54471429, 56.85628571},
        {63.52642857, 66.79157143, 70.14971429, 73.41471429, 76.77285714},
        {83.44242857, 86.521, 89.87928571, 93.19085714, 96.50228571}};
    std::vector<LayoutField> fields = {
        columnField(QStringLiteral("number"), numberColumns, firstN(answerRows, 10), kDigits, 5),
        rowField(QStringLiteral("booklet"), firstN(numberColumns, 4), {96.88828571},
                 QStringLiteral("ABCD"), 1),
    };
    for (std::size_t b = 0; b < blocks.size(); ++b)
        fields.push_back(rowField(QStringLiteral("answers%1").arg(b + 1), blocks[b], answerRows,
                                  QStringLiteral("ABCDE"), 25));
    return fields;
}

// Number rows of the wide sheets, digit 1 (most significant) first: band 5 from the bottom up.
std::vector<double> wideNumberRows() {
    const auto& band = kWideBands[4];
    return {band[4], band[3], band[2], band[1], band[0]};
}

// Answer fields read by column: question c sits at column c of its band and choice k on band row
// k, so E is the top row and A the bottom. The number field reads row r as digit position r+1,
// digit d at column d. The booklet uses rows 2 to 5 of the last band in column 40, and its two
// spaces leave rows 3 and 4 without bubbles.
std::vector<LayoutField> ygsFields() {
    const QString choices = QStringLiteral("EDCBA");
    return {
        rowField(QStringLiteral("number"), firstN(kWideColumns, 10), wideNumberRows(), kDigits, 5),
        columnField(QStringLiteral("turkce"), kWideColumns, kWideBands[3], choices, 40),
        columnField(QStringLiteral("sosyal"), kWideColumns, kWideBands[2], choices, 40),
        columnField(QStringLiteral("matematik"), kWideColumns, kWideBands[1], choices, 40),
        columnField(QStringLiteral("fen"), kWideColumns, kWideBands[0], choices, 40),
        columnField(QStringLiteral("booklet"), {kWideColumns[39]},
                    {kWideBands[4][1], kWideBands[4][2], kWideBands[4][3], kWideBands[4][4]},
                    QStringLiteral("B  A"), 1),
    };
}

// The same grid as YGS with generic block names, plus the one-column mark in column 12 across all
// five rows of the last band: '2' on the top row, '1' on the bottom.
std::vector<LayoutField> yksFields() {
    const QString choices = QStringLiteral("EDCBA");
    return {
        rowField(QStringLiteral("number"), firstN(kWideColumns, 10), wideNumberRows(), kDigits, 5),
        columnField(QStringLiteral("mark"), {kWideColumns[11]}, kWideBands[4],
                    QStringLiteral("2   1"), 1),
        columnField(QStringLiteral("block1"), kWideColumns, kWideBands[3], choices, 40),
        columnField(QStringLiteral("block2"), kWideColumns, kWideBands[2], choices, 40),
        columnField(QStringLiteral("block3"), kWideColumns, kWideBands[1], choices, 40),
        columnField(QStringLiteral("block4"), kWideColumns, kWideBands[0], choices, 40),
        columnField(QStringLiteral("booklet"), {kWideColumns[39]},
                    {kWideBands[4][1], kWideBands[4][2], kWideBands[4][3], kWideBands[4][4]},
                    QStringLiteral("B  A"), 1),
    };
}

struct RatioWindow {
    SheetKind kind;
    // Exclusive bounds as fractions num/den.
    long long lowNum, lowDen, highNum, highDen;
};

} // namespace

SheetLayout::SheetLayout(SheetKind kind, std::vector<LayoutField> fields)
    : m_kind(kind), m_fields(std::move(fields)) {}

// All four layouts are built on the first call, since every declaration precedes the switch. They
// live until program end, so returned references stay valid. An out-of-range kind falls back to
// Ktt25.
const SheetLayout& SheetLayout::forKind(SheetKind kind) {
    static const SheetLayout ktt25(SheetKind::Ktt25, ktt25Fields());
    static const SheetLayout ktt100(SheetKind::Ktt100, ktt100Fields());
    static const SheetLayout ygs(SheetKind::Ygs, ygsFields());
    static const SheetLayout yks(SheetKind::Yks, yksFields());
    switch (kind) {
    case SheetKind::Ktt25:
        return ktt25;
    case SheetKind::Ktt100:
        return ktt100;
    case SheetKind::Ygs:
        return ygs;
    case SheetKind::Yks:
        return yks;
    }
    return ktt25;
}

bool SheetLayout::hasField(const QString& name) const {
    for (const auto& f : m_fields)
        if (f.name == name)
            return true;
    return false;
}

// Linear search; the first field with the name is returned.
const LayoutField& SheetLayout::field(const QString& name) const {
    for (const auto& f : m_fields)
        if (f.name == name)
            return f;
    throw std::out_of_range("unknown layout field: " + name.toStdString());
}

// These names match those the builders give, so field() succeeds on each of them.
QStringList SheetLayout::answerFieldNames() const {
    switch (m_kind) {
    case SheetKind::Ktt25:
        return {QStringLiteral("answers1")};
    case SheetKind::Ktt100:
        return {QStringLiteral("answers1"), QStringLiteral("answers2"), QStringLiteral("answers3"),
                QStringLiteral("answers4")};
    case SheetKind::Ygs:
        return {QStringLiteral("turkce"), QStringLiteral("sosyal"), QStringLiteral("matematik"),
                QStringLiteral("fen")};
    case SheetKind::Yks:
        return {QStringLiteral("block1"), QStringLiteral("block2"), QStringLiteral("block3"),
                QStringLiteral("block4")};
    }
    return {};
}

// Walks fields in list order, then items, then choices. A skipped space keeps its index, so the
// booklet "B  A" yields choices 0 and 3. Ktt25 gives 40 number, 4 booklet and 125 answer bubbles,
// 169 in all.
std::vector<SheetLayout::Bubble> SheetLayout::bubbles() const {
    std::vector<Bubble> out;
    for (const auto& f : m_fields) {
        for (int item = 0; item < f.count; ++item) {
            for (int choice = 0; choice < f.alphabet.size(); ++choice) {
                const QChar symbol = f.alphabet.at(choice);
                if (symbol == QLatin1Char(' '))
                    continue;
                out.push_back(Bubble{f.name, item, choice, symbol, f.xPercent(item, choice),
                                     f.yPercent(item, choice)});
            }
        }
    }
    return out;
}

double SheetLayout::pitchShareOfWidth() const {
    switch (m_kind) {
    case SheetKind::Ktt25:
        return 15.8 / 190.87;
    case SheetKind::Ktt100:
        return 12.09 / 371.34;
    case SheetKind::Ygs:
    case SheetKind::Yks:
        return 12.09 / 506.46;
    }
    return 0.03;
}

// The numerators equal SheetRenderer::bubbleDiameter() and the denominators its frame widths. A
// found frame w pixels wide therefore has Ktt25 bubbles about 0.067 × w across.
double SheetLayout::bubbleShareOfWidth() const {
    switch (m_kind) {
    case SheetKind::Ktt25:
        return 12.85 / 190.87;
    case SheetKind::Ktt100:
        return 10.58 / 371.34;
    case SheetKind::Ygs:
    case SheetKind::Yks:
        return 10.58 / 506.46;
    }
    return 0.03;
}

// Rounds half to even by hand. Extent 200 at 2.25 % gives 4.5; lower 4 is even, so the result is
// 4. At 2.75 % it gives 5.5; lower 5 is odd, so the result is 6. Only an exact half goes to the
// even side, and the shift is added after rounding.
int SheetLayout::toPixel(int extent, double percent, int shift) {
    const double v = static_cast<double>(extent) * percent / 100.0;
    const double lower = std::floor(v);
    const double frac = v - lower;
    double r = lower;
    if (frac > 0.5)
        r = lower + 1;
    else if (frac == 0.5)
        r = std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1;
    return static_cast<int>(r) + shift;
}

std::vector<int> SheetLayout::toPixels(int extent, const std::vector<double>& percents, int shift) {
    std::vector<int> out;
    out.reserve(percents.size());
    for (double p : percents)
        out.push_back(toPixel(extent, p, shift));
    return out;
}

// Only Ygs and Yks have their own tables; any other family value uses the KTT windows.
std::optional<SheetKind> SheetLayout::kindForFrame(ExamFamily family, int width, int height) {
    if (height < 1)
        return std::nullopt;
    // Ktt100 lies between 0.85 and 1.2 and Ktt25 between 0.4 and 0.5. The windows are disjoint, so
    // the check order does not matter, and the renderer's frames (about 1.15 and 0.46) fall inside
    // them.
    static const RatioWindow ktt[] = {{SheetKind::Ktt100, 85, 100, 12, 10},
                                      {SheetKind::Ktt25, 4, 10, 5, 10}};
    static const RatioWindow ygs[] = {{SheetKind::Ygs, 13, 10, 14, 10}};
    static const RatioWindow yks[] = {{SheetKind::Yks, 13, 10, 14, 10}};
    const RatioWindow* begin = ktt;
    const RatioWindow* end = ktt + 2;
    if (family == ExamFamily::Ygs) {
        begin = ygs;
        end = ygs + 1;
    } else if (family == ExamFamily::Yks) {
        begin = yks;
        end = yks + 1;
    }
    // Widened so that width times 10 or 100 cannot overflow int.
    const long long w = width;
    const long long h = height;
    for (const RatioWindow* r = begin; r != end; ++r) {
        // w/h > low and w/h < high, cross-multiplied. A 463 × 1000 frame gives 4630 > 4000 and
        // 4630 < 5000, so Ktt25. A 500 × 1000 frame gives 5000, which fails the strict upper bound
        // and yields nothing.
        if (w * r->lowDen > r->lowNum * h && w * r->highDen < r->highNum * h)
            return r->kind;
    }
    return std::nullopt;
}
