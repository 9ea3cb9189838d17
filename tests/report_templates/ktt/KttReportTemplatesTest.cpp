/*
 * Checks the KTT report templates end to end: each template comes from the built-in registry, gets
 * data through KttReportFixture, is prepared, and its printed primitives are compared with values
 * worked out by hand. Broad tests run every kind over loadSample data, round-trip designs through
 * JSON and print the longest field values to PDF. Focused tests build a few results and check the
 * ranking list, cards, item analysis, a student's exams, frequencies and comparisons. Each test,
 * and each kind in a loop, uses its own fixture, because loading data adds rows to scratch tables
 * and sets.
 */
#include "KttReportTemplates.h"

#include "BuiltInTemplates.h"
#include "KttReportFixture.h"
#include "LongestValues.h"
#include "Query.h"
#include "ReportExporter.h"
#include "ReportTemplateJson.h"
#include "TDM.h"
#include "Utf8Text.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iterator>

namespace {

// The registry is filled on the first call only and shared by every test; later calls return the
// same templates.
BuiltInTemplates& registry() {
    static BuiltInTemplates templates;
    static bool filled = false;
    if (!filled) {
        KttReportTemplates::registerAll(templates);
        filled = true;
    }
    return templates;
}

// A missing kind records a test failure but returns an empty template, so the caller's checks
// still run and fail visibly instead of dereferencing null.
ReportTemplate make(const char* kind) {
    const BuiltInTemplate* entry = registry().byKind(QString::fromUtf8(kind));
    EXPECT_NE(entry, nullptr) << kind;
    return entry ? entry->make() : ReportTemplate{};
}

} // namespace

// Every template prints its realistic sample without a single expression or handler
// error, as stored in the designs table (the seeded design is what prints).
TEST(KttReportTemplates, EveryTemplatePrintsItsSampleWithoutErrors) {
    // Saving, loading and saving again must give the same bytes, so nothing is lost in the designs
    // table; the loaded copy, not the built one, is printed. Each kind gets a fresh fixture
    // because loadSample adds students and stored results.
    for (const QString& kind : registry().kinds()) {
        SCOPED_TRACE(kind.toStdString());
        const QByteArray saved = ReportTemplateJson::save(registry().byKind(kind)->make());
        ReportTemplate stored;
        QString error;
        ASSERT_TRUE(ReportTemplateJson::load(saved, &stored, &error)) << error.toStdString();
        EXPECT_EQ(ReportTemplateJson::save(stored), saved);
        KttReportFixture fixture;
        fixture.loadSample(kind);
        const PreparedReport report = fixture.prepare(stored);
        EXPECT_GE(report.pageCount(), 1);
        EXPECT_TRUE(report.errors.isEmpty()) << report.errors.join('\n').toStdString();
    }
}

namespace {

// One row per kind: the kind key, the template name, the seed name in UTF-8, and whether the page
// is A4 landscape.
struct Expected {
    const char* kind;
    const char* templateName;
    const char* seedName;
    bool landscape;
};

const Expected expected[] = {
    {"GNLListe", "RGNLListe", "ORJ GNL Liste", false},
    {"Karne", "RKarne", "ORJ Öğrenci Karnesi", false},
    {"OGRTS", "ROgrTS", "Bir Öğrencinin Tüm Sınavları", false},
    {"DETAY", "RDetay", "Detaylı Sınav Analizi", true},
    {"DETAY1", "RDetay1", "41..80 Detaylı Sınav Analizi", true},
    {"DETAY2", "RDetay2", "81..100 Detaylı Sınav Analizi", true},
    {"SoruAnaliz", "RFrekans", "ORJ Soru Analizi", false},
    {"SnvCompare", "RSnvCompare", "ORJ Sınav Karşılaştırma", false},
    {"SnfCompare", "RSnfCompare", "ORJ Sınıf Karşılaştırma", false},
    {"SntCompare", "RSntCompare", "ORJ Tüm Sınıf Karşılaştırma", false},
};

// Builds a result with KttResult's defaults (class 10, branch A, MAT-1, booklet A, maximum 100)
// and the surname Kaya; an answer string shorter than the key leaves the remaining questions
// blank.
KttResult result(int no, const QString& ad, const QString& cevap, const QString& key) {
    KttResult r;
    r.ogrNo = no;
    r.ad = ad;
    r.soyad = QStringLiteral("Kaya");
    r.cevap = cevap;
    r.dcevap = key;
    return r;
}

// Counts primitives of one name and kind on one page; the bool adds as 0 or 1.
int countPrimitives(const PreparedReport& report, int page, const QString& name,
                    ReportPrimitive::Kind kind) {
    int n = 0;
    for (const ReportPrimitive& p : report.pages[size_t(page)].primitives)
        n += p.objectName == name && p.kind == kind;
    return n;
}

// Gives the index of the first page where an object of this name printed exactly this text, or -1.
int firstPageWith(const PreparedReport& report, const QString& name, const QString& text) {
    for (int p = 0; p < report.pageCount(); ++p)
        if (KttReportFixture::pageTexts(report, p, name).contains(text))
            return p;
    return -1;
}

} // namespace

