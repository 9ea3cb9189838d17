/*
 * Tests the text language of report memos: bracketed expressions with fields written as
 * DataSet."Field", with or without angle brackets, variables, arithmetic, comparisons, functions
 * and display formats. The expressions are evaluated against a fake context holding fields and
 * variables, with a Turkish locale. The tests check printed texts, the error marker for bad
 * expressions, the sole value kept for exports, how aggregate calls are parsed, and the value
 * formatter on its own.
 */
#include "ReportExpression.h"

#include "FakeExpressionContext.h"
#include "QStringPrinter.h"
#include "ReportMemoText.h"
#include "ReportValueFormatter.h"
#include "Utf8Text.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

class ReportExpressionTest : public ::testing::Test {
protected:
    // Fields are set under data set names with spaces and Turkish letters, and Bos has a null
    // value.
    void SetUp() override {
        m_context.setField(u("Sorgu"), u("Ders"), u("fizik ve kimya"));
        m_context.setField(u("Sorgu"), u("Yuzde"), 65.0);
        m_context.setField(u("Sorgu"), u("D"), 12);
        m_context.setField(u("Sorgu"), u("Y"), 4);
        m_context.setField(u("Sorgu"), u("Ad"), u("Işıl"));
        m_context.setField(u("Sorgu"), u("Sinif"), 10);
        m_context.setField(u("Sorgu"), u("Sube"), u("B"));
        m_context.setField(u("Sorgu"), u("Bos"), QVariant());
        m_context.setField(u("Sınav Tanımları"), u("SinavAdi"), u("1. Dönem Ortak Sınav"));
        m_context.setField(u("Sınav Tanımları"), u("SinavTar"), QDate(2024, 3, 7));
        m_context.setField(u("Ogrenci Bilgileri"), u("Öğrenci Adı"), u("Şükrü"));
        m_context.setVariable(u("Line"), 3);
        m_context.setVariable(u("Line#"), 27);
        m_context.setVariable(u("Page#"), 2);
        m_context.setVariable(u("TotalPages#"), 5);
    }

    QString memo(const QString& text, const QString& format = {}) {
        // Parses the memo and evaluates it with the third argument false. In the sole-value test
        // the same argument true makes a zero result print as empty text.
        return ReportMemoText::parse(text).evaluate(m_context, format, false, m_locale).text;
    }

    FakeExpressionContext m_context;
    // The Turkish locale gives a decimal comma, a dot for thousands and the dotted upper-case İ.
    QLocale m_locale{QLocale::Turkish, QLocale::Turkey};
};

TEST_F(ReportExpressionTest, TextsOfReportsPrintTheirFieldsVariablesAndCalculations) {
    const struct {
        const char* text;
        const char* format;
        const char* expected;
    } cases[] = {
        // fields with Turkish names and spaces, with and without angle brackets
        {"Sınav Adı     : [Sınav Tanımları.\"SinavAdi\"] ", "",
         "Sınav Adı     : 1. Dönem Ortak Sınav "},
        {"[<Ogrenci Bilgileri.\"Öğrenci Adı\">]", "", "Şükrü"},
        {"[<Sorgu.\"Sinif\">] / [Sorgu.\"Sube\"] SINIFI", "", "10 / B SINIFI"},
        {"Sınıf: [ <Sorgu.\"Sinif\">]", "", "Sınıf: 10"},
        {"[Sınav Tanımları.\"SinavTar\"]", "", "07.03.2024"},
        // Turkish upper case: i becomes İ, ı becomes I
        {"[Uppercase(<Sorgu.\"Ders\">)] DERSİ", "", "FİZİK VE KİMYA DERSİ"},
        {"[Uppercase(<Sorgu.\"Ad\">)]", "", "IŞIL"},
        // variables
        {"[Line]. satır, [Line#]. kayıt, sayfa [Page#] / [TotalPages#]", "",
         "3. satır, 27. kayıt, sayfa 2 / 5"},
        // arithmetic, display formats with the Turkish decimal comma
        {"% [<Sorgu.\"Yuzde\"> - 71]", "%2.2f", "% -6,00"},
        {"[<Sorgu.\"D\"> - <Sorgu.\"Y\"> / 4]", "%2.2f", "11,00"},
        {"[(<Sorgu.\"D\"> - <Sorgu.\"Y\">) * 100 / 16]", "", "50"},
        {"[<Sorgu.\"Yuzde\"> * 1000 + 0.5]", "%2.2n", "65.000,50"},
        {"[<Sorgu.\"D\"> div 5] [<Sorgu.\"D\"> mod 5]", "", "2 2"},
        {"[FormatFloat('0.00', <Sorgu.\"Yuzde\"> / 3)]", "", "21,67"},
        {"[FormatFloat('#,##0.0', 1234567.25)]", "", "1.234.567,3"},
        {"[12.5]", "%d", "12"},
        // comparisons, conditionals, concatenation
        {"[IIF(<Sorgu.\"Yuzde\"> >= 50, 'Başarılı', 'Başarısız')]", "", "Başarılı"},
        {"[IIF(<Sorgu.\"Yuzde\"> > 70 and <Sorgu.\"D\"> > 10, 'A', 'B')]", "", "B"},
        {"[IIF(<Sorgu.\"Sube\"> = 'B', 'evet', 'hayır')]", "", "evet"},
        {"[IIF(<Sorgu.\"Bos\"> = '', 'boş', 'dolu')]", "", "boş"},
        {"[<Sorgu.\"Ad\"> + ' ' + 'Kaya']", "", "Işıl Kaya"},
        {"[Copy('ABCDE', 2, 3)] [Length('çğşı')]", "", "BCD 4"},
        // literal text keeps a lone bracket
        {"Not [tamam", "", "Not [tamam"},
    };
    // Traced: 12 - 4 / 4 is 11 since division binds first; 65 * 1000 + 0.5 with %2.2n prints
    // "65.000,50"; 12 div 5 and 12 mod 5 are both 2; 65 / 3 with '0.00' prints "21,67"; 12.5 with
    // %d prints "12".
    for (const auto& c : cases)
        EXPECT_EQ(memo(u(c.text), u(c.format)), u(c.expected)) << c.text;
}

