#include "KttExam.h"

#include "Table.h"

QString KttExam::keyFor(const QString& booklet) const {
    static const QString letters = QStringLiteral("ABCD");
    if (booklet.size() != 1)
        return {};
    const qsizetype i = letters.indexOf(booklet);
    return i < 0 ? QString() : keys[i];
}

KttExam KttExam::fromCurrent(const Table& exams) {
    KttExam e;
    e.code = exams.asString(QStringLiteral("SinavKd"));
    e.name = exams.asString(QStringLiteral("SinavAdi"));
    e.lesson = exams.asString(QStringLiteral("Ders"));
    e.date = exams.asDate(QStringLiteral("SinavTar"));
    e.keys[0] = exams.asString(QStringLiteral("CevapA"));
    e.keys[1] = exams.asString(QStringLiteral("CevapB"));
    e.keys[2] = exams.asString(QStringLiteral("CevapC"));
    e.keys[3] = exams.asString(QStringLiteral("CevapD"));
    e.maxPuan = exams.asFloat(QStringLiteral("MaxPuan"));
    e.dy = exams.asInteger(QStringLiteral("DY"));
    return e;
}
