// Draws the four result-band pictures of resources/seed/bantlar (kotu, orta, iyi, pekiyi).
// Not part of the build; run once when the pictures are to change:
//   g++ -std=c++17 -fPIC bantlar_uret.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/bantlar
//   QT_QPA_PLATFORM=offscreen /tmp/bantlar   (writes into the current folder)
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    struct Band { const char* file; const char* word; QColor colour; int mouth; };
    const Band bands[] = {{"kotu", "KÖTÜ", QColor(0xC6, 0x28, 0x28), -1},
                          {"orta", "ORTA", QColor(0xEF, 0x8F, 0x00), 0},
                          {"iyi", "İYİ", QColor(0x2E, 0x7D, 0x32), 1},
                          {"pekiyi", "PEKİYİ", QColor(0x15, 0x65, 0xC0), 2}};
    for (const Band& b : bands) {
        QImage img(240, 180, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(b.colour);
        p.drawRoundedRect(QRectF(6, 6, 228, 168), 18, 18);
        // face
        const QRectF face(78, 14, 84, 84);
        p.setBrush(QColor(0xFF, 0xE0, 0x82));
        p.setPen(QPen(Qt::black, 3));
        p.drawEllipse(face);
        p.setBrush(Qt::black);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(105, 45), 6, 7);
        p.drawEllipse(QPointF(135, 45), 6, 7);
        p.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        QPainterPath mouth;
        mouth.moveTo(100, 72);
        if (b.mouth == 0) {
            mouth.lineTo(140, 72);
        } else {
            const double bend = b.mouth < 0 ? -14 : 10.0 * b.mouth;
            mouth.moveTo(98, b.mouth < 0 ? 80 : 68);
            mouth.quadTo(120, (b.mouth < 0 ? 80 : 68) + bend, 142, b.mouth < 0 ? 80 : 68);
        }
        p.drawPath(mouth);
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setBold(true);
        f.setPixelSize(40);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(6, 104, 228, 64), Qt::AlignCenter, QString::fromUtf8(b.word));
        p.end();
        img.save(QStringLiteral("%1.jpg").arg(QLatin1String(b.file)), "JPG", 88);
    }
}
