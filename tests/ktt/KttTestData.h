/*
 * Builds the shared KTT fixtures on a TDM. Three helpers fill tables the same way: append or edit,
 * then setValue per field, then post. addStudent adds one register student, addExam adds one exam
 * definition with up to four answer keys, and setSettings fills the first settings record with a
 * sound switch and four small JPEG pictures. Marks describes what a student filled in; content
 * turns it into renderer marks, photograph passes those to a CaptureSimulator with a caller-given
 * seed, and writeSheet saves the frame as an image file.
 */
#pragma once

// Shared fixtures of the KTT tests: a fresh data folder with a register, exams and the
// settings record, and webcam pictures of filled KTT sheets.

#include "CaptureSimulator.h"
#include "SheetRenderer.h"
#include "TDM.h"
#include "Table.h"

#include <QBuffer>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <opencv2/imgcodecs.hpp>

namespace ktttest {

// One register row for addStudent, which writes these five fields plus a constant CepTel.
struct Student {
    int no;
    QString sinif;
    QString sube;
    QString ad;
    QString soyad;
};

// Sets the fields between append() and post(), and gives every student the same CepTel value.
inline void addStudent(TDM& dm, const Student& s) {
    Table& t = *dm.TOgrenci();
    t.append();
    t.setValue(QStringLiteral("OgrNo"), s.no);
    t.setValue(QStringLiteral("Sinif"), s.sinif);
    t.setValue(QStringLiteral("Sube"), s.sube);
    t.setValue(QStringLiteral("Ad"), s.ad);
    t.setValue(QStringLiteral("Soyad"), s.soyad);
    t.setValue(QStringLiteral("CepTel"), QStringLiteral("5551112233"));
    t.post();
}

// Appends one TSnvTanim row whose SinavAdi is the code followed by " DENEME". Keys B to D default
// to empty strings, dy to 4 and maxPuan to 100, so a call that passes only keyA defines a booklet
// A key alone.
inline void addExam(TDM& dm, const QString& lesson, const QString& code, const QString& keyA,
                    const QString& keyB = {}, const QString& keyC = {}, const QString& keyD = {},
                    int dy = 4, double maxPuan = 100) {
    Table& t = *dm.TSnvTanim();
    t.append();
    t.setValue(QStringLiteral("Ders"), lesson);
    t.setValue(QStringLiteral("SinavKd"), code);
    t.setValue(QStringLiteral("SinavAdi"), code + QStringLiteral(" DENEME"));
    t.setValue(QStringLiteral("SinavTar"), QDate(2026, 12, 1));
    t.setValue(QStringLiteral("CevapA"), keyA);
    t.setValue(QStringLiteral("CevapB"), keyB);
    t.setValue(QStringLiteral("CevapC"), keyC);
    t.setValue(QStringLiteral("CevapD"), keyD);
    t.setValue(QStringLiteral("DY"), dy);
    t.setValue(QStringLiteral("MaxPuan"), maxPuan);
    t.post();
}

// Encodes a 16x16 image of one colour as JPG into memory, for the picture fields of the settings
// record.
inline QByteArray pictureBytes(const QColor& colour) {
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(colour);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPG");
    return bytes;
}

// Edits the record that first() moves to instead of appending one. Sesuyari is stored as the text
// True or False, and each of the four picture fields gets a different colour.
inline void setSettings(TDM& dm, bool sound) {
    Table& a = *dm.TAyar();
    a.first();
    a.edit();
    a.setValue(QStringLiteral("Sesuyari"),
               sound ? QStringLiteral("True") : QStringLiteral("False"));
    a.setValue(QStringLiteral("kotu"), pictureBytes(Qt::red));
    a.setValue(QStringLiteral("orta"), pictureBytes(Qt::yellow));
    a.setValue(QStringLiteral("iyi"), pictureBytes(Qt::cyan));
    a.setValue(QStringLiteral("pekiyi"), pictureBytes(Qt::green));
    a.post();
}

// What the student marked: digits of the number, booklet letter (or ' ' for none) and one
// character per question ("ABCDE", ' ' blank, '*' two marks: A and B).
struct Marks {
    // Zero-padded to the sheet's digit count by content, e.g. 42 on a Ktt25 sheet becomes 0042.
    int number = 0;
    // Defaults to booklet A; a space leaves the booklet column unmarked.
    QChar booklet = QLatin1Char('A');
    // Question q is drawn in field answers(q / 25 + 1) at item q % 25.
    QString answers;
};

// Every mark gets grey 40. The number is padded to 4 digits on Ktt25 sheets and to 5 otherwise,
// with one number mark per digit whose choice is that digit's value; e.g. 12345 on a Ktt100 sheet
// marks choices 1, 2, 3, 4, 5 at items 0 to 4.
inline SheetRenderer::Content content(SheetRenderer::Sheet sheet, const Marks& m) {
    SheetRenderer::Content c;
    const int digits = sheet == SheetRenderer::Sheet::Ktt25 ? 4 : 5;
    const QString num = QString::number(m.number).rightJustified(digits, QLatin1Char('0'));
    auto mark = [&c](const QString& field, int item, int choice) {
        SheetRenderer::Mark k;
        k.field = field;
        k.item = item;
        k.choice = choice;
        k.grey = 40;
        c.marks.append(k);
    };
    for (int i = 0; i < digits; ++i)
        mark(QStringLiteral("number"), i, num.at(i).digitValue());
    // A space booklet adds no booklet mark; A to D become choices 0 to 3.
    if (m.booklet != QLatin1Char(' '))
        mark(QStringLiteral("booklet"), 0, QStringLiteral("ABCD").indexOf(m.booklet));
    for (int q = 0; q < m.answers.size(); ++q) {
        const QChar a = m.answers.at(q);
        // Answers are split into blocks of 25: question index 30 goes to answers2, item 5.
        const QString field = QStringLiteral("answers%1").arg(q / 25 + 1);
        // '*' marks choices 0 and 1 on the same item, which gives a double mark.
        if (a == QLatin1Char('*')) {
            mark(field, q % 25, 0);
            mark(field, q % 25, 1);
        } else if (a != QLatin1Char(' ')) {
            // Lower-case letters are upper-cased first, so 'b' marks the same square as 'B'.
            mark(field, q % 25, QStringLiteral("ABCDE").indexOf(a.toUpper()));
        }
    }
    return c;
}

// A webcam picture of the filled sheet.
inline cv::Mat photograph(SheetRenderer::Sheet sheet, const Marks& m, std::uint32_t seed = 7) {
    CaptureSimulator sim(seed);
    CaptureSimulator::Sample s;
    s.sheet = sheet;
    s.content = content(sheet, m);
    // Ktt25 sheets are shot under the nominal-640 conditions and every other sheet under
    // nominal-1280; capture fills s.frame.
    CaptureSimulator::Conditions cond = CaptureSimulator::conditions(
        sheet == SheetRenderer::Sheet::Ktt25 ? QStringLiteral("nominal-640")
                                             : QStringLiteral("nominal-1280"));
    sim.capture(s, cond);
    return s.frame;
}

// Joins dir and name with '/' and writes the photograph with OpenCV, which picks the image format
// from the file's extension. Returns the path it wrote to.
inline QString writeSheet(const QString& dir, const QString& name, SheetRenderer::Sheet sheet,
                          const Marks& m, std::uint32_t seed = 7) {
    const QString path = dir + QLatin1Char('/') + name;
    cv::imwrite(path.toStdString(), photograph(sheet, m, seed));
    return path;
}

} // namespace ktttest