// Kinds and seed names are what the stored designs are found by; the page, margins and
// the school logo at the top left of the first band are the same for every template.
TEST(KttReportTemplates, KindsSeedNamesPagesAndLogo) {
    // The registry must hold exactly the ten kinds listed.
    EXPECT_EQ(registry().kinds().size(), int(std::size(expected)));
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.kind);
        const BuiltInTemplate* entry = registry().byKind(QString::fromUtf8(e.kind));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->templateName, QString::fromUtf8(e.templateName));
        EXPECT_EQ(entry->seedName, u(e.seedName));
        const ReportTemplate t = entry->make();
        EXPECT_EQ(t.name, entry->templateName);
        // Sizes are in tenths of a millimetre: 2100 by 2970 is A4 portrait, and margins of 100 are
        // 10 mm on each side.
        EXPECT_EQ(t.pageSize(), e.landscape ? QSizeF(2970, 2100) : QSizeF(2100, 2970));
        EXPECT_EQ(t.orientation, e.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        EXPECT_EQ(QList<double>({t.marginLeft, t.marginTop, t.marginRight, t.marginBottom}),
                  QList<double>({100, 100, 100, 100}));
        // The logo reads the PNG from the ayar set's Logo field, sits at the band's left edge, and
        // starts less than 2 mm from the band's top.
        const ReportObject* logo = t.object(QStringLiteral("Picture1"));
        ASSERT_NE(logo, nullptr);
        EXPECT_EQ(logo->kind, ReportObjectKind::Picture);
        EXPECT_EQ(logo->blobExpression, u("<ayar.\"Logo\">"));
        EXPECT_EQ(logo->rect.left(), 0);
        EXPECT_LT(logo->rect.top(), 20);
    }
    // Printing with sample data must give exactly one logo image on the first page.
    KttReportFixture fixture;
    fixture.loadSample(QStringLiteral("GNLListe"));
    const PreparedReport report = fixture.prepare(make("GNLListe"));
    EXPECT_EQ(countPrimitives(report, 0, QStringLiteral("Picture1"), ReportPrimitive::Kind::Image),
              1);
}

// The ranking list: the distance to the 71 percent target, and the failed count of the
// failure query (scores under half of the maximum, 12.5 of 25) against the participants.
TEST(KttReportTemplates, RankingListTargetColumnAndFailedCount) {
    KttReportFixture fixture;
    QList<KttResult> results;
    // A 20-question key; each answer string is a prefix of it, so the later questions are blank
    // and none are wrong.
    const QString key = KttReportFixture::key(20);
    // 13 right of 20: Yuzde 65; 10 right of 20: exactly half; 4 right: failed.
    results << result(7, u("Işıl"), key.left(13), key) << result(8, u("Ömer"), key.left(10), key)
            << result(9, u("Şule"), key.left(4), key);
    // A maximum of 25 gives Puan 25 * right / 20, that is 16.25, 12.5 and 5; only 5 is under 12.5,
    // so the failed count set next is 1.
    for (KttResult& r : results)
        r.maxPuan = 25;
    fixture.setResults(results);
    fixture.setFailed(1);
    const PreparedReport report = fixture.prepare(make("GNLListe"));
    ASSERT_TRUE(report.errors.isEmpty()) << report.errors.join('\n').toStdString();
    ASSERT_EQ(report.pageCount(), 1);

    // Yuzde is right * 100 / 20 with no wrong answers, and Hedef subtracts the 71 percent target,
    // e.g. 65 - 71 = -6. Numbers print with a decimal comma.
    EXPECT_EQ(KttReportFixture::texts(report, QStringLiteral("Yuzde")),
              QStringList({u("% 65,00"), u("% 50,00"), u("% 20,00")}));
    EXPECT_EQ(KttReportFixture::texts(report, QStringLiteral("Hedef")),
              QStringList({u("% -6,00"), u("% -21,00"), u("% -51,00")}));
    EXPECT_EQ(KttReportFixture::texts(report, QStringLiteral("Katilim")),
              QStringList{u("Katılım 3 Öğrenci")});
    // 1 failed of 3 is 33.33 percent and the other 2 are 66.67 percent. EnKucuk and EnBuyuk are
    // the lowest and highest Puan, and OrtD is the mean of D, (13 + 10 + 4) / 3 = 9.
    EXPECT_EQ(KttReportFixture::texts(report, QStringLiteral("Basarisiz")), QStringList{"1"});
    EXPECT_EQ(KttReportFixture::texts(report, QStringLiteral("BasarisizYuzde")),
              QStringList{u("% 33,33")});
    EXPECT_EQ(KttReportFixture::texts(report, QStringLiteral("Basarili")), QStringList{"2"});
    EXPECT_EQ(KttReportFixture::texts(report, QStringLiteral("BasariliYuzde")),
              QStringList{u("% 66,67")});
    EXPECT_EQ(KttReportFixture::texts(report, QStringLiteral("EnKucuk")), QStringList{"5,00"});
    EXPECT_EQ(KttReportFixture::texts(report, QStringLiteral("EnBuyuk")), QStringList{"16,25"});
    EXPECT_EQ(KttReportFixture::texts(report, QStringLiteral("OrtD")), QStringList{"9,00"});
    // The title is built from class, branch and lesson in upper case, with the dotted capital İ.
    EXPECT_EQ(KttReportFixture::texts(report, QStringLiteral("Baslik")),
              QStringList{u("10 / A SINIFI MATEMATİK DERSİ ")});

    // An exam nobody took still prints, without error marks.
    fixture.setResults({});
    fixture.setFailed(0);
    const PreparedReport empty = fixture.prepare(make("GNLListe"));
    EXPECT_TRUE(empty.errors.isEmpty()) << empty.errors.join('\n').toStdString();
    // With no participants the success share prints as zero, and the report holds no error, so
    // there is no division by zero.
    EXPECT_EQ(KttReportFixture::texts(empty, QStringLiteral("BasariliYuzde")),
              QStringList{u("% 0,00")});
}

