/*
 * Draws answer sheets from the shared SheetLayout geometry in report units of 1/96 inch: the
 * frame, empty bubbles, each sheet's printed captions and labels, pre-coded student-number digits
 * and filled marks. paint() is the one drawing path. It translates to the frame's top-left, draws
 * the frame, bubbles and per-kind labels, then the marks. render() and writePdf() only prepare the
 * device, scale and slot positions before calling it. Every position goes through bubbleCentre, so
 * labels and marks follow the same centres the reader uses. Sheet is finer than SheetKind: both
 * YKS parts share one layout and differ only in titles and the part mark.
 */
#include "SheetRenderer.h"

#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>
#include <random>

namespace {

// Millimetres to report units (1/96 inch).
constexpr double kUnitsPerMm = 96.0 / 25.4;
// Pen width of the empty bubble outlines, in report units.
constexpr double kOutlineWidth = 0.2;

// Fonts take integer pixel sizes; drawing at ten times the size in a tenfold reduced
// coordinate system keeps text sizes in tenths of a unit on every device.
void drawText(QPainter& painter, const QRectF& box, int flags, const QString& text, double size,
              bool bold = false) {
    painter.save();
    painter.translate(box.topLeft());
    painter.scale(0.1, 0.1);
    QFont font(QStringLiteral("DejaVu Sans"));
    // A size of 0.55 becomes pixel size 6 here, which is 0.6 units after the 0.1 scale. Anything
    // rounding below 1 is held at 1, since a pixel size must be positive.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(size * 10))));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // The box is enlarged tenfold to match the reduced coordinates, so it covers the same area as
    // `box`.
    painter.drawText(QRectF(0, 0, box.width() * 10, box.height() * 10), flags, text);
    painter.restore();
}

// Text turned by 90 degrees so that it reads upward, centred in `box`.
void drawUpwardText(QPainter& painter, const QRectF& box, const QString& text, double size,
                    bool bold = false) {
    painter.save();
    painter.translate(box.center());
    painter.rotate(-90);
    // After the -90 rotation the box's height runs along the text line, so the sides swap around
    // the origin, which is now the box's centre.
    const QRectF turned(-box.height() / 2, -box.width() / 2, box.height(), box.width());
    drawText(painter, turned, Qt::AlignCenter | Qt::TextWordWrap, text, size, bold);
    painter.restore();
}

QRectF centredBox(const QPointF& centre, double width, double height) {
    return QRectF(centre.x() - width / 2, centre.y() - height / 2, width, height);
}

} // namespace

SheetRenderer::SheetRenderer(Sheet sheet) : m_sheet(sheet) {}

// Both YKS parts map to the single YKS layout; an out-of-range value falls back to Ktt25.
SheetKind SheetRenderer::kindOf(Sheet sheet) {
    switch (sheet) {
    case Sheet::Ktt25:
        return SheetKind::Ktt25;
    case Sheet::Ktt100:
        return SheetKind::Ktt100;
    case Sheet::YksPart1:
    case Sheet::YksPart2:
        return SheetKind::Yks;
    case Sheet::Ygs:
        return SheetKind::Ygs;
    }
    return SheetKind::Ktt25;
}

// Unlike sheetKindName, the two YKS parts get separate names here.
QString SheetRenderer::sheetName(Sheet sheet) {
    switch (sheet) {
    case Sheet::Ktt25:
        return QStringLiteral("ktt25");
    case Sheet::Ktt100:
        return QStringLiteral("ktt100");
    case Sheet::YksPart1:
        return QStringLiteral("yks1");
    case Sheet::YksPart2:
        return QStringLiteral("yks2");
    case Sheet::Ygs:
        return QStringLiteral("ygs");
    }
    return {};
}

// Frame sizes in report units; their ratios (about 0.46, 1.15 and 1.37) lie inside the windows of
// SheetLayout::kindForFrame for their kinds.
QSizeF SheetRenderer::frameSize() const {
    switch (kind()) {
    case SheetKind::Ktt25:
        return {190.87, 411.97};
    case SheetKind::Ktt100:
        return {371.34, 321.90};
    case SheetKind::Ygs:
    case SheetKind::Yks:
        // The YGS form is not printed by the office's own forms; ours takes the YKS frame,
        // whose ratio lies in the YGS window too and whose grid is the same.
        return {506.46, 370.39};
    }
    return {};
}

double SheetRenderer::frameLineWidth() const {
    return kind() == SheetKind::Ktt100 ? 3.5 : 4.0;
}

