/*
 * Stores one decoded sheet. It turns the decoded number into a student number, locates the
 * student, scores the sheet and gathers the result fields into an IdentityUpsert keyed by exam,
 * class and student. The insert-or-update and the kept picture run together inside one
 * ImmediateWrite; afterwards the shared results table is refreshed and moved to the row. When the
 * student is not found, nothing is scored or written.
 */
#include "YgsSheetScorer.h"

#include "IdentityUpsert.h"
#include "ImmediateWrite.h"
#include "MarkReader.h"
#include "SheetEvidence.h"
#include "SheetPictureStore.h"
#include "TDM.h"
#include "Table.h"
#include "YgsExam.h"
#include "YgsResultWriter.h"

YgsSheetScorer::YgsSheetScorer(TDM& dm, int writeBudgetMs)
    : m_dm(dm), m_writeBudgetMs(writeBudgetMs) {}

YgsStoreResult YgsSheetScorer::store(const QString& decodedNumber, const QString& decodedBooklet,
                                     const QStringList& answers, const YgsExam& exam,
                                     const YgsFormulas& formulas, const SheetEvidence* evidence) {
    YgsStoreResult r;
    const int number = MarkReader::studentNumber(decodedNumber);
    r.numberText = QString::number(number);

    // Without setStudents, the shared TOgrenci table is used within whatever filter it has.
    Table& students = m_students ? *m_students : *m_dm.TOgrenci();
    // Locate searches within the table's filter, so a student outside the caller's class or branch
    // is reported as StudentNotFound.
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
    // Never leave a half-written record of another action in the shared table's edit buffer.
    if (results.state() != Table::State::Browse)
        results.cancel();
    r.score = YgsScoring::scoreRead(decodedBooklet, answers, exam, formulas);

    // One record per exam, class and student, whatever the grid's filter shows; the look-up
    // and the write hold the write lock together, so two stations never both insert.
    IdentityUpsert row(*m_dm.database(), results.definition());
    row.set(QStringLiteral("SinavKd"), exam.code);
    row.set(QStringLiteral("Sinavad"), exam.name);
    // Class and branch are written from the student's record, not from the exam.
    row.set(QStringLiteral("Sinif"), r.sinif);
    row.set(QStringLiteral("Sube"), r.sube);
    row.set(QStringLiteral("OgrNo"), number);
    row.set(QStringLiteral("AD"), r.ad);
    row.set(QStringLiteral("Soyad"), r.soyad);
    YgsResultWriter::write(
        [&row](const QString& field, const QVariant& value) { row.set(field, value); }, r.score);

    ImmediateWrite write(*m_dm.database(), m_writeBudgetMs);
    SheetPictureStore& pictures = *m_dm.pictures();
    // The JPEG is built only when evidence is given and picture storage is enabled; otherwise an
    // empty array is passed to keep.
    const QByteArray picture = evidence && pictures.enabled() ? evidence->jpeg() : QByteArray();
    write.run([&] {
        // appended is true when the upsert inserted a new record rather than overwriting an
        // existing one.
        r.appended = row.store(write).inserted;
        pictures.keep(
            {QStringLiteral("YGS"), exam.code, QString(), r.sinif.trimmed().toInt(), number, 1},
            picture, QDateTime::currentDateTime());
    });

    if (results.isOpen()) {
        results.refresh();
        // The refresh brings the written row into the table, and the locate then moves the cursor
        // to it by exam code, exam class and student number.
        results.locate(QStringLiteral("SinavKd;Sinif;OgrNo"), {exam.code, exam.sinif, number});
    }
    return r;
}