TEST_F(ReportExpressionTest, BadExpressionPrintsAMarkerAndTheRestOfTheText) {
    // Each case has a different failure, from an unknown field or data set to a syntax error, an
    // unknown function or a wrong argument count.
    const char* bad[] = {
        "Puan: [<Sorgu.\"Yok\">] puan",       // unknown field
        "Puan: [<Bilinmeyen.\"Puan\">] puan", // unknown data set
        "Puan: [1 +] puan",                   // syntax
        "Puan: [Uppercase(] puan",            // unclosed call
        "Puan: [10 / 0] puan",                // division by zero
        "Puan: [Tanimsiz(3)] puan",           // unknown function
        "Puan: [Copy('abc')] puan",           // wrong number of arguments
    };
    for (const char* text : bad) {
        const ReportMemoText::Result r =
            ReportMemoText::parse(u(text)).evaluate(m_context, {}, false, m_locale);
        EXPECT_TRUE(r.hasError) << text;
        EXPECT_FALSE(r.error.isEmpty()) << text;
        // The failing expression is replaced by the marker, and the literal text around it is
        // still printed.
        EXPECT_EQ(r.text, u("Puan: ") + ReportMemoText::errorMarker() + u(" puan")) << text;
    }
}

TEST_F(ReportExpressionTest, OneExpressionAloneKeepsItsValueForExports) {
    const ReportMemoText::Result number = ReportMemoText::parse(u("[<Sorgu.\"Yuzde\">]"))
                                              .evaluate(m_context, u("%2.2f"), false, m_locale);
    EXPECT_EQ(number.text, u("65,00"));
    // A text that is only one expression also keeps its unformatted value, 65.0, beside the
    // printed "65,00".
    EXPECT_DOUBLE_EQ(number.soleValue.toDouble(), 65.0);
    const ReportMemoText::Result mixed =
        ReportMemoText::parse(u("% [<Sorgu.\"Yuzde\">]")).evaluate(m_context, {}, false, m_locale);
    // With literal text around the expression there is no sole value.
    EXPECT_FALSE(mixed.soleValue.isValid());
    const ReportMemoText::Result zero =
        ReportMemoText::parse(u("[<Sorgu.\"D\"> - 12]")).evaluate(m_context, {}, true, m_locale);
    EXPECT_EQ(zero.text, QString());
}

TEST_F(ReportExpressionTest, AggregateCallsAreFoundWithTheirBandAndFlags) {
    const ReportExpression e =
        ReportExpression::parse(u("COUNT(MasterData1,2) + SUM(<Sorgu.\"Puan\"> * 2, MasterData1)"));
    ASSERT_TRUE(e.isValid()) << e.error().toStdString();
    const auto calls = e.aggregateCalls();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0]->function, ReportAggregateCall::Function::Count);
    EXPECT_EQ(calls[0]->bandName, u("MasterData1"));
    // The COUNT call with a second argument reports running; the SUM call without one does not.
    EXPECT_TRUE(calls[0]->running());
    EXPECT_EQ(calls[1]->function, ReportAggregateCall::Function::Sum);
    EXPECT_FALSE(calls[1]->running());
    ASSERT_TRUE(calls[1]->argument);
    // Outside a report an aggregate has no value: an error, not a crash.
    EXPECT_FALSE(e.evaluate(m_context).ok());
}

TEST(ReportValueFormatterTest, DelphiFormatsWithTurkishSeparators) {
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    const struct {
        QVariant value;
        const char* format;
        const char* expected;
    } cases[] = {
        {65.0, "%2.2f", "65,00"},
        {-6.0, "%2.2f", "-6,00"},
        {1234.5, "%2.2n", "1.234,50"},
        {7, "%3d", "  7"},
        {3.14159, "%.3f", "3,142"},
        {0.5, "0.00", "0,50"},
        {1234.5, "#,##0.00", "1.234,50"},
        {2.0, "0.##", "2"},
        {-3.456, "0.0", "-3,5"},
        {QDate(2024, 3, 7), "dd.mm.yyyy", "07.03.2024"},
        {QString("metin"), "%2.2f", "metin"},
    };
    // Traced: %3d pads 7 to "  7", 0.## drops the zeros of 2.0, -3.456 with 0.0 gives "-3,5",
    // dd.mm.yyyy prints a date with mm as the month, and a string ignores a number format.
    for (const auto& c : cases)
        EXPECT_EQ(ReportValueFormatter::format(c.value, QString::fromUtf8(c.format), tr),
                  QString::fromUtf8(c.expected))
            << c.format;
}

} // namespace