double SheetRenderer::bubbleDiameter() const {
    return kind() == SheetKind::Ktt25 ? 12.85 : 10.58;
}

// Pre-coded Ktt100 digits are drawn smaller than its bubbles, at 9.45 / 10.58 ≈ 0.89 of the
// diameter; other kinds fill the whole bubble.
double SheetRenderer::precodeDiameter() const {
    return kind() == SheetKind::Ktt100 ? 9.45 : bubbleDiameter();
}

// The pen is centred on the frame rectangle, so this is the inside edge of the frame line. For
// Ktt25 half is 2, giving 186.87 × 407.97 at (2, 2). The layout percentages refer to this
// rectangle.
QRectF SheetRenderer::readingRect() const {
    const double half = frameLineWidth() / 2;
    const QSizeF size = frameSize();
    return {half, half, size.width() - 2 * half, size.height() - 2 * half};
}

// Every bubble, label and mark position passes through here, so a placement function, when set,
// moves all of them together.
QPointF SheetRenderer::bubbleCentre(const QString& field, int item, int choice) const {
    return m_placement ? m_placement(field, item, choice) : layoutCentre(field, item, choice);
}

// Percent of the reading rectangle plus its top-left. Ktt25 answers1 item 0, choice 0 lands at x ≈
// 2 + 186.87 × 0.5933 ≈ 112.9. field() throws std::out_of_range for a name the layout lacks.
QPointF SheetRenderer::layoutCentre(const QString& field, int item, int choice) const {
    const LayoutField& f = layout().field(field);
    const QRectF rect = readingRect();
    return {rect.left() + rect.width() * f.xPercent(item, choice) / 100.0,
            rect.top() + rect.height() * f.yPercent(item, choice) / 100.0};
}

// One mark per non-empty label. The label's digit doubles as the choice index because the number
// alphabet runs 0 to 9 in order.
QList<SheetRenderer::Mark> SheetRenderer::precodeMarks(int number) const {
    QList<Mark> marks;
    if (!canPrecode(number))
        return marks;
    const int columns = layout().field(QStringLiteral("number")).count;
    const QStringList labels = precodeLabels(number);
    for (int c = 0; c < columns; ++c) {
        if (labels.at(c).isEmpty())
            continue;
        Mark mark;
        mark.field = QStringLiteral("number");
        mark.item = c;
        mark.choice = labels.at(c).toInt();
        mark.size = precodeDiameter() / bubbleDiameter();
        marks << mark;
    }
    return marks;
}

// Only KTT sheets qualify. The limit is 10 to the power of the column count, so 0 to 9999 on Ktt25
// and 0 to 99999 on Ktt100; negatives are refused.
bool SheetRenderer::canPrecode(int number) const {
    if (kind() != SheetKind::Ktt25 && kind() != SheetKind::Ktt100)
        return false;
    long long limit = 1;
    for (int c = 0; c < layout().field(QStringLiteral("number")).count; ++c)
        limit *= 10;
    return number >= 0 && number < limit;
}

QStringList SheetRenderer::precodeLabels(int number) const {
    // Column k (1..5) stands for the decimal place 10^(5-k); the 25-question sheet has only the
    // columns 2 to 5. A column without a digit of the number stays empty, the units column
    // always shows its digit.
    const int firstColumn = kind() == SheetKind::Ktt25 ? 2 : 1;
    // One empty label per column, returned as is when the number cannot be pre-coded.
    QStringList labels(6 - firstColumn, QString());
    // A number with more digits than columns would be read as another student's number (12345
    // on the 25-question sheet as 2345): its grid is left for the student to fill instead.
    if (!canPrecode(number))
        return labels;
    labels.clear();
    const long long n = number;
    for (int k = firstColumn; k <= 5; ++k) {
        long long place = 1;
        for (int i = 0; i < 5 - k; ++i)
            place *= 10;
        // Leading zeros stay blank. For 42 on Ktt100, columns 1 to 3 have places 10000, 1000 and
        // 100 above 42 and stay empty, while columns 4 and 5 show 4 and 2.
        if (n < place && k < 5)
            labels << QString();
        else
            labels << QString::number((n / place) % 10);
    }
    return labels;
}

QMarginsF SheetRenderer::paperMargins() const {
    switch (kind()) {
    case SheetKind::Ktt25:
        // The pre-coded band: 65 x 132.5 mm with the frame 20 units right and 39 units down.
        return {20, 39, 245.67 - 20 - 190.87, 500.79 - 39 - 411.97};
    case SheetKind::Ktt100:
        return {30, 48.6, 30, 408 - 48.6 - 321.90};
    case SheetKind::Ygs:
    case SheetKind::Yks:
        return {36, 43.84, 26, 36};
    }
    return {};
}

