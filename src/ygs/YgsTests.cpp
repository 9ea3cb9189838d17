/*
 * Holds the single fixed table of the four YGS tests and their sub-subjects. It is built once on
 * first use and returned by reference, so every caller sees the same order; subjects flattens it
 * into one list.
 */
#include "YgsTests.h"

const std::array<YgsTest, YgsTests::kCount>& YgsTests::all() {
    // Each test gives its prefix, key A field, key B field, title and subjects. Each subject gives
    // its exam count field, formula count field, result prefix and title; the two count names
    // differ for some subjects, for example EdebiyatSS against EdSS. The tests carry 2, 4, 2 and 3
    // subjects, eleven in all, which is kSubjects.
    static const std::array<YgsTest, kCount> tests = {{
        {QStringLiteral("T"),
         QStringLiteral("TACevap"),
         QStringLiteral("TBCevap"),
         QStringLiteral("Türkçe"),
         {{QStringLiteral("DilAnlatimSS"), QStringLiteral("DilAnlatimSS"), QStringLiteral("Dil"),
           QStringLiteral("Dil ve Anlatım")},
          {QStringLiteral("EdebiyatSS"), QStringLiteral("EdSS"), QStringLiteral("ED"),
           QStringLiteral("Edebiyat")}}},
        {QStringLiteral("S"),
         QStringLiteral("SACevap"),
         QStringLiteral("SBCevap"),
         QStringLiteral("Sosyal"),
         {{QStringLiteral("TarihSS"), QStringLiteral("TarihSS"), QStringLiteral("Tar"),
           QStringLiteral("Tarih")},
          {QStringLiteral("CogSS"), QStringLiteral("CogSS"), QStringLiteral("Cog"),
           QStringLiteral("Coğrafya")},
          {QStringLiteral("FelsefeSS"), QStringLiteral("FelSS"), QStringLiteral("Fel"),
           QStringLiteral("Felsefe")},
          {QStringLiteral("DinSS"), QStringLiteral("DinSS"), QStringLiteral("Din"),
           QStringLiteral("Din Kültürü")}}},
        {QStringLiteral("M"),
         QStringLiteral("MACevap"),
         QStringLiteral("MBCevap"),
         QStringLiteral("Matematik"),
         {{QStringLiteral("MatSS"), QStringLiteral("MatSS"), QStringLiteral("MAT"),
           QStringLiteral("Matematik")},
          {QStringLiteral("GeoSS"), QStringLiteral("GeoSS"), QStringLiteral("GEO"),
           QStringLiteral("Geometri")}}},
        {QStringLiteral("F"),
         QStringLiteral("FACevap"),
         QStringLiteral("FBCevap"),
         QStringLiteral("Fen Bilimleri"),
         {{QStringLiteral("FizSS"), QStringLiteral("FizSS"), QStringLiteral("Fiz"),
           QStringLiteral("Fizik")},
          {QStringLiteral("KimSS"), QStringLiteral("KimSS"), QStringLiteral("Kim"),
           QStringLiteral("Kimya")},
          {QStringLiteral("BioSS"), QStringLiteral("BioSS"), QStringLiteral("Bio"),
           QStringLiteral("Biyoloji")}}},
    }};
    return tests;
}

// Concatenates each test's subjects in test order, so Dil ve Anlatım is at index 0, Tarih at index
// 2 and Biyoloji at index 10.
std::vector<YgsSubject> YgsTests::subjects() {
    std::vector<YgsSubject> out;
    for (const YgsTest& t : all())
        out.insert(out.end(), t.subjects.begin(), t.subjects.end());
    return out;
}
