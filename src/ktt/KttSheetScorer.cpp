/*
 * Turns one decoded answer sheet into a stored result. The decoded number is read as an integer,
 * the student is located in the student table, and the answers are scored against the exam. The
 * result fields are collected in an IdentityUpsert and written together with the sheet picture
 * inside one ImmediateWrite run, which is bounded by the write budget. Afterwards the shared
 * result table is refreshed and repositioned. The returned KttStoreResult carries the student, the
 * score, the band and whether the row was new.
 */
#include "KttSheetScorer.h"

#include "IdentityUpsert.h"
#include "ImmediateWrite.h"
#include "KttExam.h"
#include "MarkReader.h"
#include "SheetEvidence.h"
#include "SheetPictureStore.h"
#include "TDM.h"
#include "Table.h"

KttSheetScorer::KttSheetScorer(TDM& dm, int writeBudgetMs)
    : m_dm(dm), m_writeBudgetMs(writeBudgetMs) {}

int KttSheetScorer::numberFromDecoded(const QString& decodedNumber) {
    return MarkReader::studentNumber(decodedNumber);
}

KttStoreResult KttSheetScorer::store(const QString& decodedNumber, const QString& decodedBooklet,
                                     const QString& answers, const KttExam& exam,
                                     const SheetEvidence* evidence) {
    KttStoreResult r;
    // numberText is built from the integer, not from the decoded text, so a sheet read as " 0042"
    // reports "42" and an unreadable number reports "0".
    const int number = numberFromDecoded(decodedNumber);
    r.numberText = QString::number(number);

    // A cursor given by setStudents() takes precedence. Otherwise the data module's shared student
    // table is used, and its current filter limits which students can be found.
    Table& students = m_students ? *m_students : *m_dm.TOgrenci();
    // locate moves the table onto the matching student, so every asString/value read below comes
    // from that record. With no match, nothing is scored or written, and only numberText and the
    // status are set.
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
    r.score = KttScoring::score(decodedBooklet, answers, exam);

    Table& results = *m_dm.TSnvSonuc();
    // Never leave a half-written record of another action in the shared table's edit buffer.
    if (results.state() != Table::State::Browse)
        results.cancel();

    // The upsert works on the database connection and the table's definition rather than on the
    // results cursor, so it does not depend on that cursor's position or filter.
    IdentityUpsert row(*m_dm.database(), results.definition());
    row.set(QStringLiteral("SinavKd"), exam.code);
    row.set(QStringLiteral("SinavAd"), exam.name);
    // An invalid exam date is stored as a null value, not as an invalid date.
    row.set(QStringLiteral("SinavTar"), exam.date.isValid() ? QVariant(exam.date) : QVariant());
    row.set(QStringLiteral("Ders"), exam.lesson);
    row.set(QStringLiteral("Ad"), r.ad);
    row.set(QStringLiteral("Soyad"), r.soyad);
    // CepTel and REF are copied straight from the located student record without being kept in the
    // result.
    row.set(QStringLiteral("CepTel"), students.value(QStringLiteral("CepTel")));
    row.set(QStringLiteral("OgrNo"), number);
    row.set(QStringLiteral("OgrRef"), students.value(QStringLiteral("REF")));
    row.set(QStringLiteral("Sinif"), r.sinif);
    row.set(QStringLiteral("Sube"), r.sube);
    row.set(QStringLiteral("KT"), r.score.booklet);
    row.set(QStringLiteral("DCevap"), r.score.key);
    row.set(QStringLiteral("Cevap"), r.score.answers);
    row.set(QStringLiteral("Kontrol"), r.score.check);
    row.set(QStringLiteral("SS"), r.score.ss);
    row.set(QStringLiteral("D"), r.score.d);
    row.set(QStringLiteral("Y"), r.score.y);
    row.set(QStringLiteral("N"), r.score.n);
    row.set(QStringLiteral("Puan"), r.score.puan);
    row.set(QStringLiteral("Yuzde"), r.score.yuzde);

    // Waits for another station's lock for up to m_writeBudgetMs, telling the observer set by
    // setRetryObserver before each pause.
    ImmediateWrite write(*m_dm.database(), m_writeBudgetMs);
    write.setRetryObserver(m_observer);
    SheetPictureStore& pictures = *m_dm.pictures();
    // The picture is empty when no evidence is given or when the picture store is disabled. keep()
    // is still called with that empty array.
    const QByteArray picture = evidence && pictures.enabled() ? evidence->jpeg() : QByteArray();
    IdentityUpsert::Outcome stored;
    // The result row and its picture are written inside the same run, so they share one write.
    write.run([&] {
        stored = row.store(write);
        pictures.keep({QStringLiteral("KTT"), exam.code, exam.lesson, 0, number, 1}, picture,
                      QDateTime::currentDateTime());
    });
    r.appended = stored.inserted;
    r.rowId = stored.rowId;

    // Only an open result table is refreshed. The locate then uses the lesson, exam and student
    // key to move its current record onto the stored row, as far as its filter shows it.
    if (results.isOpen()) {
        results.refresh();
        results.locate(QStringLiteral("Ders;SinavKd;OgrNo"), {exam.lesson, exam.code, number});
    }
    r.band = KttBands::forPercent(r.score.yuzde);
    return r;
}