// Frame plus margins; render() sizes its image from this.
QSizeF SheetRenderer::paperSize() const {
    const QMarginsF m = paperMargins();
    const QSizeF f = frameSize();
    return {m.left() + f.width() + m.right(), m.top() + f.height() + m.bottom()};
}

// Drawing order matters: outlines first, then labels, then pre-coded and given marks on top so
// fills cover the outlines. save/restore leaves the caller's painter state unchanged.
void SheetRenderer::paint(QPainter& painter, const QPointF& frameTopLeft,
                          const Content& content) const {
    painter.save();
    painter.translate(frameTopLeft);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);

    QPen framePen(Qt::black, frameLineWidth());
    // Miter joins keep the thick frame's corners square.
    framePen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(framePen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(QPointF(0, 0), frameSize()));

    paintBubbles(painter);
    switch (kind()) {
    case SheetKind::Ktt25:
        paintKtt25(painter, content);
        break;
    case SheetKind::Ktt100:
        paintKtt100(painter, content);
        break;
    case SheetKind::Ygs:
    case SheetKind::Yks:
        paintWide(painter, content);
        break;
    }

    // Pre-coded digits are added only for a student on a KTT sheet; canPrecode also rejects
    // numbers too long for the grid.
    if (content.student && (kind() == SheetKind::Ktt25 || kind() == SheetKind::Ktt100)) {
        for (const Mark& mark : precodeMarks(content.student->number))
            paintMark(painter, mark);
    }
    for (const Mark& mark : content.marks)
        paintMark(painter, mark);
    painter.restore();
}

void SheetRenderer::paintBubbles(QPainter& painter) const {
    painter.setPen(QPen(Qt::black, kOutlineWidth));
    painter.setBrush(Qt::NoBrush);
    const double d = bubbleDiameter();
    // bubbles() already skips alphabet spaces, so the booklet "B  A" draws only two circles.
    for (const SheetLayout::Bubble& b : layout().bubbles()) {
        // The YKS sheet-type mark is printed as one black circle, not as bubbles to fill.
        if (b.field == QLatin1String("mark"))
            continue;
        painter.drawEllipse(centredBox(bubbleCentre(b.field, b.item, b.choice), d, d));
    }
}

// dx and dy shift the centre in bubble diameters and size scales the diameter, so size 1 fills
// exactly the printed outline.
void SheetRenderer::paintMark(QPainter& painter, const Mark& mark) const {
    const double d = bubbleDiameter();
    const QPointF centre =
        bubbleCentre(mark.field, mark.item, mark.choice) + QPointF(mark.dx * d, mark.dy * d);
    const double size = mark.size * d;
    const QRectF box = centredBox(centre, size, size);
    const int grey = std::clamp(mark.grey, 0, 255);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(grey, grey, grey));
    painter.drawEllipse(box);
    // The texture value seeds the generator, so a given seed always draws the same strokes; 0
    // gives a flat fill.
    if (mark.texture != 0) {
        // Pencil leaves strokes of uneven darkness across the filled circle.
        QPainterPath clip;
        clip.addEllipse(box);
        painter.setClipPath(clip);
        std::mt19937 rng(mark.texture);
        std::uniform_real_distribution<double> offset(-0.5, 0.5);
        std::uniform_int_distribution<int> shade(-25, 25);
        const int strokes = 9;
        // Nine slanted strokes clipped to the circle. Each rises 0.3 size over 1.2 size. Their
        // offsets spread from about -0.44 to +0.44 of the size, jittered by up to ±0.04, and each
        // shade varies up to ±25 around the fill grey.
        for (int i = 0; i < strokes; ++i) {
            const int g = std::clamp(grey + shade(rng), 0, 255);
            painter.setPen(QPen(QColor(g, g, g), size * 0.12, Qt::SolidLine, Qt::RoundCap));
            const double t = (i + 0.5) / strokes - 0.5 + offset(rng) * 0.08;
            const QPointF a = centre + QPointF(-size * 0.6, size * (t - 0.15));
            const QPointF b = centre + QPointF(size * 0.6, size * (t + 0.15));
            painter.drawLine(a, b);
        }
    }
    painter.restore();
}

