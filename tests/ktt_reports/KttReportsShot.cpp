// Not a test: a real KTT exam for looking at the reports, and the reports window filled in.
//
//   ktt_reports_shot sheets DATA SHEETS   students and exams into DATA, webcam pictures of
//                                         their filled sheets into SHEETS (read them with
//                                         omr-read --data DATA --ktt LESSON EXAM ...)
//   ktt_reports_shot window DATA OUT.png  the reports window on DATA, grabbed to a picture

#include "../ktt/KttTestData.h"
#include "KttLookupBox.h"
#include "TKTTRAPFrm.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <cstdio>

namespace {

// Draws a 160 by 160 picture, a filled circle with PL in white, and returns it encoded as PNG. The
// QBuffer writes straight into the array that is returned.
QByteArray logo() {
    QImage img(160, 160, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x2f, 0x55, 0x8a));
    p.setPen(Qt::NoPen);
    p.drawEllipse(8, 8, 144, 144);
    p.setPen(Qt::white);
    QFont f(QStringLiteral("DejaVu Sans"), 40, QFont::Bold);
    p.setFont(f);
    p.drawText(img.rect(), Qt::AlignCenter, QStringLiteral("PL"));
    p.end();
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

// Returns 1 when the TDM reports a startup error and 0 otherwise; the writes of students, exams
// and sheet files are not checked. The settings row is edited in place, so TAyar needs a first
// row.
int sheets(const QString& dataDir, const QString& sheetDir) {
    using namespace ktttest;
    TDM dm(dataDir);
    if (!dm.startupError().isEmpty())
        return 1;
    QDir().mkpath(sheetDir);
    Table& a = *dm.TAyar();
    a.first();
    a.edit();
    a.setValue(QStringLiteral("OKUL"), QStringLiteral("PELMORA ANADOLU LİSESİ"));
    a.setValue(QStringLiteral("logo"), logo());
    a.post();
    const QString names[] = {"Ayşe",  "Mehmet", "Zeynep", "Emre",  "Elif", "Can",
                             "Selin", "Burak",  "Deniz",  "Kerem", "Ece",  "Onur"};
    const QString surnames[] = {"Yılmaz", "Kaya",   "Demir", "Çelik", "Şahin", "Öztürk",
                                "Aydın",  "Arslan", "Doğan", "Kılıç", "Aslan", "Çetin"};
    const int count = 24;
    // Students 101 to 116 are in class 10 and 117 to 124 in class 11. Names and surnames come from
    // twelve-entry lists.
    for (int i = 0; i < count; ++i)
        addStudent(dm, {101 + i, i < 16 ? QStringLiteral("10") : QStringLiteral("11"),
                        QString(QChar(u'A' + i % 3)), names[i % 12], surnames[(i * 5) % 12]});
    QString key50, keyB50;
    // Question q gets letter (3q + 1) % 5 on booklet A and (2q + 3) % 5 on booklet B, so q = 0
    // gives B and D.
    for (int q = 0; q < 50; ++q) {
        key50 += QChar(u'A' + (q * 3 + 1) % 5);
        keyB50 += QChar(u'A' + (q * 2 + 3) % 5);
    }
    addExam(dm, QStringLiteral("MATEMATİK"), QStringLiteral("MAT-1"), key50, keyB50);
    addExam(dm, QStringLiteral("MATEMATİK"), QStringLiteral("MAT-2"), key50.left(25),
            keyB50.left(25));
    // FİZ-1 has a single booklet whose key is booklet B's first 25 letters.
    addExam(dm, QStringLiteral("FİZİK"), QStringLiteral("FİZ-1"), keyB50.left(25));
    auto answersOf = [](const QString& key, int i, int salt) {
        QString a = key;
        for (int q = 0; q < a.size(); ++q) {
            // A question changes when r = (7q + 11i + 5·salt) % 17 is below i % 7. It becomes
            // blank when r is a multiple of 3, and letter (q + i + 2) % 5 otherwise. Students 101,
            // 108, 115 and 122 never change. For i = 1 and salt 1, q = 5 gives r = 0, a blank.
            const int r = (q * 7 + i * 11 + salt * 5) % 17;
            if (r < (i % 7))
                a[q] = r % 3 == 0 ? QChar(u' ') : QChar(u'A' + (q + i + 2) % 5);
        }
        return a;
    };
    for (int i = 0; i < count; ++i) {
        // Every third student (i % 3 == 2) fills booklet B for both mathematics exams.
        const QChar booklet = i % 3 == 2 ? QLatin1Char('B') : QLatin1Char('A');
        const QString& k = booklet == QLatin1Char('A') ? key50 : keyB50;
        const QString tag = QString::number(101 + i);
        // The 50-answer MAT-1 goes on the Ktt100 form, while MAT-2 and FİZ-1 use Ktt25. Each exam
        // uses its own salt, so a student errs on different questions.
        writeSheet(sheetDir, QStringLiteral("mat1-%1.png").arg(tag), SheetRenderer::Sheet::Ktt100,
                   {101 + i, booklet, answersOf(k, i, 1)}, 100 + i);
        writeSheet(sheetDir, QStringLiteral("mat2-%1.png").arg(tag), SheetRenderer::Sheet::Ktt25,
                   {101 + i, booklet, answersOf(k.left(25), i, 2)}, 200 + i);
        writeSheet(sheetDir, QStringLiteral("fiz1-%1.png").arg(tag), SheetRenderer::Sheet::Ktt25,
                   {101 + i, QLatin1Char('A'), answersOf(keyB50.left(25), i, 3)}, 300 + i);
    }
    return 0;
}

int window(const QString& dataDir, const QString& out) {
    TDM dm(dataDir);
    TKTTRAPFrm w(dm);
    w.resize(1280, 720);
    w.show();
    // lessonClosedUp narrows the exam box to the lesson and opens its list. The list is closed
    // again so it does not appear in the picture.
    w.lessonBox()->setValue(QStringLiteral("MATEMATİK"));
    w.lessonClosedUp();
    w.examBox()->hidePopup();
    w.examBox()->setValue(QStringLiteral("MAT-1"));
    w.classBox()->setText(QStringLiteral("10"));
    w.designBox()->setText(QStringLiteral("ORJ GNL Liste"));
    // Pending events are processed so the boxes' values are painted before the grab.
    QApplication::processEvents();
    return w.grab().save(out) ? 0 : 1;
}

} // namespace

// Exit codes are 0 on success and 1 when a step fails. Any other argument list prints the usage
// line and returns 2.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QLatin1String("sheets"))
        return sheets(args[2], args[3]);
    if (args.size() == 4 && args[1] == QLatin1String("window"))
        return window(args[2], args[3]);
    std::fputs("ktt_reports_shot sheets DATA SHEETS | window DATA OUT.png\n", stderr);
    return 2;
}
