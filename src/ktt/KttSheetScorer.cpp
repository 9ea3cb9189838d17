#include "KttSheetScorer.h"

#include "KttExam.h"
#include "MarkReader.h"
#include "TDM.h"
#include "Table.h"

KttSheetScorer::KttSheetScorer(TDM& dm) : m_dm(dm) {}

int KttSheetScorer::numberFromDecoded(const QString& decodedNumber) {
    return MarkReader::studentNumber(decodedNumber);
}

KttStoreResult KttSheetScorer::store(const QString& decodedNumber, const QString& decodedBooklet,
                                     const QString& answers, const KttExam& exam) {
    KttStoreResult r;
    const int number = numberFromDecoded(decodedNumber);
    r.numberText = QString::number(number);

    Table& students = *m_dm.TOgrenci();
    if (!students.locate(QStringLiteral("OgrNo"), {number})) {
        r.status = KttStoreResult::Status::StudentNotFound;
        return r;
    }
    r.status = KttStoreResult::Status::Stored;
    r.ogrNo = number;
    r.ad = students.asString(QStringLiteral("Ad"));
    r.soyad = students.asString(QStringLiteral("Soyad"));
    r.sinif = students.asString(QStringLiteral("Sinif"));
    r.sube = students.asString(QStringLiteral("Sube"));
    r.photo = students.asBlob(QStringLiteral("RESIMJPG"));

    Table& results = *m_dm.TSnvSonuc();
    if (results.state() != Table::State::Browse)
        results.cancel();
    if (results.locate(QStringLiteral("Ders;SinavKd;OgrNo"), {exam.lesson, exam.code, number})) {
        results.edit();
        r.appended = false;
    } else {
        results.append();
        r.appended = true;
    }
    try {
        results.setValue(QStringLiteral("SinavKd"), exam.code);
        results.setValue(QStringLiteral("SinavAd"), exam.name);
        if (exam.date.isValid())
            results.setValue(QStringLiteral("SinavTar"), exam.date);
        else
            results.clearField(QStringLiteral("SinavTar"));
        results.setValue(QStringLiteral("Ders"), exam.lesson);
        results.setValue(QStringLiteral("Ad"), r.ad);
        results.setValue(QStringLiteral("Soyad"), r.soyad);
        results.setValue(QStringLiteral("CepTel"), students.value(QStringLiteral("CepTel")));
        results.setValue(QStringLiteral("OgrNo"), number);
        results.setValue(QStringLiteral("OgrRef"), students.value(QStringLiteral("REF")));
        results.setValue(QStringLiteral("Sinif"), r.sinif);
        results.setValue(QStringLiteral("Sube"), r.sube);

        r.score = KttScoring::score(decodedBooklet, answers, exam);
        results.setValue(QStringLiteral("KT"), r.score.booklet);
        results.setValue(QStringLiteral("DCevap"), r.score.key);
        results.setValue(QStringLiteral("Cevap"), r.score.answers);
        results.setValue(QStringLiteral("Kontrol"), r.score.check);
        results.setValue(QStringLiteral("SS"), r.score.ss);
        results.setValue(QStringLiteral("D"), r.score.d);
        results.setValue(QStringLiteral("Y"), r.score.y);
        results.setValue(QStringLiteral("N"), r.score.n);
        results.setValue(QStringLiteral("Puan"), r.score.puan);
        results.setValue(QStringLiteral("Yuzde"), r.score.yuzde);
        results.post();
    } catch (...) {
        // Never leave a half-written record in the shared table's edit buffer.
        results.cancel();
        throw;
    }
    r.band = KttBands::forPercent(r.score.yuzde);
    return r;
}