// Captions, digits and option letters go above the frame at negative y. Question numbers and
// student text go inside, positioned from the layout's own bubble centres.
void SheetRenderer::paintKtt25(QPainter& painter, const Content& content) const {
    const double d = bubbleDiameter();
    const double r = d / 2;
    const LayoutField& number = layout().field(QStringLiteral("number"));
    const LayoutField& answers = layout().field(QStringLiteral("answers1"));
    const QString name = QStringLiteral("number");

    // Above the frame: the caption of the number grid, the pre-coded digits, the option
    // letters.
    const double numberLeft = bubbleCentre(name, 0, 0).x() - r;
    const double numberRight = bubbleCentre(name, number.count - 1, 0).x() + r;
    drawText(painter, QRectF(numberLeft - 6, -25, numberRight - numberLeft + 12, 10),
             Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("Öğrenci Numarası"), 6.2, true);
    // Without a student, one empty label per column leaves the digit row blank; value(c) also
    // yields empty for a missing index.
    const QStringList labels = content.student ? precodeLabels(content.student->number)
                                               : QStringList(number.count, QString());
    for (int c = 0; c < number.count; ++c)
        drawText(painter, centredBox(QPointF(bubbleCentre(name, c, 0).x(), -8.5), 12, 9),
                 Qt::AlignCenter, labels.value(c), 6.5, true);
    for (int k = 0; k < answers.alphabet.size(); ++k)
        drawText(
            painter,
            centredBox(QPointF(bubbleCentre(QStringLiteral("answers1"), 0, k).x(), -8.5), 12, 9),
            Qt::AlignCenter, answers.alphabet.mid(k, 1), 6.5, true);

    // Digit labels left of the number rows, question numbers left of the answer rows.
    const double digitRight = bubbleCentre(name, 0, 0).x() - r - 0.6;
    // Digit d is labelled at row d of the first number column, where the column reader expects it.
    for (int digit = 0; digit < 10; ++digit) {
        const double y = bubbleCentre(name, 0, digit).y();
        drawText(painter, QRectF(1.5, y - 4, digitRight - 1.5, 8), Qt::AlignCenter,
                 QString::number(digit), 5.5);
    }
    const double questionRight = bubbleCentre(QStringLiteral("answers1"), 0, 0).x() - r - 1.2;
    for (int q = 0; q < answers.count; ++q) {
        const double y = bubbleCentre(QStringLiteral("answers1"), q, 0).y();
        drawText(painter, QRectF(questionRight - 16, y - 4.5, 16, 9),
                 Qt::AlignRight | Qt::AlignVCenter, QString::number(q + 1), 6.2, true);
    }

    // Student text in the left strip between the number grid and the booklet row.
    const double stripLeft = 3;
    const double stripWidth = numberRight + 4 - stripLeft;
    // Answer rows serve as a vertical grid for the strip text. Rows 11 to 17 lie below the number
    // grid's rows 0 to 9.
    auto rowY = [&](int row) { return bubbleCentre(QStringLiteral("answers1"), row, 0).y(); };
    // A missing student gives a default one, whose empty name draws nothing; the class line is
    // drawn only with a student.
    const Student student = content.student.value_or(Student{});
    drawText(painter, QRectF(stripLeft, rowY(11) - 5, stripWidth, 8), Qt::AlignLeft,
             QStringLiteral("Adı Soyadı"), 5.4, true);
    drawText(painter, QRectF(stripLeft, rowY(12) - 5, stripWidth, 16),
             Qt::AlignLeft | Qt::TextWordWrap, student.name, 5.4);
    drawText(painter, QRectF(stripLeft, rowY(15) - 5, stripWidth, 16),
             Qt::AlignLeft | Qt::TextWordWrap, QStringLiteral("Sınıf / Şube / Öğrenci No"), 5.4,
             true);
    if (content.student)
        drawText(painter, QRectF(stripLeft, rowY(17) - 5, stripWidth, 8), Qt::AlignLeft,
                 QStringLiteral("%1 / %2 / %3")
                     .arg(student.sinif, student.sube, QString::number(student.number)),
                 5.4);

    // Booklet: caption and letters above its row.
    const LayoutField& booklet = layout().field(QStringLiteral("booklet"));
    // The booklet row is the last answer row; its caption sits 21 units above the bubble tops.
    const double bookletY = bubbleCentre(QStringLiteral("booklet"), 0, 0).y();
    drawText(painter, QRectF(stripLeft, bookletY - r - 21, stripWidth, 9), Qt::AlignLeft,
             QStringLiteral("Kitapçık Türü"), 5.8, true);
    for (int k = 0; k < booklet.alphabet.size(); ++k)
        drawText(painter,
                 centredBox(
                     QPointF(bubbleCentre(QStringLiteral("booklet"), 0, k).x(), bookletY - r - 5.5),
                     12, 9),
                 Qt::AlignCenter, booklet.alphabet.mid(k, 1), 5.8, true);
}

