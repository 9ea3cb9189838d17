/*
 * Unit tests for the SMS side: Latin-5 encoding and fitting, the XML documents for the two
 * gateways, Turkish mobile number checks, typographic substitution and segment counting, and
 * placeholder filling. They also cover gateway replies, the student list queries, the bulk send
 * plan, the send log and the password vault. Pure functions are tested directly from case tables.
 * The list, log and vault tests build on SmsFixture with a data folder prepared by TestEngine and
 * read rows through dm()->Query1(). The vault tests also redirect the configuration folder and use
 * a MemoryPasswordStore whose availability they switch. They wait up to five seconds for the
 * asynchronous load and store callbacks.
 */
#include "CoreAppEnvironment.h"
#include "Iso88599.h"
#include "MemoryPasswordStore.h"
#include "PhoneNumber.h"
#include "Query.h"
#include "SmsBulkPlan.h"
#include "SmsDocuments.h"
#include "SmsFixture.h"
#include "SmsListQuery.h"
#include "SmsMessageFiller.h"
#include "SmsPasswordVault.h"
#include "SmsPlainText.h"
#include "SmsResponses.h"
#include "SmsSecretBox.h"
#include "SmsSegments.h"
#include "SmsSendLog.h"
#include "TestEngine.h"
#include "Utf8Text.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// ---- ISO-8859-9 ----

TEST(Iso88599Test, TurkishLettersTakeTheirLatin5Bytes) {
    // Each of the twelve Turkish letters becomes exactly one byte, so the output is twelve bytes
    // long.
    EXPECT_EQ(Iso88599::encode(u("ĞÜŞİÖÇğüşıöç")),
              QByteArray("\xD0\xDC\xDE\xDD\xD6\xC7\xF0\xFC\xFE\xFD\xF6\xE7"));
    EXPECT_EQ(Iso88599::decode(QByteArray("\xD0\xDD\xDE\xF0\xFD\xFE")), u("ĞİŞğış"));
    // A round trip through both directions must return a sentence mixing ASCII and Turkish letters
    // unchanged.
    EXPECT_EQ(Iso88599::decode(Iso88599::encode(u("Sayın Veli, Öğrencimiz"))),
              u("Sayın Veli, Öğrencimiz"));
}

TEST(Iso88599Test, CharactersTheEncodingLacksAreReplacedVisiblyAndNamed) {
    struct Case {
        const char* text;
        const char* fitted;
        const char* replaced;
    } cases[] = {
        {"Başarılar “Ali” €5", "Başarılar ?Ali? ?5", "“”€"},
        {"Tebrikler 😀😀 !", "Tebrikler ?? !", "😀"},
        {"ðýþ are Icelandic", "??? are Icelandic", "ðýþ"},
        {"satır\r\nsonu\tsekme\x01", "satır\r\nsonu\tsekme?", "\x01"},
        {"düz metin", "düz metin", ""},
    };
    for (const Case& c : cases) {
        const Iso88599::Fitted f = Iso88599::fit(u(c.text));
        EXPECT_EQ(f.text, u(c.fitted)) << c.text;
        EXPECT_EQ(f.replaced, u(c.replaced)) << c.text;
        // The fitted text must survive encoding and decoding unchanged, so fit leaves nothing that
        // encoding would alter.
        EXPECT_EQ(Iso88599::decode(Iso88599::encode(f.text)), f.text) << c.text;
    }
}

// ---- documents ----

SmsAccount account(SmsGateway g) {
    // The user, password and header carry a double quote, an ampersand, a less-than and an
    // apostrophe, so the expected documents show how each kind of field escapes them.
    SmsAccount a;
    a.user = u("okul\"1");
    a.password = u("şi&fre<");
    a.header = u("LİSE'M");
    a.gateway = g;
    return a;
}

TEST(SmsDocumentsTest, NetGsmDocumentByteForByte) {
    const QList<SmsRecipient> to = {{u("5321234567"), u("Sayın Veli, ALİ ŞEN 85")},
                                    {u("5051112233"), u("a]]>b")}};
    // In NetGsm's document the account values are element text, so only & and < are escaped while
    // quote and apostrophe stay. Each message is wrapped in CDATA, and a "]]>" inside a message is
    // split across two CDATA sections, as the second recipient shows.
    const QByteArray expected =
        "<?xml version='1.0' encoding='ISO-8859-9'?><mainbody><header><company>NETGSM</company>"
        "<usercode>okul\"1</usercode><password>\xFEi&amp;fre&lt;</password><startdate></startdate>"
        "<stopdate></stopdate><type>n:n</type><msgheader>L\xDDSE'M</msgheader></header><body>"
        "<mp><msg><![CDATA[Say\xFDn Veli, AL\xDD \xDE"
        "EN 85]]></msg><no>5321234567</no></mp>"
        "<mp><msg><![CDATA[a]]]]><![CDATA[>b]]></msg><no>5051112233</no></mp>"
        "</body></mainbody>";
    EXPECT_EQ(Iso88599::encode(SmsDocuments::bulk(account(SmsGateway::NetGsm), to)), expected);
}

