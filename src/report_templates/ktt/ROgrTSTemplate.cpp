/*
 * Builds the portrait report of all exams of each student. A student group, which breaks on OgrNo,
 * starts a new page and shows the logo, titles, photo and student details. Inside it, a lesson
 * group breaks on Ders and holds the column captions for that lesson's Sorgu rows. A lesson footer
 * then prints the averages. The before-print handler named here works against the object and band
 * names used below: the logo, the photo, and GroupFooter1, whose Puan average it refreshes. A page
 * footer prints the page number.
 */
#include "ROgrTSTemplate.h"

#include "KttTemplateKit.h"

using K = KttTemplateKit;

ReportTemplate ROgrTSTemplate::make() {
    ReportTemplate t = K::page(QStringLiteral("ROgrTS"), QPageLayout::Portrait);
    // Positions the student table (photo) and re-queries the lesson average per block.
    t.beforePrint = QStringLiteral("ROgrTSBeforePrint");
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment center = Qt::AlignCenter;
    const QString pct = QStringLiteral("%2.2f");

    ReportBand student = K::band(ReportBandKind::GroupHeader, QStringLiteral("GroupHeader1"), 380);
    // Each change of OgrNo starts a new page, so one student's exams print together after the
    // header.
    student.condition = K::u("<Sorgu.\"OgrNo\">");
    student.startNewPage = true;
    // The logo first: the handler positions the student table on it, before the photo.
    student.objects << K::logo(0, 0, 240, 200);
    student.objects << K::text(QStringLiteral("Baslik"), 260, 20, 1330, 80,
                               K::u("ÖĞRENCİNİN TÜM SINAVLARI"), 15, true, center);
    student.objects << K::text(QStringLiteral("DersBaslik"), 260, 105, 1330, 60,
                               K::u("DERS: [Uppercase(<Sınav Tanımları.\"Ders\">)]"), 11, true,
                               center);
    // The photo and its frame share the rectangle at 1640, 0 with size 260 by 320. The frame is
    // added after the photo, so it comes later in the band's object list. The picture source is
    // the RESIMJPG field of Ogrenci Bilgileri.
    ReportObject photo =
        ReportObject::makePicture(QStringLiteral("Picture2"), QRectF(1640, 0, 260, 320),
                                  K::u("<Ogrenci Bilgileri.\"RESIMJPG\">"));
    student.objects << photo;
    ReportObject frame =
        ReportObject::makeRect(QStringLiteral("FotoCerceve"), QRectF(1640, 0, 260, 320));
    frame.lineColor = QColor(0xa0, 0xa0, 0xa0);
    student.objects << frame;
    student.objects << K::text(QStringLiteral("SinifSube"), 0, 225, 1600, 55,
                               K::u("Sınıf: [ <Sorgu.\"Sinif\">]   Şubesi:[<Sorgu.\"Sube\">]   "
                                    "No: [<Sorgu.\"OgrNo\">]   "),
                               10, true);
    student.objects << K::text(
        QStringLiteral("AdSoyad"), 0, 280, 1600, 55,
        K::u("Öğrencinin Adı ve Soyadı :[<Sorgu.\"Ad\">] [<Sorgu.\"Soyad\">]"), 10, true);

    ReportBand lesson = K::band(ReportBandKind::GroupHeader, QStringLiteral("GroupHeader2"), 120);
    // This group comes after the student group in the band list and breaks on each change of Ders.
    // Every lesson therefore gets its own captions and averages within a student's pages.
    lesson.condition = K::u("<Sorgu.\"Ders\">");

    ReportBand rows =
        K::band(ReportBandKind::MasterData, QStringLiteral("MasterData1"), K::RowHeight);
    rows.dataSet = QStringLiteral("Sorgu");
    // The widths add up to 1460. D starts at 75 + 190 + 150 + 385 + 90 = 890, which the average
    // cells below rely on.
    const QList<K::Column> columns = {
        {QStringLiteral("SN"), K::u("S.N."), 75, QStringLiteral("[Line]"), {}, center},
        {QStringLiteral("Ders"), K::u("DERS"), 190, K::queryField("Ders"), {}, left},
        {QStringLiteral("SinavKd"), K::u("Sınav Kodu"), 150, K::queryField("SinavKd"), {}, left},
        {QStringLiteral("SinavAd"), K::u("Sınav Adı"), 385, K::queryField("SinavAd"), {}, left},
        {QStringLiteral("SS"), K::u("Soru Say."), 90, K::queryField("SS"), {}, center},
        {QStringLiteral("D"), K::u("Doğru"), 100, K::queryField("D"), {}, center},
        {QStringLiteral("Y"), K::u("Yanlış"), 100, K::queryField("Y"), {}, center},
        {QStringLiteral("N"), K::u("Net"), 110, K::queryField("N"), pct},
        {QStringLiteral("Puan"), K::u("Puan"), 120, K::queryField("Puan"), pct},
        {QStringLiteral("Yuzde"), K::u("Yüzde"), 140, "% " + K::queryField("Yuzde"), pct},
    };
    // The returned x is used as the reference for the bar, which is placed 15 units further right.
    const double x = K::addColumns(lesson, 30, 90, rows, columns);
    // The bar is as long in units as the percentage (box 105 units).
    rows.objects << K::bar(QStringLiteral("Bar1"), x + 15, 9, K::units(105), 30,
                           K::u("<Sorgu.\"Yuzde\">"), 105);

    // Named so that the handler re-queries the average before the footer prints.
    ReportBand averages = K::band(ReportBandKind::GroupFooter, QStringLiteral("GroupFooter1"), 90);
    // Binding the footer to the lesson group prints the averages once per lesson block, not once
    // per student.
    averages.group = QStringLiteral("GroupHeader2");
    averages.objects << K::text(QStringLiteral("Ortalamalar"), 0, 5, 890, 55,
                                K::u("Ortalamalar :   "), 9, true,
                                Qt::AlignRight | Qt::AlignVCenter);
    // Each x is the start of the matching column: 890, 990, 1090, 1200 and 1320. The 890-wide
    // label therefore spans the five columns before D. OrtPuan reads frdbOrtalama."puan" instead
    // of an AVG over the rows.
    const struct {
        const char* name;
        double x, w;
        const char* text;
    } cells[] = {
        {"OrtD", 890, 100, "[AVG(<Sorgu.\"D\">,MasterData1)]"},
        {"OrtY", 990, 100, "[AVG(<Sorgu.\"Y\">,MasterData1)]"},
        {"OrtN", 1090, 110, "[AVG(<Sorgu.\"N\">,MasterData1)]"},
        {"OrtPuan", 1200, 120, "[<frdbOrtalama.\"puan\">]"},
        {"OrtYuzde", 1320, 140, "% [AVG(<Sorgu.\"Yuzde\">,MasterData1)]"},
    };
    for (const auto& c : cells) {
        ReportObject o = K::cell(QString::fromUtf8(c.name), c.x, 5, c.w, 55, K::u(c.text), pct,
                                 Qt::AlignRight | Qt::AlignVCenter, 7.5, true);
        o.fill = QColor(0xf0, 0xf0, 0xf0);
        averages.objects << o;
    }

    ReportBand footer = K::band(ReportBandKind::PageFooter, QStringLiteral("PageFooter1"), 50);
    footer.objects << K::rule(QStringLiteral("Cizgi2"), 0, 5, 1900, 2);
    footer.objects << K::text(QStringLiteral("SayfaNo"), 1300, 10, 600, 40,
                              K::u("Sayfa [Page#] / [TotalPages#]"), 8, false,
                              Qt::AlignRight | Qt::AlignVCenter);

    t.bands << student << lesson << rows << averages << footer;
    return t;
}