void SheetRenderer::paintKtt100(QPainter& painter, const Content& content) const {
    const double d = bubbleDiameter();
    const double r = d / 2;
    const LayoutField& number = layout().field(QStringLiteral("number"));
    const QString name = QStringLiteral("number");
    const double topRow = bubbleCentre(name, 0, 0).y();
    // Midway between the inner frame edge and the top of the first bubble row, so header digits
    // and letters fit inside the frame above row 0.
    const double headerY = (topRow - r + frameLineWidth() / 2) / 2;

    const double numberLeft = bubbleCentre(name, 0, 0).x() - r;
    const double numberRight = bubbleCentre(name, number.count - 1, 0).x() + r;
    // The caption spans y -12 to -2, just above the frame.
    drawText(painter, QRectF(numberLeft - 8, -12, numberRight - numberLeft + 16, 10),
             Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("Öğrenci No"), 6.0, true);
    const QStringList labels = content.student ? precodeLabels(content.student->number)
                                               : QStringList(number.count, QString());
    for (int c = 0; c < number.count; ++c)
        drawText(painter, centredBox(QPointF(bubbleCentre(name, c, 0).x(), headerY), 11, 7),
                 Qt::AlignCenter, labels.value(c), 5.2, true);

    const double digitRight = numberLeft - 0.5;
    for (int digit = 0; digit < 10; ++digit) {
        const double y = bubbleCentre(name, 0, digit).y();
        drawText(painter, QRectF(2.2, y - 3.5, digitRight - 2.2, 7), Qt::AlignCenter,
                 QString::number(digit), 4.6);
    }

    // Question numbers continue across blocks: block b, row q is 25b + q + 1, so block 4 starts at
    // 76.
    for (int b = 0; b < 4; ++b) {
        const QString block = QStringLiteral("answers%1").arg(b + 1);
        const LayoutField& f = layout().field(block);
        for (int k = 0; k < f.alphabet.size(); ++k)
            drawText(painter, centredBox(QPointF(bubbleCentre(block, 0, k).x(), headerY), 11, 7),
                     Qt::AlignCenter, f.alphabet.mid(k, 1), 5.2, true);
        const double right = bubbleCentre(block, 0, 0).x() - r - 0.7;
        for (int q = 0; q < f.count; ++q) {
            const double y = bubbleCentre(block, q, 0).y();
            drawText(painter, QRectF(right - 14, y - 3.5, 14, 7), Qt::AlignRight | Qt::AlignVCenter,
                     QString::number(25 * b + q + 1), 4.6, true);
        }
    }

    const double stripLeft = 3;
    // The strip ends 14 units left of the first answer bubble's edge, where the question-number
    // boxes begin.
    const double stripWidth = bubbleCentre(QStringLiteral("answers1"), 0, 0).x() - r - 14 - 3;
    auto rowY = [&](int row) { return bubbleCentre(QStringLiteral("answers1"), row, 0).y(); };
    const Student student = content.student.value_or(Student{});
    drawText(painter, QRectF(stripLeft, rowY(11) - 4, stripWidth, 7), Qt::AlignLeft,
             QStringLiteral("Adı Soyadı"), 4.6, true);
    drawText(painter, QRectF(stripLeft, rowY(12) - 4, stripWidth, 14),
             Qt::AlignLeft | Qt::TextWordWrap, student.name, 4.6);
    drawText(painter, QRectF(stripLeft, rowY(15) - 4, stripWidth, 7), Qt::AlignLeft,
             QStringLiteral("Sınıf / Şube"), 4.6, true);
    drawText(painter, QRectF(stripLeft, rowY(17) - 4, stripWidth, 7), Qt::AlignLeft,
             QStringLiteral("Öğrenci No"), 4.6, true);
    if (content.student) {
        drawText(painter, QRectF(stripLeft, rowY(16) - 4, stripWidth, 7), Qt::AlignLeft,
                 QStringLiteral("%1 / %2").arg(student.sinif, student.sube), 4.6);
        drawText(painter, QRectF(stripLeft, rowY(18) - 4, stripWidth, 7), Qt::AlignLeft,
                 QString::number(student.number), 4.6);
    }

    const LayoutField& booklet = layout().field(QStringLiteral("booklet"));
    const double bookletY = bubbleCentre(QStringLiteral("booklet"), 0, 0).y();
    // The booklet caption sits on row 21, above the booklet bubbles on the last answer row.
    drawText(painter, QRectF(stripLeft, rowY(21) - 4, stripWidth, 14),
             Qt::AlignLeft | Qt::TextWordWrap, QStringLiteral("Kitapçık\nTürü"), 4.8, true);
    for (int k = 0; k < booklet.alphabet.size(); ++k)
        drawText(
            painter,
            centredBox(QPointF(bubbleCentre(QStringLiteral("booklet"), 0, k).x(), bookletY - r - 4),
                       11, 7),
            Qt::AlignCenter, booklet.alphabet.mid(k, 1), 5.0, true);
}