TEST(SmsDocumentsTest, MutlucellDocumentsByteForByte) {
    const QList<SmsRecipient> to = {{u("5321234567"), u("Öğrenciniz 90 aldı")}};
    // Mutlucell carries the account in double-quoted attributes, so the quote and the apostrophe
    // also become entities, unlike in the NetGsm document.
    EXPECT_EQ(Iso88599::encode(SmsDocuments::bulk(account(SmsGateway::Mutlucell), to)),
              QByteArray("<?xml version='1.0' encoding='ISO-8859-9'?><smspack ka=\"okul&quot;1\" "
                         "pwd=\"\xFEi&amp;fre&lt;\" org=\"L\xDDSE&apos;M\"><mesaj><metin><![CDATA["
                         "\xD6\xF0renciniz 90 ald\xFD]]></metin><nums>5321234567</nums></mesaj>"
                         "</smspack>"));
    // The credit query uses a double-quoted declaration with the encoding in lower case and one
    // self-closing element; the test pins this byte for byte.
    EXPECT_EQ(Iso88599::encode(SmsDocuments::mutlucellCredit(u("ok\"ul"), u("p<w"))),
              QByteArray("<?xml version=\"1.0\" encoding=\"iso-8859-9\"?><smskredi "
                         "ka=\"ok&quot;ul\" pwd=\"p&lt;w\" />"));
}

// Whatever the texts hold, an XML reader gets every one of them back unchanged.
TEST(SmsDocumentsTest, DocumentsStayWellFormedWhateverTheTextsHold) {
    // The texts hold CDATA terminators, a split CDATA sequence, markup, entity-like text and
    // Turkish letters, and each one is used for the message and for every account field.
    const QStringList nasty = {u("]]>"), u("a]]>b]]>]]>c"), u("<x>&amp;\"'"), u("]]]]><![CDATA["),
                               u("]"),   u("plain ÇĞİ")};
    for (SmsGateway g : {SmsGateway::NetGsm, SmsGateway::Mutlucell}) {
        for (const QString& text : nasty) {
            // Suffixes make the password and header differ from the user, so a value put in the
            // wrong field would fail its comparison.
            SmsAccount a{text, text + u("p"), text + u("h"), g};
            const QList<SmsRecipient> to = {{u("5321234567"), text}, {u("5321234568"), text}};
            QXmlStreamReader xml(SmsDocuments::bulk(a, to));
            QStringList messages;
            QMap<QString, QString> seen;
            while (!xml.atEnd()) {
                xml.readNext();
                if (!xml.isStartElement())
                    continue;
                const QString name = xml.name().toString();
                // Mutlucell puts the account in attributes of smspack, while NetGsm uses child
                // elements. Both map into the same three keys so one set of checks covers both
                // gateways.
                if (name == u("smspack")) {
                    seen[u("user")] = xml.attributes().value(u("ka")).toString();
                    seen[u("password")] = xml.attributes().value(u("pwd")).toString();
                    seen[u("header")] = xml.attributes().value(u("org")).toString();
                } else if (name == u("usercode")) {
                    seen[u("user")] = xml.readElementText();
                } else if (name == u("password")) {
                    seen[u("password")] = xml.readElementText();
                } else if (name == u("msgheader")) {
                    seen[u("header")] = xml.readElementText();
                } else if (name == u("msg") || name == u("metin")) {
                    messages << xml.readElementText();
                }
            }
            // A parse error here would mean some text escaped the escaping and broke the document.
            ASSERT_FALSE(xml.hasError())
                << xml.errorString().toStdString() << " " << text.toStdString();
            EXPECT_EQ(messages, QStringList({text, text})) << text.toStdString();
            EXPECT_EQ(seen[u("user")], a.user);
            EXPECT_EQ(seen[u("password")], a.password);
            EXPECT_EQ(seen[u("header")], a.header);
        }
    }
}

// ---- phone numbers ----

TEST(PhoneNumberTest, TurkishMobileNumbersInTheirUsualForms) {
    const QString mobile = u("5321234567");
    // Every accepted form, whether with a leading 0, a 90 or +90 prefix, spaces, dots, dashes,
    // parentheses or surrounding blanks, must reduce to the same ten digits starting with 5.
    for (const char* ok :
         {"5321234567", "05321234567", "905321234567", "+905321234567", "0532 123 45 67",
          "+90 532 123 45 67", "0 (532) 123-45-67", " 0532.123.45.67 "})
        EXPECT_EQ(PhoneNumber::mobile(u(ok)), std::optional<QString>(mobile)) << ok;
    // Rejected: empty input, landlines, too few or too many digits, a foreign code, "+0", letters,
    // a trailing plus, and a 90 prefix followed by too few digits.
    for (const char* bad :
         {"", "0312 123 45 67", "3121234567", "532123456", "053212345678", "+15321234567",
          "+05321234567", "0532123456a", "5321234567+", "9053212345"})
        EXPECT_EQ(PhoneNumber::mobile(u(bad)), std::nullopt) << bad;
}

TEST(PhoneNumberTest, ANumberSetAsideSaysWhy) {
    struct Case {
        const char* stored;
        const char* reason;
    } cases[] = {
        {"  ", "veli numarası yok"},
        {"0312 123 45 67", "sabit hat numarası, cep telefonu değil"},
        {"+90 216 123 45 67", "sabit hat numarası, cep telefonu değil"},
        {"0532 123 45", "hane sayısı yanlış (alan kodu ile 10 hane olmalı)"},
        {"053212345678", "hane sayısı yanlış (alan kodu ile 10 hane olmalı)"},
        {"+49 151 2345678", "yurt dışı numarası"},
        {"0532 ABC 45 67", "numarada harf ya da geçersiz işaret var"},
        {"0850 123 45 67", "cep telefonu numarası değil"},
    };
    for (const Case& c : cases) {
        // check returns no mobile and a reason for each refused input. Blank, landline, digit
        // count, foreign, invalid character and non-mobile prefix each get their own sentence.
        const PhoneNumber::Verdict v = PhoneNumber::check(u(c.stored));
        EXPECT_EQ(v.mobile, std::nullopt) << c.stored;
        EXPECT_EQ(v.reason, u(c.reason)) << c.stored;
    }
    // A valid number gets no reason to test but comes back stripped of its leading zero and
    // spaces.
    EXPECT_EQ(PhoneNumber::check(u("0532 111 22 07")).mobile,
              std::optional<QString>(u("5321112207")));
}