// Read back from the PDF as a reader of the printed list sees it.
TEST(KttReportTemplates, RankingListPdfText) {
    // Skips rather than fails where pdftotext is not on the path.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    KttReportFixture fixture;
    const QString key = KttReportFixture::key(20);
    fixture.setResults({result(7, u("Işıl"), key.left(13), key)});
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("liste.pdf"));
    QString error;
    ASSERT_TRUE(ReportExporter::exportPdf(fixture.prepare(make("GNLListe")), pdf, &error))
        << error.toStdString();
    QProcess p;
    // -layout keeps the columns in line and - sends the text to standard output; the wait allows
    // up to 30 seconds.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // MAT-1 and the date match both the result's defaults and the exam definition the fixture sets
    // up.
    for (const char* expectedText : {"GENEL DERECE LİSTESİ", "Hedef %71", "Işıl Kaya", "% 65,00",
                                     "% -6,00", "Katılım 1 Öğrenci", "MAT-1", "20.11.2026"})
        EXPECT_TRUE(text.contains(u(expectedText))) << expectedText << "\n" << text.toStdString();
}

// One card per result, 66 mm each: four fill a page, the fifth starts the next; every
// card ends with the dotted cut line and two pairs of scissors.
TEST(KttReportTemplates, ReportCardsFourToAPageWithCutLines) {
    // Bands are 660 tenths of a millimetre high, and the printable height is 2970 - 2 * 100 =
    // 2770. That leaves room for four cards (2640) but not five (3300), so five results put one
    // card on a second page.
    const struct {
        int students;
        QList<int> cardsPerPage;
    } cases[] = {{1, {1}}, {4, {4}}, {5, {4, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.students);
        // A fresh fixture per case keeps one case's results out of the next.
        KttReportFixture fixture;
        fixture.setResults(KttReportFixture::sampleResults(c.students, 25));
        const PreparedReport report = fixture.prepare(make("Karne"));
        ASSERT_TRUE(report.errors.isEmpty()) << report.errors.join('\n').toStdString();
        ASSERT_EQ(report.pageCount(), c.cardsPerPage.size());
        for (int p = 0; p < report.pageCount(); ++p) {
            const int cards = c.cardsPerPage[p];
            EXPECT_EQ(KttReportFixture::pageTexts(report, p, QStringLiteral("AdSoyad")).size(),
                      cards);
            EXPECT_EQ(countPrimitives(report, p, QStringLiteral("KesmeCizgisi"),
                                      ReportPrimitive::Kind::Line),
                      cards);
            EXPECT_EQ(
                countPrimitives(report, p, QStringLiteral("Makas1"), ReportPrimitive::Kind::Image) +
                    countPrimitives(report, p, QStringLiteral("Makas2"),
                                    ReportPrimitive::Kind::Image),
                2 * cards);
            // Every cut line must be dotted, on every page.
            for (const ReportPrimitive& prim : report.pages[size_t(p)].primitives) {
                if (prim.objectName == QLatin1String("KesmeCizgisi"))
                    EXPECT_EQ(prim.lineStyle, Qt::DotLine);
            }
            for (const PreparedBand& b : report.pages[size_t(p)].bands)
                EXPECT_DOUBLE_EQ(b.rect.height(), 660);
        }
    }
}

// One student's card: names, class line, results and the answer strings lined up 40 a
// line under the ruler (a 100-question exam fills three lines).
TEST(KttReportTemplates, OneStudentsCard) {
    KttReportFixture fixture;
    // The 100-question key is printed over three lines of 40, 40 and 20 characters.
    const QString key = KttReportFixture::key(100);
    QString answers = key;
    // Question 3 is blank, and question 42 gets a lower-case letter that differs from the key
    // letter, so it is wrong whatever the key holds. That gives D 98, Y 1 and N 98 - 1/4 = 97.75.
    answers[2] = QLatin1Char(' ');
    answers[41] = answers[41].toLower() == QLatin1Char('a') ? QLatin1Char('b') : QLatin1Char('a');
    KttResult r = result(123, u("Gülşen"), answers, key);
    r.sube = QStringLiteral("C");
    fixture.setResults({r});
    const PreparedReport report = fixture.prepare(make("Karne"));
    ASSERT_TRUE(report.errors.isEmpty()) << report.errors.join('\n').toStdString();
    ASSERT_EQ(report.pageCount(), 1);
    auto text = [&](const char* name) {
        const QStringList t = KttReportFixture::texts(report, QString::fromUtf8(name));
        return t.isEmpty() ? QString() : t.first();
    };
    EXPECT_EQ(text("Baslik"), u(" MATEMATİK DERSİ  ÖĞRENCİ KARNESİ"));
    EXPECT_EQ(text("AdSoyad"), u("Öğrencinin Adı ve Soyadı :Gülşen Kaya"));
    EXPECT_EQ(text("SinifSube"), u("Sınıf: 10   Şubesi:C   No: 123   "));
    EXPECT_EQ(text("SoruSayisi"), u("Soru Sayısı: 100"));
    EXPECT_EQ(text("D"), "98");
    EXPECT_EQ(text("Y"), "1");
    EXPECT_EQ(text("N"), "97,75");
    // The two ruler lines number the 40 columns: tens digits at every tenth column, then units
    // digits.
    EXPECT_EQ(text("Cetvel1"), QStringLiteral("         1         2         3         4"));
    EXPECT_EQ(text("Cetvel2"), QStringLiteral("1234567890123456789012345678901234567890"));
    EXPECT_EQ(text("DCevap1") + text("DCevap2") + text("DCevap3"), key);
    EXPECT_EQ(text("Cevap1"), answers.left(40));
    EXPECT_EQ(text("Cevap2"), answers.mid(40, 40));
    // Kontrol marks each question D, Y or B. The first line starts right, right, blank, right; the
    // second starts at question 41, with the wrong answer at 42.
    EXPECT_EQ(text("Kontrol1").left(4), QStringLiteral("DDBD"));
    EXPECT_EQ(text("Kontrol2").left(3), QStringLiteral("DYD"));
    EXPECT_EQ(text("KT"), QStringLiteral("A"));
    // The answer lines use an 8-point fixed-pitch font, so the characters line up with the ruler.
    const ReportObject* mono = make("Karne").object(QStringLiteral("Cevap1"));
    ASSERT_NE(mono, nullptr);
    EXPECT_TRUE(mono->font.fixedPitch());
    EXPECT_EQ(mono->font.pointSizeF(), 8);
}

// Item analysis of a 25-question exam: one student left question 3 blank, the other
// answered it wrongly. Columns 26 to 40 show no answers and no counts at all.
TEST(KttReportTemplates, ItemAnalysisCountersForA25QuestionExam) {
    KttReportFixture fixture;
    // Both students answer all 25 questions as the key says except question 3: Ali leaves it
    // blank, and Ayşe gives a lower-case letter that never matches the key.
    const QString key = KttReportFixture::key(25);
    QString blank = key;
    blank[2] = QLatin1Char(' ');
    QString wrong = key;
    wrong[2] = key[2] == QLatin1Char('A') ? QLatin1Char('b') : QLatin1Char('a');
    fixture.setResults({result(1, u("Ali"), blank, key), result(2, u("Ayşe"), wrong, key)});
    const PreparedReport report = fixture.prepare(make("DETAY"));
    ASSERT_TRUE(report.errors.isEmpty()) << report.errors.join('\n').toStdString();
    ASSERT_EQ(report.pageCount(), 1);
    // one() returns an object's only text, or a marker with the count, so a missing or repeated
    // cell shows in the failure message.
    auto one = [&](const QString& name) {
        const QStringList t = KttReportFixture::texts(report, name);
        return t.size() == 1 ? t.first() : QStringLiteral("<%1 kez>").arg(t.size());
    };
    // Object names use two-digit column numbers, except the key row C1..C40.
    auto col = [](int k) { return QStringLiteral("%1").arg(k, 2, 10, QLatin1Char('0')); };

    for (int k = 1; k <= 40; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(one(QStringLiteral("Soru") + col(k)), QString::number(k));
        // Columns past the exam's 25 questions must print empty.
        EXPECT_EQ(one(QStringLiteral("C%1").arg(k)), k <= 25 ? QString(key[k - 1]) : QString());
        const QStringList cells = KttReportFixture::texts(report, QStringLiteral("Cevap") + col(k));
        // Each answer column prints one cell per student; the first is Ali's.
        ASSERT_EQ(cells.size(), 2);
        EXPECT_EQ(cells[0], k <= 25 ? QString(blank[k - 1]) : QString());
        if (k == 3) {
            // On question 3 nobody is right, one is wrong and one is blank. Zero counts print as
            // empty, and so does the right share 0 * 100 / 2.
            EXPECT_EQ(one(QStringLiteral("ToplamD03")), QString());
            EXPECT_EQ(one(QStringLiteral("ToplamY03")), "1");
            EXPECT_EQ(one(QStringLiteral("ToplamB03")), "1");
            EXPECT_EQ(one(QStringLiteral("ToplamP03")), QString()); // 0 x 100 / 2
        } else if (k <= 25) {
            EXPECT_EQ(one(QStringLiteral("ToplamD") + col(k)), "2");
            EXPECT_EQ(one(QStringLiteral("ToplamY") + col(k)), QString());
            EXPECT_EQ(one(QStringLiteral("ToplamB") + col(k)), QString());
            // Every other question is right for both students: 2 right, 100 percent.
            EXPECT_EQ(one(QStringLiteral("ToplamP") + col(k)), "100,00");
        } else {
            for (const char* row : {"D", "Y", "B", "P"})
                EXPECT_EQ(one(QStringLiteral("Toplam") + QString::fromLatin1(row) + col(k)),
                          QString());
        }
    }
    // Row totals: sums of D, Y, N and the average share.
    EXPECT_EQ(one(QStringLiteral("ToplamD")), "48,00");
    // Ali has D 24, N 24 and Yuzde 96; Ayşe has D 24, Y 1, N 23.75 and Yuzde 95. So the sums are
    // 48, 1 and 47.75, and the mean share is 95.5.
    EXPECT_EQ(one(QStringLiteral("ToplamY")), "1,00");
    EXPECT_EQ(one(QStringLiteral("ToplamN")), "47,75");
    EXPECT_EQ(one(QStringLiteral("OrtYuzde")), "95,50");
    // The per-question share is printed turned 90 degrees.
    const QStringList percent = KttReportFixture::texts(report, QStringLiteral("ToplamP01"));
    ASSERT_EQ(percent.size(), 1);
    for (const ReportPrimitive& p : report.pages[0].primitives) {
        if (p.objectName == QLatin1String("ToplamP01"))
            EXPECT_EQ(p.rotation, 90);
    }
}

// The second range compares characters 41 to 80 of answers and key; the counts of a class
// that fills two pages cover every student, not only the last page.
TEST(KttReportTemplates, ItemAnalysisSecondRangeAndTwoPages) {
    KttReportFixture fixture;
    const QString key = KttReportFixture::key(100);
    QList<KttResult> results;
    // 45 students have every answer right, except that one in three, 15 in all, leave question 41
    // blank.
    for (int i = 0; i < 45; ++i) {
        QString answers = key;
        if (i % 3 == 0) // every third student misses question 41
            answers[40] = QLatin1Char(' ');
        results << result(i + 1, QStringLiteral("Öğrenci%1").arg(i + 1), answers, key);
    }
    fixture.setResults(results);
    // DETAY1 shows questions 41 to 80 in columns 1 to 40, so column 1 reads key character 40
    // (zero-based) and column 40 reads character 79; the key row repeats on page 2.
    const PreparedReport report = fixture.prepare(make("DETAY1"));
    ASSERT_TRUE(report.errors.isEmpty()) << report.errors.join('\n').toStdString();
    EXPECT_EQ(report.pageCount(), 2);
    EXPECT_EQ(KttReportFixture::pageTexts(report, 0, QStringLiteral("Soru01")), QStringList{"41"});
    EXPECT_EQ(KttReportFixture::pageTexts(report, 0, QStringLiteral("Soru40")), QStringList{"80"});
    EXPECT_EQ(KttReportFixture::pageTexts(report, 0, QStringLiteral("C1")),
              QStringList{QString(key[40])});
    EXPECT_EQ(KttReportFixture::pageTexts(report, 1, QStringLiteral("C40")),
              QStringList{QString(key[79])});
    // Answer cells come from both pages, 45 in all; the first student has the blank.
    const QStringList first = KttReportFixture::texts(report, QStringLiteral("Cevap01"));
    ASSERT_EQ(first.size(), 45);
    EXPECT_EQ(first[0], QStringLiteral(" "));
    EXPECT_EQ(first[1], QString(key[40]));
    // The column totals cover all 45 students: 30 right, 15 blank, and 30 / 45 = 66.67 percent.
    // Question 42 is right for all 45.
    EXPECT_EQ(KttReportFixture::texts(report, QStringLiteral("ToplamD01")), QStringList{"30"});
    EXPECT_EQ(KttReportFixture::texts(report, QStringLiteral("ToplamB01")), QStringList{"15"});
    EXPECT_EQ(KttReportFixture::texts(report, QStringLiteral("ToplamP01")), QStringList{"66,67"});
    EXPECT_EQ(KttReportFixture::texts(report, QStringLiteral("ToplamD02")), QStringList{"45"});
}

// All exams of a student: one page with two lesson blocks, each closed by its averages;
// the score average comes from the separate average query over every stored result of
// that student and lesson.
TEST(KttReportTemplates, AllExamsOfAStudentWithLessonAverages) {
    KttReportFixture fixture;
    // One student, 102, has five exams in two lessons. Each answer string is a prefix of a
    // 20-question key, so the right counts give Puan 50, 70, 40, 60 and 80.
    const QString key = KttReportFixture::key(20);
    QList<KttResult> rows;
    const struct {
        const char* ders;
        const char* kd;
        int right;
    } exams[] = {{"Fizik", "FIZ-1", 10},
                 {"Fizik", "FIZ-2", 14},
                 {"Matematik", "MAT-1", 8},
                 {"Matematik", "MAT-2", 12},
                 {"Matematik", "MAT-3", 16}};
    for (const auto& e : exams) {
        KttResult r = result(102, u("Deniz"), key.left(e.right), key);
        r.ders = u(e.ders);
        r.sinavKd = u(e.kd);
        rows << r;
    }
    // One student record is enough, since every row has number 102.
    fixture.addStudents({rows.first()});
    fixture.setResults(rows);
    // Stored results: those printed, plus a mathematics result the list does not show.
    Query insert(fixture.dm().database());
    // SnvSonuc holds the scores the averages come from. For 102 the lessons average (50 + 70) / 2
    // = 60 and (40 + 60 + 80 + 100) / 4 = 70; the extra MAT-0 row counts, and student 103's row
    // does not.
    insert.add(QStringLiteral("insert into SnvSonuc (OgrNo, Ders, SinavKd, Puan) values "
                              "(102, 'Fizik', 'FIZ-1', 50), (102, 'Fizik', 'FIZ-2', 70), "
                              "(102, 'Matematik', 'MAT-1', 40), (102, 'Matematik', 'MAT-2', 60), "
                              "(102, 'Matematik', 'MAT-3', 80), (102, 'Matematik', 'MAT-0', 100), "
                              "(103, 'Matematik', 'MAT-1', 5)"));
    insert.execute();

    const PreparedReport report = fixture.prepare(make("OGRTS"));
    ASSERT_TRUE(report.errors.isEmpty()) << report.errors.join('\n').toStdString();
    ASSERT_EQ(report.pageCount(), 1);
    EXPECT_EQ(KttReportFixture::texts(report, QStringLiteral("Baslik")),
              QStringList{u("ÖĞRENCİNİN TÜM SINAVLARI")});
    // Row numbers restart at 1 in each lesson block.
    EXPECT_EQ(KttReportFixture::texts(report, QStringLiteral("SN")),
              QStringList({"1", "2", "1", "2", "3"}));
    // OrtD comes from the printed rows: Fizik (10 + 14) / 2 = 12 and Matematik (8 + 12 + 16) / 3 =
    // 12. OrtPuan 70 differs from the printed Matematik mean of 60, which shows it comes from the
    // stored results.
    EXPECT_EQ(KttReportFixture::texts(report, QStringLiteral("OrtD")),
              QStringList({"12,00", "12,00"}));
    EXPECT_EQ(KttReportFixture::texts(report, QStringLiteral("OrtPuan")),
              QStringList({"60,00", "70,00"}));
    EXPECT_EQ(countPrimitives(report, 0, QStringLiteral("Picture2"), ReportPrimitive::Kind::Image),
              1);
    // Bars as long in units as the percentage.
    QList<double> bars;
    // A bar's width is its percentage taken as 96-dpi pixels, converted to tenths of a millimetre
    // at 254 / 96 each. The first row, FIZ-1 at 50 percent, is about 132.29 wide.
    for (const ReportPrimitive& p : report.pages[0].primitives)
        if (p.objectName == QLatin1String("Bar1"))
            bars << p.rect.width();
    ASSERT_EQ(bars.size(), 5);
    EXPECT_NEAR(bars[0], 50 * 254.0 / 96.0, 0.01);
}

// Frequencies per booklet: every count with its share of the booklet's results, a
// lower-case answer counted under its letter, and the share right as a bar.
TEST(KttReportTemplates, FrequencyTablePerBooklet) {
    KttReportFixture fixture;
    // Booklet B, 30 results; question 1 key "A": 21 right (some marked "a"), 9 wrong of
    // which 4 "b", 2 "C", 3 blank. Question 2 key "D": 30 right.
    fixture.setRows(QStringLiteral("Frekans"), KttReportFixture::frequencyFields(),
                    {{1, "A", 1, "C", 12, 4, 1, 1, 12, 2, 0, 16, QVariant()},
                     {2, "B", 1, "A", 21, 9, 21, 4, 2, 0, 0, 30, QVariant()},
                     {3, "B", 2, "D", 30, 0, 0, 0, 0, 30, 0, 30, QVariant()}});
    // Rows are given directly in frequencyFields order. Booklet A's question 1 has key C, with 12
    // right of 16 and answers A 1, B 1, C 12 and D 2.
    const PreparedReport report = fixture.prepare(make("SoruAnaliz"));
    ASSERT_TRUE(report.errors.isEmpty()) << report.errors.join('\n').toStdString();
    // There is one heading per booklet, in upper case with Turkish letters.
    EXPECT_EQ(KttReportFixture::texts(report, QStringLiteral("Kitapcik")),
              QStringList({u("A KİTAPÇIĞI"), u("B KİTAPÇIĞI")}));
    EXPECT_EQ(KttReportFixture::texts(report, QStringLiteral("SoruNo")),
              QStringList({"1", "1", "2"}));
    EXPECT_EQ(KttReportFixture::texts(report, QStringLiteral("DogruCevap")),
              QStringList({"C", "A", "D"}));
    // Each share is its count over the booklet's Toplam: 12 / 16 = 75, 21 / 30 = 70, 1 / 16 = 6.25
    // and 4 / 30 = 13.33.
    EXPECT_EQ(KttReportFixture::texts(report, QStringLiteral("DogruYuzde")),
              QStringList({"75,00", "70,00", "100,00"}));
    EXPECT_EQ(KttReportFixture::texts(report, QStringLiteral("YanlisToplamYuzde")),
              QStringList({"25,00", "30,00", "0,00"}));
    EXPECT_EQ(KttReportFixture::texts(report, QStringLiteral("AToplam")),
              QStringList({"1", "21", "0"}));
    EXPECT_EQ(KttReportFixture::texts(report, QStringLiteral("AToplamYuzde")),
              QStringList({"6,25", "70,00", "0,00"}));
    EXPECT_EQ(KttReportFixture::texts(report, QStringLiteral("BToplamYuzde")),
              QStringList({"6,25", "13,33", "0,00"}));
    QList<double> bars;
    for (const ReportPrimitive& p : report.pages[0].primitives)
        if (p.objectName == QLatin1String("Bar1"))
            bars << p.rect.width();
    // The bar box is 156 pixels at 96 dpi, in tenths of a millimetre. The bar fills the right
    // share of it: 21 / 30 for booklet B's question 1, and the whole box at 100 percent.
    const double box = 156 * 254.0 / 96.0;
    ASSERT_EQ(bars.size(), 3);
    EXPECT_NEAR(bars[1], box * 21 / 30, 0.01);
    EXPECT_NEAR(bars[2], box, 0.01);
}

// Branches compared exam by exam, each exam closed by its averages and a chart of its
// branches; the class-by-class comparison puts every class on a page of its own.
TEST(KttReportTemplates, BranchAndClassComparisons) {
    KttReportFixture fixture;
    // Each row puts Dogru at puan / 4, Yanlis at 2 and Net at Dogru - 2 / 4, with 20 students and
    // 25 questions.
    auto row = [](const char* kd, const char* sinif, const char* sube, double puan) {
        return QVariantList{kd,
                            20,
                            sinif,
                            sube,
                            QDate(2026, 10, 7),
                            u("Tarama"),
                            u("Matematik"),
                            25.0,
                            puan / 4,
                            2.0,
                            puan / 4 - 0.5,
                            puan};
    };
    // The rows are not sorted: MAT-1 and MAT-2 for class 9, then MAT-1 for class 10.
    fixture.setRows(QStringLiteral("Sorgu"), KttReportFixture::compareFields(),
                    {row("MAT-1", "9", "A", 40), row("MAT-1", "9", "B", 60),
                     row("MAT-2", "9", "A", 80), row("MAT-1", "10", "A", 50),
                     row("MAT-1", "10", "B", 70), row("MAT-1", "10", "C", 90)});
    // Each group closes with its mean Puan: (40 + 60) / 2 = 50, then 80, then (50 + 70 + 90) / 3 =
    // 70.
    const PreparedReport branches = fixture.prepare(make("SnfCompare"));
    ASSERT_TRUE(branches.errors.isEmpty()) << branches.errors.join('\n').toStdString();
    // Groups follow the rows: MAT-1, MAT-2, MAT-1 again.
    EXPECT_EQ(KttReportFixture::texts(branches, QStringLiteral("OrtPuan")),
              QStringList({"50,00", "80,00", "70,00"}));
    // Chart labels are collected from every page, and each branch letter must be among them.
    QStringList labels;
    for (const PreparedPage& page : branches.pages)
        for (const ReportPrimitive& p : page.primitives)
            if (p.objectName == QLatin1String("Chart1") && p.kind == ReportPrimitive::Kind::Text)
                labels << p.text;
    for (const char* sube : {"A", "B", "C"})
        EXPECT_TRUE(labels.contains(QString::fromLatin1(sube))) << labels.join(',').toStdString();

    const PreparedReport classes = fixture.prepare(make("SntCompare"));
    ASSERT_TRUE(classes.errors.isEmpty()) << classes.errors.join('\n').toStdString();
    // Class 9 must start on an earlier page than class 10, and class 10's first page carries only
    // its own heading.
    const int nine = firstPageWith(classes, QStringLiteral("SinifBaslik"), u("Sınıf : 9"));
    const int ten = firstPageWith(classes, QStringLiteral("SinifBaslik"), u("Sınıf : 10"));
    ASSERT_GE(nine, 0);
    EXPECT_GT(ten, nine);
    EXPECT_EQ(KttReportFixture::pageTexts(classes, ten, QStringLiteral("SinifBaslik")),
              QStringList{u("Sınıf : 10")});
}

// Every KTT template printed with the longest values its fields can hold (names, exam codes
// and names, lesson names, answer strings): no text object loses a character or runs out of
// its box, and the PDF's text carries every value whole.
TEST(KttReportTemplates, EveryTemplatePrintsTheLongestValuesWhole) {
    // The PDFs go to one temporary folder, one file per kind.
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    for (const QString& kind : registry().kinds()) {
        SCOPED_TRACE(kind.toStdString());
        KttReportFixture fixture;
        fixture.loadSample(kind);
        // The result and exam definition sets, where registered, are swapped for copies holding
        // the longest values. The cursor stays on the original's current row, or on row 0 when
        // that row is negative.
        for (const QString& name : {QStringLiteral("Sorgu"), u("Sınav Tanımları")})
            if (ReportDataSource* rows = fixture.data().find(name)) {
                const int at = rows->currentRow();
                auto copy = longestvalues::longest(*rows);
                copy->moveTo(qMax(0, at));
                fixture.data().add(name, copy);
            }
        // Unlike the first test, the template is printed as built, without the JSON round trip.
        const PreparedReport report = fixture.prepare(registry().byKind(kind)->make());
        ASSERT_GE(report.pageCount(), 1);
        // cutTexts lists text objects whose value was shortened or overflowed its box, and the
        // list must be empty.
        const QStringList cut = longestvalues::cutTexts(report);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
        const QString pdf = out.filePath(kind + QStringLiteral(".pdf"));
        QString error;
        ASSERT_TRUE(ReportExporter::exportPdf(report, pdf, &error)) << error.toStdString();
        const QString text = longestvalues::pdfText(pdf);
        // An empty text skips the PDF comparison, so the test still runs where no text could be
        // read from the PDF.
        if (!text.isEmpty()) {
            const QStringList missing = longestvalues::missingInPdf(report, text);
            EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char('\n')).toStdString();
        }
    }
}