// Content is not used: wide sheets get no pre-coded digits or student text, only their fixed
// labels.
void SheetRenderer::paintWide(QPainter& painter, const Content&) const {
    const double r = bubbleDiameter() / 2;
    const bool yks = kind() == SheetKind::Yks;
    // Listed top band first (block4 or fen on band 0), pairing each field with the title at the
    // same index.
    const QStringList fields =
        yks ? QStringList{QStringLiteral("block4"), QStringLiteral("block3"),
                          QStringLiteral("block2"), QStringLiteral("block1")}
            : QStringList{QStringLiteral("fen"), QStringLiteral("matematik"),
                          QStringLiteral("sosyal"), QStringLiteral("turkce")};
    QStringList titles;
    if (m_sheet == Sheet::YksPart1)
        titles = {QStringLiteral("FEN BİLİMLERİ"), QStringLiteral("T. MATEMATİK"),
                  QStringLiteral("SOSYAL BİLİMLER"), QStringLiteral("TÜRKÇE")};
    else if (m_sheet == Sheet::YksPart2)
        titles = {QStringLiteral("FEN BİLİMLERİ"), QStringLiteral("MATEMATİK"),
                  QStringLiteral("SOSYAL BİLİMLER-2"),
                  QStringLiteral("TÜRK DİLİ ve EDEB. SOSYAL BİLİMLERİ-1")};
    else
        titles = {QStringLiteral("FEN BİLİMLERİ"), QStringLiteral("MATEMATİK"),
                  QStringLiteral("SOSYAL BİLİMLER"), QStringLiteral("TÜRKÇE")};

    for (int s = 0; s < 4; ++s) {
        const QString& field = fields.at(s);
        const LayoutField& f = layout().field(field);
        // Choice 0 is the band's top row and choice 4 its bottom row, so these bound the whole
        // strip.
        const double top = bubbleCentre(field, 0, 0).y() - r;
        const double bottom = bubbleCentre(field, 0, 4).y() + r;
        // Strip name turned by 90 degrees, left of the frame.
        drawUpwardText(painter, QRectF(-31, top - 6, 26, bottom - top + 12), titles.at(s), 5.0,
                       true);
        // Option letters turned by 90 degrees, reading upward, left of the first column.
        const double letterX = (frameLineWidth() / 2 + bubbleCentre(field, 0, 0).x() - r) / 2;
        for (int k = 0; k < f.alphabet.size(); ++k)
            drawUpwardText(painter,
                           centredBox(QPointF(letterX, bubbleCentre(field, 0, k).y()), 6, 9),
                           f.alphabet.mid(k, 1), 5.0, true);
        // Question numbers above the strip.
        for (int q = 0; q < f.count; ++q)
            drawText(painter, centredBox(QPointF(bubbleCentre(field, q, 0).x(), top - 3.6), 12, 6),
                     Qt::AlignCenter, QString::number(q + 1), 4.2);
    }

    // Number band: digits above the columns, the captions, the booklet and the part mark.
    const QString number = QStringLiteral("number");
    const LayoutField& numberField = layout().field(number);
    // The number rows run bottom-up, so the last item is the top row of the band and item 0 the
    // bottom.
    const double bandTop = bubbleCentre(number, numberField.count - 1, 0).y() - r;
    const double bandBottom = bubbleCentre(number, 0, 0).y() + r;
    for (int digit = 0; digit < 10; ++digit)
        drawText(painter,
                 centredBox(QPointF(bubbleCentre(number, 0, digit).x(), bandTop - 3.6), 12, 6),
                 Qt::AlignCenter, QString::number(digit), 4.6, true);
    drawUpwardText(painter, QRectF(-31, bandTop - 6, 26, bandBottom - bandTop + 12),
                   QStringLiteral("Öğrenci No"), 5.0, true);

    // The first answer field spans all 40 wide columns. columnX reads these percentages directly,
    // so it does not follow a placement function.
    const std::vector<double>& columns = layout().field(fields.at(0)).xs;
    auto columnX = [&](int column) {
        return readingRect().left() + readingRect().width() * columns.at(column) / 100;
    };
    // Row 0 lies below row 1, so this pitch is positive. bandRowY(0) is the top row's centre, and
    // each further row adds one pitch downward.
    const double rowPitch = bubbleCentre(number, 0, 0).y() - bubbleCentre(number, 1, 0).y();
    auto bandRowY = [&](int row) { return bandTop + r + row * rowPitch; }; // row 0 = top

    // Name line between the part mark and the booklet column.
    const double nameLeft = columnX(13) - r;
    const double nameRight = columnX(33) + r;
    // The first dotted line starts 30 units in to leave room for the caption; the second spans the
    // full width one row lower.
    drawText(painter, QRectF(nameLeft, bandRowY(0) - 4.5, 40, 9), Qt::AlignLeft | Qt::AlignVCenter,
             QStringLiteral("Ad Soyad : "), 5.2, true);
    painter.save();
    QPen dotted(Qt::black, 0.5, Qt::DotLine);
    painter.setPen(dotted);
    painter.drawLine(QPointF(nameLeft + 30, bandRowY(0) + 2.5),
                     QPointF(nameRight, bandRowY(0) + 2.5));
    painter.drawLine(QPointF(nameLeft, bandRowY(1) + 2.5), QPointF(nameRight, bandRowY(1) + 2.5));
    painter.restore();

    QString partText;
    if (m_sheet == Sheet::YksPart1)
        partText = QStringLiteral("YKS - I.\nOTURUM\n(TYT)");
    else if (m_sheet == Sheet::YksPart2)
        partText = QStringLiteral("YKS - II.\nOTURUM\n(AYT)");
    else
        partText = QStringLiteral("YGS\nCEVAP\nKÂĞIDI");
    // Part text takes columns 16 to 23 from the third band row down.
    drawText(painter, QRectF(columnX(15) - r, bandRowY(2) - 5, columnX(22) - columnX(15), 30),
             Qt::AlignLeft | Qt::AlignTop, partText, 5.6, true);

    // Booklet bubbles in column 40: letters left of them and the caption beside.
    const double bookletX = columnX(39);
    const QString booklet = QStringLiteral("booklet");
    const LayoutField& bookletField = layout().field(booklet);
    // Only B and A get letters; the space positions carry no bubble and no label.
    for (int k = 0; k < bookletField.alphabet.size(); ++k) {
        if (bookletField.alphabet.at(k) == QLatin1Char(' '))
            continue;
        drawText(painter,
                 centredBox(QPointF(bookletX - r - 4, bubbleCentre(booklet, 0, k).y()), 7, 8),
                 Qt::AlignCenter, bookletField.alphabet.mid(k, 1), 5.2, true);
    }
    drawText(painter, QRectF(columnX(34) - r, bandRowY(2) - 5, columnX(38) - columnX(34), 20),
             Qt::AlignRight | Qt::AlignTop | Qt::TextWordWrap, QStringLiteral("Kitapçık\nTürü"),
             5.0, true);

    if (yks) {
        // The sheet-type mark: lowest row of column 12 for part I, top row for part II.
        const LayoutField& mark = layout().field(QStringLiteral("mark"));
        // In "2   1", '1' is index 4, the bottom row, and '2' is index 0, the top row; the rest of
        // the mark keeps its defaults.
        const int choice = m_sheet == Sheet::YksPart1 ? mark.alphabet.indexOf(QLatin1Char('1'))
                                                      : mark.alphabet.indexOf(QLatin1Char('2'));
        Mark filled;
        filled.field = QStringLiteral("mark");
        filled.choice = choice;
        paintMark(painter, filled);
    }
}