// ---- plain characters and SMS counts ----

TEST(SmsPlainTextTest, TypographicCharactersBecomePlainOnesAndTheRestStays) {
    struct Case {
        const char* text;
        const char* plain;
    } cases[] = {
        {"50 € – ödeme “yarın”", "50 EUR - ödeme \"yarın\""},
        {"Ali’nin notu… 85—90", "Ali'nin notu... 85-90"},
        {"ücret 100 ₺", "ücret 100 TL"},
        {"a\u00A0b\u2009c\u200Bd", "a\u00A0b cd"}, // a no-break space is Latin-5 already
        {"„alıntı‟ ‚tek‛ • madde", "\"alıntı\" 'tek' - madde"},
        {"onay ✓ 😀", "onay ✓ 😀"},
        {"ÇĞİÖŞÜ çğıöşü", "ÇĞİÖŞÜ çğıöşü"},
    };
    // Typographic characters with a plain equivalent are replaced: euro and lira signs become EUR
    // and TL, dashes and ellipses become ASCII, and curly quotes and bullets become plain quotes
    // and '-'. A thin space becomes a space and a zero-width space is dropped. Symbols with no
    // equivalent, such as ✓ and emoji, are left for Iso88599::fit to report.
    for (const Case& c : cases)
        EXPECT_EQ(SmsPlainText::substitute(u(c.text)), u(c.plain)) << c.text;
}

TEST(SmsSegmentsTest, SmsCountedAsTheGatewaysBillThem) {
    // Builds a text of n copies of a piece, so each case shows its length.
    const auto times = [](const char* piece, int n) { return QString(u(piece)).repeated(n); };
    struct Case {
        QString text;
        int sms;
    } cases[] = {
        {u(""), 1},
        {times("a", 160), 1},
        {times("a", 161), 2},
        {times("a", 306), 2},
        {times("a", 307), 3},
        {times("a", 159) + u("{"), 2}, // the extension characters count twice
        {times("a", 154) + u("ş"), 1},
        {times("a", 155) + u("ş"), 2},
        {times("a", 297) + u("ı"), 2},
        {times("a", 298) + u("ı"), 3},
        {times("a", 69) + u("✓"), 1},
        {times("a", 70) + u("✓"), 2},
        {times("ü", 160), 1}, // ü and ö are in the plain GSM table
    };
    // The table gives the limits. Empty text still costs one message. Plain GSM text fits 160 in
    // one message and 153 per part after that, so 306 is two messages and 307 is three. '{' counts
    // twice, so 159 letters plus '{' is 161 and costs two. With ş or ı the limits are lower: 155
    // in one message and 298 in two. Any character outside these tables, such as ✓, limits one
    // message to 70.
    for (const Case& c : cases)
        EXPECT_EQ(SmsSegments::count(c.text), c.sms)
            << c.text.size() << " " << c.text.right(1).toStdString();
}

// ---- message filling ----

SmsMessageFiller::FieldText fields(const QMap<QString, QString>& values) {
    // Missing fields read as an empty string through QMap::value.
    return [values](const QString& f) { return values.value(f); };
}

// The family decides what {puanlar} lists, and placeholders match regardless of case. When the
// exam flag is false, {sinav} is left as typed. For GENEL, {puanlar} is also left, while for KTT
// it is still filled from Puan.
TEST(SmsMessageFillerTest, PlaceholdersOfEachFamily) {
    const QString text = u("Sayın {adsoyad} {sinav} {puanlar}");
    const auto ktt = fields({{u("Ad"), u("ALİ")},
                             {u("Soyad"), u("VELİ")},
                             {u("SinavAd"), u("DENEME 1")},
                             {u("Puan"), u("85")}});
    // For KTT, {adsoyad} joins Ad and Soyad, {sinav} takes SinavAd, and {puanlar} takes Puan
    // alone.
    EXPECT_EQ(SmsMessageFiller::fill(text, u("KTT"), true, ktt), u("Sayın ALİ VELİ DENEME 1 85"));

    QMap<QString, QString> ygs = {
        {u("Ad"), u("AYŞE")}, {u("Soyad"), u("KAYA")}, {u("SinavAd"), u("YGS-1")}};
    for (int i = 1; i <= 6; ++i)
        ygs[QStringLiteral("YGS%1").arg(i)] = QString::number(300 + i);
    // For YGS, {puanlar} lists YGS1 to YGS6 as name:value pairs joined by ", ", whichever
    // capitalisation the placeholder uses.
    EXPECT_EQ(
        SmsMessageFiller::fill(u("{ADSOYAD}: {PUANLAR} / {Puanlar}"), u("YGS"), true, fields(ygs)),
        u("AYŞE KAYA: YGS1:301, YGS2:302, YGS3:303, YGS4:304, YGS5:305, YGS6:306 / "
          "YGS1:301, YGS2:302, YGS3:303, YGS4:304, YGS5:305, YGS6:306"));

    const auto yks = fields(
        {{u("TYT"), u("410,5")}, {u("SOZ"), u("300")}, {u("SAY"), u("250")}, {u("EA"), u("275")}});
    // YKS lists TYT, SOZ, SAY and EA in that order, keeping the stored value text as it is, comma
    // included.
    EXPECT_EQ(SmsMessageFiller::fill(u("{puanlar}"), u("YKS"), true, yks),
              u("TYT:410,5, SOZ:300, SAY:250, EA:275"));

    // A general message has no exam: its exam placeholders stay.
    EXPECT_EQ(SmsMessageFiller::fill(text, u("GENEL"), false, ktt),
              u("Sayın ALİ VELİ {sinav} {puanlar}"));
    // No exam chosen: the exam's name is not filled in.
    EXPECT_EQ(SmsMessageFiller::fill(text, u("KTT"), false, ktt), u("Sayın ALİ VELİ {sinav} 85"));
}

