/*
 * Defines, once, the table of the eight YKS tests together with their table field names and
 * sub-subjects, and flattens the sub-subjects into one list for callers that need them all. The
 * entries follow the Index enum order, so firstOf() splits them into the first-session four and
 * the second-session four. Two helpers convert the UTF-8 literals into QStrings in the field order
 * of the structs.
 */
#include "YksTests.h"

namespace {

// Takes its arguments in YksSubject's field order: the exam-table count, the formula-table count,
// the result prefix and the title.
YksSubject sub(const char* exam, const char* formula, const char* result, const char* title) {
    return {QString::fromUtf8(exam), QString::fromUtf8(formula), QString::fromUtf8(result),
            QString::fromUtf8(title)};
}

// Builds the YksTest by aggregate initialisation in its declaration order, and moves the subject
// list in instead of copying it.
YksTest test(const char* prefix, const char* keyA, const char* keyB, const char* title,
             const char* formulaCount, int width, bool tyt, std::vector<YksSubject> subjects) {
    return {QString::fromUtf8(prefix),
            QString::fromUtf8(keyA),
            QString::fromUtf8(keyB),
            QString::fromUtf8(title),
            QString::fromUtf8(formulaCount),
            width,
            tyt,
            std::move(subjects)};
}

} // namespace

const std::array<YksTest, YksTests::kCount>& YksTests::all() {
    // The table is a function-local static: it is built on the first call, and the same instance
    // is returned by reference on every later call. Türkçe and Temel Matematik have no
    // sub-subjects. The other lists hold 4 + 3 + 3 + 4 + 2 + 3 = 19 entries, which matches
    // kSubjects. Only T. Sosyal and the TYT Fen test have a key width of 20.
    static const std::array<YksTest, kCount> tests = {{
        test("T", "TACevap", "TBCevap", "Türkçe :", "TSS", 40, true, {}),
        test("TS", "TSACevap", "TSBCevap", "T. Sosyal :", "TSSS", 20, true,
             {sub("TTarihSS", "TTarSS", "TTar", "Tarih"),
              sub("TCogSS", "TCogSS", "TCog", "Coğrafya"),
              sub("TFelSS", "TFelSS", "TFel", "Felsefe"), sub("TDinSS", "TDinSS", "TDin", "Din")}),
        test("TM", "TMACevap", "TMBCevap", "Temel Matematik :", "TMSS", 40, true, {}),
        test("TF", "TFACevap", "TFBCevap", "Fen Bilimleri :", "TFSS", 20, true,
             {sub("TFizSS", "TFizSS", "TFiz", "Fizik"), sub("TKimSS", "TKimSS", "TKim", "Kimya"),
              sub("TBioSS", "TBioSS", "TBio", "Biyoloji")}),
        test("E", "EACevap", "EBCevap", "Edebiyat :", "ESS", 40, false,
             {sub("EdebiyatSS", "EdSS", "Edeb", "Türk Dili"),
              sub("TarihSS", "TarihSS", "Tar", "Tarih"), sub("CogSS", "CogSS", "Cog", "Coğrafya")}),
        test("S", "SACevap", "SBCevap", "Sosyal :", "SSS", 40, false,
             {sub("Tarih2SS", "Tarih2SS", "Tar2", "Tarih 2"),
              sub("Cog2SS", "Cog2SS", "Cog2", "Coğrafya 2"),
              sub("FelsefeSS", "FelSS", "Fel", "Felsefe"),
              sub("DinSS", "DinSS", "Din", "Din Kültürü")}),
        test("M", "MACevap", "MBCevap", "Matematik :", "MSS", 40, false,
             {sub("MatSS", "MatSS", "MAT", "Matematik"), sub("GeoSS", "GeoSS", "GEO", "Geometri")}),
        test("F", "FACevap", "FBCevap", "Fen Bilimleri :", "FSS", 40, false,
             {sub("FizSS", "FizSS", "Fiz", "Fizik"), sub("KimSS", "KimSS", "Kim", "Kimya"),
              sub("BioSS", "BioSS", "Bio", "Biyoloji")}),
    }};
    return tests;
}

std::vector<YksSubject> YksTests::subjects() {
    // The subjects are concatenated in test order, so the first four entries are T. Sosyal's and
    // the last three are Fen Bilimleri's.
    std::vector<YksSubject> out;
    for (const YksTest& t : all())
        out.insert(out.end(), t.subjects.begin(), t.subjects.end());
    return out;
}