QImage SheetRenderer::render(double pixelsPerUnit, const Content& content) const {
    const QSizeF paper = paperSize();
    // Rounded up so the whole paper fits: Ktt25 at 2 px per unit gives ceil(491.34) ×
    // ceil(1001.58) = 492 × 1002.
    QImage image(static_cast<int>(std::ceil(paper.width() * pixelsPerUnit)),
                 static_cast<int>(std::ceil(paper.height() * pixelsPerUnit)), QImage::Format_RGB32);
    // The image is filled white first, since it is created without defined content.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(pixelsPerUnit, pixelsPerUnit);
    const QMarginsF m = paperMargins();
    paint(painter, QPointF(m.left(), m.top()), content);
    // The painter is ended before the image is returned, so all drawing has finished.
    painter.end();
    return image;
}

// The frame in render() pixel coordinates, unrounded, placed at the left and top margins.
QRectF SheetRenderer::frameRectInImage(double pixelsPerUnit) const {
    const QMarginsF m = paperMargins();
    const QSizeF f = frameSize();
    return {m.left() * pixelsPerUnit, m.top() * pixelsPerUnit, f.width() * pixelsPerUnit,
            f.height() * pixelsPerUnit};
}

// The reading rectangle, to which the layout percentages refer, in the same pixel coordinates as
// render().
QRectF SheetRenderer::readingRectInImage(double pixelsPerUnit) const {
    const QMarginsF m = paperMargins();
    const QRectF r = readingRect().translated(m.left(), m.top());
    return {r.left() * pixelsPerUnit, r.top() * pixelsPerUnit, r.width() * pixelsPerUnit,
            r.height() * pixelsPerUnit};
}