// ---- responses ----

TEST(SmsResponsesTest, CreditAndSendAnswers) {
    // A NetGsm answer counts as sent when it starts with "00", and its credit text turns each
    // <BR>, in either case, into a newline. "01 <br>", "30" and an empty answer fail. For
    // Mutlucell a leading '$' means success and is dropped from the credit. Every failure gets the
    // same credit sentence.
    struct Case {
        SmsGateway g;
        const char* response;
        const char* credit;
        bool sent;
    } cases[] = {
        {SmsGateway::NetGsm, "00<BR>1250", "00\n1250", true},
        {SmsGateway::NetGsm, "00 5<BR>12<br>x", "00 5\n12\nx", true},
        {SmsGateway::NetGsm, "30", "Kullanıcı bilgileri hatalı", false},
        {SmsGateway::NetGsm, "", "Kullanıcı bilgileri hatalı", false},
        {SmsGateway::NetGsm, "01 <br>", "Kullanıcı bilgileri hatalı", false},
        {SmsGateway::Mutlucell, "$1250", "1250", true},
        {SmsGateway::Mutlucell, "20", "Kullanıcı bilgileri hatalı", false},
        {SmsGateway::Mutlucell, "", "Kullanıcı bilgileri hatalı", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SmsResponses::creditText(c.g, u(c.response)), u(c.credit)) << c.response;
        EXPECT_EQ(SmsResponses::sent(c.g, u(c.response)), c.sent) << c.response;
    }
}

// Every way a send can end has its own outcome, record and message naming the reason.
TEST(SmsResponsesTest, EachFailureIsNamedWithWhatToDo) {
    using F = SmsGatewayReply::Failure;
    using O = SmsResponses::Outcome;
    // Only the reply's last member separates cases with the same failure. For a timeout or a
    // cancel, true gives Outcome::Unknown and false gives NotSent. A refused connection with false
    // and HTTP 500 with true both give NotSent.
    struct Case {
        SmsGateway g;
        SmsGatewayReply reply;
        O outcome;
        const char* status;
        const char* messageStart;
        const char* advice;
    } cases[] = {
        {SmsGateway::NetGsm,
         {u("00 123"), {}, false, F::None, 0, true},
         O::Sent,
         "Gönderildi",
         "SMS Gönderildi",
         ""},
        {SmsGateway::NetGsm,
         {u("30"), {}, false, F::None, 0, true},
         O::NotSent,
         "Gönderilmedi: ağ geçidi yanıtı 30",
         "Bir hata oluştu: 30\n\nMesajlar gönderilmedi: "
         "kullanıcı adı ya da şifre hatalı",
         "\"SMS Kullanıcı Bilgileri\""},
        {SmsGateway::Mutlucell,
         {u("22"), {}, false, F::None, 0, true},
         O::NotSent,
         "Gönderilmedi: ağ geçidi yanıtı 22",
         "Bir hata oluştu: 22",
         "kredi alınız"},
        {SmsGateway::Mutlucell,
         {u("99"), {}, false, F::None, 0, true},
         O::NotSent,
         "Gönderilmedi: ağ geçidi yanıtı 99",
         "Bir hata oluştu: 99",
         "(yanıt: 99)"},
        {SmsGateway::NetGsm,
         {{}, u("HTTP 500"), false, F::HttpStatus, 500, true},
         O::NotSent,
         "Gönderilmedi: HTTP 500",
         "Bir hata oluştu: SMS firmasının sunucusu hata verdi (HTTP 500).",
         "Mesajlar gönderilmedi. Bir süre sonra yeniden deneyiniz"},
        {SmsGateway::NetGsm,
         {{}, u("zaman aşımı"), false, F::TimedOut, 0, true},
         O::Unknown,
         "gönderildi mi bilinmiyor (zaman aşımı)",
         "Bir hata oluştu: SMS firmasının sunucusu 30 saniye içinde yanıt vermedi",
         "gönderildi mi bilinmiyor"},
        {SmsGateway::NetGsm,
         {{}, u("zaman aşımı"), false, F::TimedOut, 0, false},
         O::NotSent,
         "Gönderilmedi: zaman aşımı",
         "Bir hata oluştu: SMS firmasının sunucusu 30 saniye",
         "Mesajlar gönderilmedi. İnternet bağlantınızı"},
        {SmsGateway::NetGsm,
         {{}, u("bağlantı reddedildi"), false, F::Refused, 0, false},
         O::NotSent,
         "Gönderilmedi: bağlantı reddedildi",
         "Bir hata oluştu: SMS firmasının sunucusuna bağlanılamadı (bağlantı reddedildi).",
         "İnternet bağlantınızı kontrol edip"},
        {SmsGateway::NetGsm,
         {{}, u("iptal edildi"), true, F::Cancelled, 0, false},
         O::NotSent,
         "Gönderilmedi: iptal edildi",
         "Bir hata oluştu: Gönderimi \"İptal\" ile siz durdurdunuz.",
         "ulaşmadan durduruldu"},
        {SmsGateway::Mutlucell,
         {{}, u("iptal edildi"), true, F::Cancelled, 0, true},
         O::Unknown,
         "gönderildi mi bilinmiyor (iptal edildi)",
         "Bir hata oluştu: Gönderimi \"İptal\" ile siz durdurdunuz.",
         "iki kez gitmemesi"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SmsResponses::outcome(c.g, c.reply), c.outcome) << c.status;
        EXPECT_EQ(SmsResponses::recordStatus(c.g, c.reply), u(c.status));
        // The 30000 ms timeout appears in the timeout message as 30 seconds.
        const QString text = SmsResponses::sendMessage(c.g, c.reply, 30000);
        // Only the opening words and one piece of advice are checked, so other wording in the
        // message may change.
        EXPECT_TRUE(text.startsWith(u(c.messageStart))) << text.toStdString();
        EXPECT_TRUE(text.contains(u(c.advice))) << text.toStdString();
    }
}

