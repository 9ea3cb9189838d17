/*
 * Fills the two ExamTemplateFamily tables that the list, card and comparison templates read.
 * makeYgs and makeYks each set the key, the exam-definition data set, the test and subject parts
 * with their field prefixes, the scores and the layout values. ygs() and yks() build each table
 * once on first use and return the same const object afterwards. definitionField turns a field
 * name into an expression against the family's definition data set.
 */
#include "ExamTemplateFamily.h"
#include "ExamTemplateKit.h"

using K = ExamTemplateKit;

namespace {

// Captions are read as UTF-8 so Turkish letters survive, while prefixes are read as Latin-1, so
// only plain ASCII prefixes belong in the second slot.
QList<ExamTemplateFamily::Part> parts(std::initializer_list<std::pair<const char*, const char*>> list) {
    QList<ExamTemplateFamily::Part> out;
    for (const auto& p : list)
        out << ExamTemplateFamily::Part{K::u(p.first), QString::fromLatin1(p.second)};
    return out;
}

ExamTemplateFamily makeYgs() {
    ExamTemplateFamily f;
    f.key = QStringLiteral("YGS");
    f.definitions = QStringLiteral("YGS SNV TAN");
    f.codeField = QStringLiteral("Sinavkd");
    // YGS uses the same four tests everywhere: the list groups, the card, the answer labels and
    // the nets all copy this list, so a change here moves all four.
    f.listTests = parts({{"Türkçe", "T"}, {"Sosyal", "S"}, {"Matematik", "M"}, {"Fen", "F"}});
    f.cardTests = f.listTests;
    f.answerLabels = f.listTests;
    f.netTests = f.listTests;
    // The sections and their subject prefixes drive the subject list; Türkçe Bölümü, for example,
    // yields Dil and ED, read as DilD, DilY, DilN and EDD, EDY, EDN.
    f.sections = {
        {K::u("Türkçe Bölümü"), parts({{"Dil ve Anlatım", "Dil"}, {"Edebiyat", "ED"}})},
        {K::u("Sosyal Bilgileri Bölümü"), parts({{"Tarih", "Tar"},
                                              {"Coğrafya", "Cog"},
                                              {"Felsefe Grubu", "Fel"},
                                              {"Din Kültürü", "Din"}})},
        {K::u("Matematik Bölümü"), parts({{"Matematik", "MAT"}, {"Geometri", "GEO"}})},
        {K::u("Fen Bilimleri Bölümü"),
         parts({{"Fizik", "Fiz"}, {"Kimya", "Kim"}, {"Bioyloji", "Bio"}})},
    };
    // The card table lists the same eleven subject prefixes flat, with its own captions.
    f.cardSubjects = parts({{"Dil ve Anlatım", "Dil"},
                            {"Edebiyat", "ED"},
                            {"Tarih", "Tar"},
                            {"Coğrafya", "Cog"},
                            {"Felsefe", "Fel"},
                            {"Din Kültürü", "Din"},
                            {"Matematik", "MAT"},
                            {"Geometri", "GEO"},
                            {"Fizik", "Fiz"},
                            {"Kimya", "Kim"},
                            {"Bioloji", "Bio"}});
    // Six scores: i = 3 gives the caption "YGS -3-" and both the short caption and the field
    // "YGS3".
    for (int i = 1; i <= 6; ++i)
        f.scores << ExamTemplateFamily::Score{QStringLiteral("YGS -%1-").arg(i),
                                      QStringLiteral("YGS%1").arg(i),
                                      QStringLiteral("YGS%1").arg(i)};
    f.scoresCaption = QStringLiteral("YGS PUANLARI");
    // YGS keeps the struct's layout defaults: portrait lists, 100 margins and a card height of
    // 1370.
    f.listDY[0] = K::u("Doğru");
    f.listDY[1] = K::u("Yanlış");
    f.answerCaption = K::u("Öğrenci Cevapları");
    return f;
}

ExamTemplateFamily makeYks() {
    ExamTemplateFamily f;
    f.key = QStringLiteral("YKS");
    f.definitions = QStringLiteral("YKS_SINAV");
    f.codeField = QStringLiteral("SinavKD");
    // Eight YKS tests; the card set below differs only in the caption of TM.
    f.listTests = parts({{"Türkçe", "T"},
                         {"T.Sosyal", "TS"},
                         {"T.Matematik", "TM"},
                         {"T.Fen", "TF"},
                         {"Edebiyat", "E"},
                         {"Sosyal", "S"},
                         {"Matematik", "M"},
                         {"Fen", "F"}});
    f.cardTests = parts({{"Türkçe", "T"},
                         {"T.Sosyal", "TS"},
                         {"Temel Matematik", "TM"},
                         {"T.Fen", "TF"},
                         {"Edebiyat", "E"},
                         {"Sosyal", "S"},
                         {"Matematik", "M"},
                         {"Fen", "F"}});
    // Turned upright beside three short lines: they have to stay short.
    f.answerLabels = parts({{"Türkçe", "T"},
                            {"T.Sos.", "TS"},
                            {"T.Mat.", "TM"},
                            {"T.Fen", "TF"},
                            {"Edeb.", "E"},
                            {"Sosyal", "S"},
                            {"Mat.", "M"},
                            {"Fen", "F"}});
    // Histories and comparisons name the nets with the short answer labels.
    f.netTests = f.answerLabels;
    // Türkçe, T.Mat. and Mat. hold one part with an empty caption whose prefix is a whole test, so
    // T reads TD, TY and TN, the same fields as the Türkçe test.
    f.sections = {
        {K::u("Türkçe"), parts({{"", "T"}})},
        {K::u("T. Sosyal Bilimleri"),
         parts({{"Tarih", "TTar"}, {"Coğrafya", "TCog"}, {"Felsefe", "TFel"}, {"Din", "TDin"}})},
        {K::u("T.Mat."), parts({{"", "TM"}})},
        {K::u("T. Fen Bilimleri"),
         parts({{"Fizik", "TFiz"}, {"Kimya", "TKim"}, {"Bioyloji", "TBio"}})},
        {K::u("Edebiyat Bölümü"),
         parts({{"Edebiyat", "Edeb"}, {"Tarih", "Tar"}, {"Coğrafya", "Cog"}})},
        {K::u("Sosyal Bilgileri Bölümü"),
         parts({{"Tarih 2", "Tar2"}, {"Coğ. 2", "Cog2"}, {"Felsefe", "Fel"}, {"Din", "Din"}})},
        {K::u("Mat."), parts({{"", "MAT"}})},
        {K::u("Fen Bilimleri"), parts({{"Fizik", "Fiz"}, {"Kimya", "Kim"}, {"Bioyloji", "Bio"}})},
    };
    // Twenty card subjects, flat, with the same prefixes as the sections.
    f.cardSubjects =
        parts({{"Türkçe", "T"},        {"T.Tarih", "TTar"},       {"T.Coğrafya", "TCog"},
               {"T.Felsefe", "TFel"},  {"T.Din Kültürü", "TDin"}, {"T.Matematik", "TM"},
               {"T.Fizik", "TFiz"},    {"T.Kimya", "TKim"},       {"T.Biyoloji", "TBio"},
               {"Edebiyat", "Edeb"},   {"Tarih", "Tar"},          {"Coğrafya", "Cog"},
               {"Tarih 2", "Tar2"},    {"Coğrafya 2", "Cog2"},    {"Felsefe", "Fel"},
               {"Din Kültürü", "Din"}, {"Matematik", "MAT"},      {"Fizik", "Fiz"},
               {"Kimya", "Kim"},       {"Biyoloji", "Bio"}});
    // SÖZ keeps its Turkish caption but reads the ASCII field SOZ.
    f.scores = {{QStringLiteral("TYT"), QStringLiteral("TYT"), QStringLiteral("TYT")},
                {K::u("SÖZ"), K::u("SÖZ"), QStringLiteral("SOZ")},
                {QStringLiteral("SAY"), QStringLiteral("SAY"), QStringLiteral("SAY")},
                {QStringLiteral("EA"), QStringLiteral("EA"), QStringLiteral("EA")}};
    f.scoresCaption = QStringLiteral("YKS PUANLARI");
    // YKS overrides the struct defaults: landscape lists, side and card margins of 50 instead of
    // 100, a card height of 1430 instead of 1370, and answer labels turned upright.
    f.listLandscape = true;
    f.listSideMargin = 50.0;
    f.cardMargin = 50.0;
    f.cardHeight = 1430.0;
    f.rotatedAnswerLabels = true;
    // Short forms, so the captions fit the narrow landscape columns.
    f.listDY[0] = K::u("Doğ.");
    f.listDY[1] = QStringLiteral("Yan.");
    f.answerCaption = K::u("Öğr. Cevapları");
    return f;
}

} // namespace

const ExamTemplateFamily& ExamTemplateFamily::ygs() {
    // Built on the first call only; C++ initializes the static exactly once, even when calls race.
    static const ExamTemplateFamily family = makeYgs();
    return family;
}

const ExamTemplateFamily& ExamTemplateFamily::yks() {
    static const ExamTemplateFamily family = makeYks();
    return family;
}

QString ExamTemplateFamily::definitionField(const QString& field) const {
    // For YGS, "SinavAd" gives <YGS SNV TAN."SinavAd">, which ExamListTemplate wraps in brackets
    // to print its value.
    return QStringLiteral("<%1.\"%2\">").arg(definitions, field);
}