int SheetRenderer::sheetsPerPage(Sheet sheet, bool precoded) {
    return static_cast<int>(pageSlots(sheet, precoded).size());
}

// Top-left frame positions in report units on an A4 page, offset from a 10 mm side and a 10 or 15
// mm top. Pre-coded Ktt25 sheets step by exactly the band size, 245.67 × 500.79, in a 3 × 2 grid.
// Pre-coded Ktt100 sheets step down by the 408-unit band height.
QList<QPointF> SheetRenderer::pageSlots(Sheet sheet, bool precoded) {
    const double side = 10 * kUnitsPerMm;
    const double top = (sheet == Sheet::Ktt25 ? 15 : 10) * kUnitsPerMm;
    const QPointF origin(side, top);
    QList<QPointF> positions;
    switch (sheet) {
    case Sheet::Ktt25:
        if (precoded) {
            for (int row = 0; row < 2; ++row)
                for (int column = 0; column < 3; ++column)
                    positions << origin + QPointF(245.67 * column + 20, 500.79 * row + 39);
        } else {
            for (double y : {44.0, 586.0})
                for (double x : {20.0, 266.0, 515.0})
                    positions << origin + QPointF(x, y);
        }
        break;
    case Sheet::Ktt100:
        if (precoded)
            positions << origin + QPointF(211.33, 48.60) << origin + QPointF(211.33, 408 + 48.60);
        else
            positions << origin + QPointF(148, 66) << origin + QPointF(144, 592);
        break;
    case Sheet::YksPart1:
    case Sheet::YksPart2:
    case Sheet::Ygs:
        positions << origin + QPointF(114.55, 43.84) << origin + QPointF(114.6, 601.0);
        break;
    }
    return positions;
}

bool SheetRenderer::writePdf(const QString& fileName, Sheet sheet, const QList<Content>& contents) {
    return SheetRenderer(sheet).writePdf(fileName, contents);
}

// A4 portrait with no margins at 1200 dpi. The scale of 1200 / 96 = 12.5 device pixels per unit
// lets paint() draw in report units.
bool SheetRenderer::writePdf(const QString& fileName, const QList<Content>& contents) const {
    QPdfWriter writer(fileName);
    writer.setCreator(QStringLiteral("Pelmora LİSE"));
    writer.setTitle(QStringLiteral("Cevap Kâğıtları"));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageOrientation(QPageLayout::Portrait);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    constexpr int kResolution = 1200;
    writer.setResolution(kResolution);

    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    painter.scale(kResolution / 96.0, kResolution / 96.0);
    // One student anywhere switches the whole document to the pre-coded slots.
    const bool precoded = std::any_of(contents.begin(), contents.end(),
                                      [](const Content& c) { return c.student.has_value(); });
    const QList<QPointF> positions = pageSlots(m_sheet, precoded);
    const int perPage = static_cast<int>(positions.size());
    // An empty list still prints one blank sheet, since value(i) yields a default Content.
    const int count = std::max<int>(1, static_cast<int>(contents.size()));
    for (int i = 0; i < count; ++i) {
        // A new page starts every perPage sheets. Seven Ktt25 sheets fill six slots, then sheet 7
        // opens page 2 in slot 0. A failed page break ends painting and reports false.
        if (i > 0 && i % perPage == 0 && !writer.newPage()) {
            painter.end();
            return false;
        }
        paint(painter, positions.at(i % perPage), contents.value(i));
    }
    // The result is the painter's end() result.
    return painter.end();
}