// ---- list queries ----

class SmsListTest : public ::testing::Test, public SmsFixture {
protected:
    SmsListTest() : SmsFixture(TestEngine::prepareDataFolder) {}
    // Opens the list for a request and collects each row's OgrNo in the query's order, so the
    // expected lists also test order.
    QList<int> listed(const SmsListRequest& r) {
        Query* q = dm()->Query1();
        SmsListQuery::open(*q, r);
        QList<int> numbers;
        for (q->first(); !q->eof(); q->next())
            numbers << q->asInteger(u("OgrNo"));
        return numbers;
    }
};

TEST_F(SmsListTest, RefusesWithoutTemplateOrExam) {
    // As the cases use them, a request's five fields are family, exam code, lesson, class and
    // branch. No family asks for a template, YKS without an exam asks for an exam, and GENEL needs
    // neither.
    EXPECT_EQ(SmsListQuery::refusal({}), std::optional<QString>(u("Lütfen Mesaj Şablonu Seçiniz")));
    EXPECT_EQ(SmsListQuery::refusal({u("YKS"), {}, {}, {}, {}}),
              std::optional<QString>(u("Lütfen Sınav Seçiniz")));
    EXPECT_EQ(SmsListQuery::refusal({u("GENEL"), {}, {}, {}, {}}), std::nullopt);
}

TEST_F(SmsListTest, YksListHoldsOnlyTheChosenExamAndMatchesTheNumericClass) {
    addStudent(7, u("ALİ"), u("VELİ"), u("10"), u("A"), u("05321234567"));
    addYksResult(7, u("ALİ"), u("VELİ"), 10, u("A"), u("T1"), u("TYT DENEME"), 400, 1, 2, 3);
    addYksResult(8, u("CAN"), u("ER"), 11, u("A"), u("T1"), u("TYT DENEME"), 300, 1, 2, 3);
    addYksResult(9, u("EDA"), u("SU"), 10, u("B"), u("T2"), u("ÖTEKİ"), 300, 1, 2, 3);
    // Students 8 and 9 have results but no student row, yet they are listed, and the class "10"
    // given as text matches result rows whose class is the number 10.
    EXPECT_EQ(listed({u("YKS"), u("T1"), {}, {}, {}}), QList<int>({7, 8}));
    EXPECT_EQ(listed({u("YKS"), u("T1"), {}, u("10"), {}}), QList<int>({7}));
    EXPECT_EQ(listed({u("YKS"), u("T2"), {}, u("10"), u("B")}), QList<int>({9}));
    Query* q = dm()->Query1();
    listed({u("YKS"), u("T1"), {}, u("10"), {}});
    // The reopened list's current row is student 7, whose parent phone comes from the student row
    // and whose exam name comes from the result.
    EXPECT_EQ(q->asString(u("VeliTel")), u("05321234567"));
    EXPECT_EQ(q->asString(u("SinavAd")), u("TYT DENEME"));
}

TEST_F(SmsListTest, KttListFiltersByExamAndLessonOnceEachOrderedByClass) {
    for (int no : {3, 1, 2})
        addStudent(no, u("Ö%1").arg(no), u("S"), no == 3 ? u("9") : u("10"), u("A"), {});
    addKttResult(1, u("A"), u("B"), u("10"), u("A"), u("K1"), u("DENEME"), u("MATEMATİK"), 80);
    // The database holds one result per exam, lesson and student; the same student's result
    // of another exam must not make a second line.
    addKttResult(1, u("A"), u("B"), u("10"), u("A"), u("K2"), u("DENEME 2"), u("MATEMATİK"), 75);
    addKttResult(2, u("A"), u("B"), u("10"), u("A"), u("K1"), u("DENEME"), u("FİZİK"), 70);
    addKttResult(3, u("A"), u("B"), u("9"), u("A"), u("K1"), u("DENEME"), u("MATEMATİK"), 60);
    // Student 1 appears once although a second exam's result exists, and student 2 is dropped for
    // taking another lesson. For GENEL, class 10 A keeps 1 and 2 and drops 3, who is in class 9.
    EXPECT_EQ(listed({u("KTT"), u("K1"), u("MATEMATİK"), {}, {}}), QList<int>({1, 3}));
    EXPECT_EQ(listed({u("GENEL"), {}, {}, u("10"), u("A")}), QList<int>({1, 2}));
}

