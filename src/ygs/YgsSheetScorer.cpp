#include "YgsSheetScorer.h"

#include "MarkReader.h"
#include "TDM.h"
#include "Table.h"
#include "YgsExam.h"
#include "YgsResultWriter.h"

YgsSheetScorer::YgsSheetScorer(TDM& dm) : m_dm(dm) {}

YgsStoreResult YgsSheetScorer::store(const QString& decodedNumber, const QString& decodedBooklet,
                                     const QStringList& answers, const YgsExam& exam,
                                     const YgsFormulas& formulas) {
    YgsStoreResult r;
    const int number = MarkReader::studentNumber(decodedNumber);
    r.numberText = QString::number(number);

    Table& students = *m_dm.TOgrenci();
    if (!students.locate(QStringLiteral("OgrNo"), {number})) {
        r.status = YgsStoreResult::Status::StudentNotFound;
        return r;
    }
    r.status = YgsStoreResult::Status::Stored;
    r.ogrNo = number;
    r.ad = students.asString(QStringLiteral("Ad"));
    r.soyad = students.asString(QStringLiteral("Soyad"));
    r.sinif = students.asString(QStringLiteral("Sinif"));
    r.sube = students.asString(QStringLiteral("Sube"));
    r.photo = students.asBlob(QStringLiteral("RESIMJPG"));

    Table& results = *m_dm.TYGSSONUC();
    if (results.state() != Table::State::Browse)
        results.cancel();
    // One record per exam, class and student, whatever else the grid's filter shows.
    if (results.locate(QStringLiteral("SinavKd;Sinif;OgrNo"), {exam.code, exam.sinif, number})) {
        results.edit();
        r.appended = false;
    } else {
        results.append();
        r.appended = true;
    }
    try {
        results.setValue(QStringLiteral("SinavKd"), exam.code);
        results.setValue(QStringLiteral("Sinavad"), exam.name);
        results.setValue(QStringLiteral("Sinif"), r.sinif);
        results.setValue(QStringLiteral("Sube"), r.sube);
        results.setValue(QStringLiteral("OgrNo"), number);
        results.setValue(QStringLiteral("AD"), r.ad);
        results.setValue(QStringLiteral("Soyad"), r.soyad);
        r.score = YgsScoring::scoreRead(decodedBooklet, answers, exam, formulas);
        YgsResultWriter::write(results, r.score);
        results.post();
    } catch (...) {
        // Never leave a half-written record in the shared table's edit buffer.
        results.cancel();
        throw;
    }
    return r;
}