TEST_F(SmsListTest, ChosenValuesNeverChangeTheStatement) {
    addStudent(1, u("A"), u("B"), u("10"), u("A"), {});
    addKttResult(1, u("A"), u("B"), u("10"), u("A"), u("K'1"), u("D"), u("M"), 1);
    // Quote and OR text in the branch or class finds nobody, while an exam code containing an
    // apostrophe still matches exactly. This shows the values are compared as data.
    EXPECT_EQ(listed({u("GENEL"), {}, {}, {}, u("A' OR '1'='1")}), QList<int>());
    EXPECT_EQ(listed({u("GENEL"), {}, {}, u("1 OR 1=1"), {}}), QList<int>());
    EXPECT_EQ(listed({u("KTT"), u("K'1"), u("M"), {}, {}}), QList<int>({1}));
}

// ---- the messages of a send ----

TEST_F(SmsListTest, StudentsWithoutNumbersArePassedOverAndOddNumbersListed) {
    // nullptr gives a null QString where "" gives an empty one, so both kinds of missing number
    // are covered.
    const char* phones[] = {"05321234501", "", "0532 123 45 03", "+905321234504", nullptr,
                            "5321234506",  "", "0312 444 44 44", "905321234509",  "05321234510"};
    for (int i = 0; i < 10; ++i)
        addStudent(i + 1, u("AD%1").arg(i + 1), u("SOYAD"), u("10"), u("A"),
                   phones[i] ? u(phones[i]) : QString());
    Query* q = dm()->Query1();
    SmsListQuery::open(*q, {u("GENEL"), {}, {}, {}, {}});
    ASSERT_EQ(q->recordCount(), 10);
    const SmsBulkPlan plan =
        SmsBulkPlan::make(*q, u("Merhaba {adsoyad} “bilgi” ✓"), u("GENEL"), false);
    // Six of ten are kept (1, 3, 4, 6, 9 and 10). Students 2, 5 and 7 have no number and student 8
    // has a landline.
    ASSERT_EQ(plan.recipients.size(), 6);
    EXPECT_EQ(plan.recipients[0].number, u("5321234501"));
    // The curly quotes are made plain first, and the ✓, which has no Latin-5 byte, becomes '?'.
    EXPECT_EQ(plan.recipients[0].message, u("Merhaba AD1 SOYAD \"bilgi\" ?"));
    EXPECT_EQ(plan.recipients[5].number, u("5321234510"));
    EXPECT_EQ(plan.messages[5].studentNo, 10);
    QStringList setAside;
    for (const SmsSetAside& a : plan.setAside)
        setAside << a.describe();
    EXPECT_EQ(setAside, QStringList({u("2 AD2 SOYAD: - (veli numarası yok)"),
                                     u("5 AD5 SOYAD: - (veli numarası yok)"),
                                     u("7 AD7 SOYAD: - (veli numarası yok)"),
                                     u("8 AD8 SOYAD: 0312 444 44 44 (sabit hat numarası, cep "
                                       "telefonu değil)")}));
    // The ✓ is named once as unsendable, and every one of the six recipients is listed as
    // affected.
    EXPECT_EQ(plan.unsendable, u("✓"));
    EXPECT_EQ(plan.unsendableFor.size(), 6);
    EXPECT_EQ(plan.unsendableFor.first(), u("1 AD1 SOYAD"));
    // Each of the six messages fits one SMS, so six are billed.
    EXPECT_EQ(plan.billed, 6);
    EXPECT_EQ(q->recNo(), 0); // the list's current row is left where it was

    // A long text with Turkish letters is billed per part.
    const SmsBulkPlan longer =
        SmsBulkPlan::make(*q, u("ş") + QString(200, QLatin1Char('x')), u("GENEL"), false);
    // One ş plus 200 x's is 201 characters, which is over the 155 limit with ş but within two
    // parts, so 6 × 2 = 12.
    EXPECT_EQ(longer.billed, 12);
    EXPECT_TRUE(longer.unsendable.isEmpty());
}

// ---- the sending record ----

TEST_F(SmsListTest, SendingRecordKeepsEachSendWithoutThePassword) {
    // The log writes into the fixture's database; each record call below forms one batch.
    SmsSendLog log(*db());
    const QDateTime t1(QDate(2026, 5, 4), QTime(10, 0, 0));
    log.record(t1, SmsGateway::NetGsm, {{1, u("5321234501"), u("bir")}}, {u("30"), {}, false});
    log.record(t1.addSecs(60), SmsGateway::Mutlucell,
               {{2, u("5321234502"), u("iki")}, {3, u("5321234503"), u("üç")}},
               {u("$123"), {}, false});
    // last(1) returns the rows of the newest batch, here Mutlucell's two recipients as batch 2.
    // The gateway is stored as a lower-case name and the status is derived from the reply, with
    // "$123" counting as sent.
    const QList<SmsSendEntry> last = log.last(1);
    ASSERT_EQ(last.size(), 2);
    EXPECT_EQ(last[0].batch, 2);
    EXPECT_EQ(last[0].time, u("2026-05-04 10:01:00"));
    EXPECT_EQ(last[0].gateway, u("mutlucell"));
    EXPECT_EQ(last[1].studentNo, 3);
    EXPECT_EQ(last[1].number, u("5321234503"));
    EXPECT_EQ(last[1].message, u("üç"));
    EXPECT_EQ(last[1].response, u("$123"));
    EXPECT_EQ(last[1].status, u("Gönderildi"));
    // Asking for five batches returns all three rows newest first, so the NetGsm row from the
    // first batch is last.
    const QList<SmsSendEntry> all = log.last(5);
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[2].status, u("Gönderilmedi: ağ geçidi yanıtı 30"));
}

TEST_F(SmsListTest, SendingRecordKeepsTheStudentsSetAsideAndFindsRepeats) {
    SmsSendLog log(*db());
    const QDateTime t(QDate(2026, 5, 4), QTime(10, 0, 0));
    using F = SmsGatewayReply::Failure;
    const SmsGatewayReply sent{u("00 1"), {}, false, F::None, 0, true};
    const SmsGatewayReply unknown{{}, u("zaman aşımı"), false, F::TimedOut, 0, true};
    const SmsGatewayReply refused{{}, u("bağlantı reddedildi"), false, F::Refused, 0, false};
    const QList<SmsSentMessage> two = {{1, u("5321234501"), u("bir")},
                                       {2, u("5321234502"), u("iki")}};
    log.record(t, SmsGateway::NetGsm, two, unknown,
               {{3, u("0312 444 44 44 dahili 12"), u("sabit hat numarası, cep telefonu değil")}});
    const QList<SmsSendEntry> first = log.last(1);
    ASSERT_EQ(first.size(), 3);
    EXPECT_EQ(first[0].status, u("gönderildi mi bilinmiyor (zaman aşımı)"));
    EXPECT_EQ(first[2].studentNo, 3);
    // The stored number keeps only its first fourteen characters.
    EXPECT_EQ(first[2].number, u("0312 444 44 44")); // cut to the column's width
    EXPECT_EQ(first[2].message, QString());
    // A set-aside row has no message text, and its status is the reason behind a fixed prefix.
    EXPECT_EQ(first[2].status, u("Ayrıldı: sabit hat numarası, cep telefonu değil"));
    log.record(t.addSecs(60), SmsGateway::NetGsm, two, refused);
    log.record(t.addSecs(120), SmsGateway::NetGsm, {two[1]}, sent);

    // A failed send does not count; a send of another text to the same number does not
    // count; an older one is out of the window.
    const QList<SmsEarlierSend> again = log.earlierSends(two, t.addSecs(-10));
    ASSERT_EQ(again.size(), 2);
    EXPECT_EQ(again[0].batch, 3);
    EXPECT_EQ(again[0].same, 1);
    EXPECT_EQ(again[0].status, u("Gönderildi"));
    EXPECT_EQ(again[1].batch, 1);
    EXPECT_EQ(again[1].same, 2);
    EXPECT_EQ(again[1].time, u("2026-05-04 10:00:00"));
    // Same number, different text: no earlier send matches.
    EXPECT_TRUE(log.earlierSends({{1, u("5321234501"), u("başka")}}, t.addSecs(-10)).isEmpty());
    // With the window starting 30 seconds after the first batch, only batch 3 at 120 seconds
    // remains.
    EXPECT_EQ(log.earlierSends(two, t.addSecs(30)).size(), 1);
}

// ---- the password ----

class SmsVaultTest : public ::testing::Test, public SmsFixture {
protected:
    // The key file goes to a configuration folder of the test's own, outside the data folder.
    SmsVaultTest() : SmsFixture(TestEngine::prepareDataFolder) {
        // The key file follows XDG_CONFIG_HOME, so it goes to this test's temporary folder.
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    }
    ~SmsVaultTest() override { qunsetenv("XDG_CONFIG_HOME"); }

    // Starts an asynchronous load and waits up to 5000 ms for its callback. If the callback never
    // arrives, the wait records a failure and a default Result is returned.
    SmsPasswordVault::Result load(SmsPasswordVault& vault) {
        std::optional<SmsPasswordVault::Result> out;
        vault.load([&](const SmsPasswordVault::Result& r) { out = r; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return out.has_value(); }, 5000));
        return out.value_or(SmsPasswordVault::Result{});
    }
    QString sealedText() const {
        // The sealed password is read from the XML column of the first SMSUSER row.
        return db()
            ->scalar(QStringLiteral("SELECT XML FROM SMSUSER ORDER BY rowid LIMIT 1"))
            .toString();
    }
    // Every file of the data folder, read as bytes: none may hold the password.
    bool dataFolderHolds(const QByteArray& secret) const {
        // Reads every file below the data folder, subfolders included, as raw bytes. The first
        // file holding the secret is reported by name.
        QDirIterator it(dataDir(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly) && f.readAll().contains(secret)) {
                ADD_FAILURE() << "found in " << f.fileName().toStdString();
                return true;
            }
        }
        return false;
    }
    QTemporaryDir config;
    // Records its entries and a write count and can be made unavailable, which the tests use to
    // choose between the keychain and sealed paths.
    MemoryPasswordStore store;
};

// An account saved with a clear password is moved on first load: the keychain gets it and the
// column keeps only the keychain mark.
TEST_F(SmsVaultTest, ClearTextPasswordMovesIntoTheKeychainOnFirstUse) {
    setAccount(u("okul"), u("gizliParola7"), u("LISE"), u("netgsm"));
    Table* account = dm()->TSMSUSER();
    account->first();
    SmsPasswordVault vault(store, *account);
    const auto r = load(vault);
    EXPECT_EQ(r.password, u("gizliParola7"));
    EXPECT_EQ(r.place, SmsPasswordVault::Place::Keychain);
    EXPECT_EQ(store.entries.value(vault.key()), u("gizliParola7"));
    EXPECT_EQ(storedPassword(), SmsPasswordVault::keychainMark());
    EXPECT_FALSE(dataFolderHolds("gizliParola7")); // not even in a free page or the log
    // The next read finds it in the keychain.
    const auto again = load(vault);
    EXPECT_EQ(again.password, u("gizliParola7"));
    // The second load reads the keychain without writing again, so the write count stays at one.
    EXPECT_EQ(store.writes, 1);
}

TEST_F(SmsVaultTest, WithoutKeychainAnOldClearPasswordIsSealedWithAKeyOnlyTheUserReads) {
    store.setAvailable(false);
    setAccount(u("okul"), u("gizliSifre42"), u("LISE"), u("netgsm"));
    Table* account = dm()->TSMSUSER();
    account->first();
    SmsPasswordVault vault(store, *account);
    const auto r = load(vault);
    EXPECT_EQ(r.password, u("gizliSifre42"));
    EXPECT_EQ(r.place, SmsPasswordVault::Place::Sealed);
    EXPECT_FALSE(r.keychainUsable);
    EXPECT_EQ(storedPassword(), SmsPasswordVault::sealedMark());
    // The sealed text in the XML column must not contain even part of the password.
    EXPECT_FALSE(sealedText().contains(u("gizli")));
    EXPECT_FALSE(dataFolderHolds("gizliSifre42"));
    // The key lives in the user's configuration folder, readable by the user alone.
    const QFileInfo key(SmsSecretBox::keyPath());
    EXPECT_TRUE(key.exists());
    EXPECT_TRUE(key.absoluteFilePath().startsWith(config.path()));
    // Group and other must have neither read nor write access to the key file.
    EXPECT_EQ(key.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                   QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    // Read again: opened with the key.
    EXPECT_EQ(load(vault).password, u("gizliSifre42"));
    // A keychain that answers later takes it over.
    store.setAvailable(true);
    // Once the keychain answers, a load moves the sealed password there, sets the keychain mark
    // and empties the sealed text.
    const auto moved = load(vault);
    EXPECT_EQ(moved.place, SmsPasswordVault::Place::Keychain);
    EXPECT_EQ(storedPassword(), SmsPasswordVault::keychainMark());
    EXPECT_EQ(sealedText(), QString());
}

TEST_F(SmsVaultTest, ASealedPasswordWhoseKeyIsLostIsAskedForAgain) {
    store.setAvailable(false);
    setAccount(u("okul"), u("gizli"), u("LISE"), u("netgsm"));
    Table* account = dm()->TSMSUSER();
    account->first();
    SmsPasswordVault vault(store, *account);
    // The password is first sealed, so each loss below finds sealed text whose key no longer fits.
    EXPECT_EQ(load(vault).place, SmsPasswordVault::Place::Sealed);
    struct Case {
        const char* what;
        std::function<void()> lose;
    } cases[] = {
        {"key removed", [] { QFile::remove(SmsSecretBox::keyPath()); }},
        {"another key",
         [] {
             QFile::remove(SmsSecretBox::keyPath());
             SmsSecretBox::seal(u("x")); // makes a new key
         }},
        {"key cut short",
         [] {
             QFile f(SmsSecretBox::keyPath());
             // ReadWrite creates the file when it is missing, so this case gets a ten-byte key
             // file even though the previous case's key was removed.
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             f.resize(10);
         }},
    };
    const QString sealed = sealedText();
    for (const Case& c : cases) {
        c.lose();
        const auto r = load(vault);
        EXPECT_TRUE(r.keyLost) << c.what;
        EXPECT_EQ(r.password, QString()) << c.what;
        EXPECT_EQ(sealedText(), sealed) << c.what; // kept: the key may turn up again
        // The key is removed after each case so the next case starts from a known state.
        QFile::remove(SmsSecretBox::keyPath());
    }
}

TEST_F(SmsVaultTest, TypedPasswordIsKeptInTheKeychainOrSealedWhenThereIsNone) {
    // The same steps run with a keychain and then without one.
    for (bool keychain : {true, false}) {
        store.setAvailable(keychain);
        setAccount(u("okul"), QString(), u("LISE"), u("netgsm"));
        Table* account = dm()->TSMSUSER();
        account->first();
        // The account row is put in edit before storing and posted after the callback, so the mark
        // written by store reaches the database.
        account->edit();
        SmsPasswordVault vault(store, *account);
        bool done = false;
        vault.store(u("yeni şifre"), [&](const SmsPasswordVault::Result&) { done = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
        account->post();
        EXPECT_EQ(storedPassword(),
                  keychain ? SmsPasswordVault::keychainMark() : SmsPasswordVault::sealedMark());
        EXPECT_EQ(store.entries.value(vault.key()), keychain ? u("yeni şifre") : QString());
        // With a keychain, the XML column holds nothing that opens. Without one, it opens with the
        // key to the typed password.
        EXPECT_EQ(SmsSecretBox::open(sealedText()),
                  keychain ? std::nullopt : std::optional<QString>(u("yeni şifre")));
        EXPECT_EQ(load(vault).password, u("yeni şifre"));
        // Emptied so the keychain entry from the first round cannot satisfy the second round's
        // check that no entry exists.
        store.entries.clear();
    }
}

} // namespace
