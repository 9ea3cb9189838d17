/*
 * Stores one decoded YKS sheet into its result row. The decoded number is turned into a student
 * number and looked up in the student table, and the sheet's four answer blocks are placed into
 * the eight-test array at the offset of their session. The booklet is decided from the decoded
 * letter and the answers. Then, inside one immediate write, the newest result row for exam, class
 * and student is read, and this session's keys and answers are laid over it. The whole row is
 * scored again, upserted and saved with the sheet picture. Afterwards the shared result table is
 * refreshed and moved to that row.
 */
#include "YksSheetScorer.h"

#include "Database.h"
#include "IdentityUpsert.h"
#include "ImmediateWrite.h"
#include "MarkReader.h"
#include "SheetEvidence.h"
#include "SheetPictureStore.h"
#include "TDM.h"
#include "Table.h"
#include "YksExam.h"
#include "YksResultWriter.h"

#include <QSqlQuery>
#include <QSqlRecord>

YksSheetScorer::YksSheetScorer(TDM& dm, int writeBudgetMs)
    : m_dm(dm), m_writeBudgetMs(writeBudgetMs) {}

YksStoreResult YksSheetScorer::store(const QString& decodedNumber, const QString& mark,
                                     const QString& decodedBooklet, const QStringList& blocks,
                                     const YksExam& exam, const SheetEvidence* evidence) {
    YksStoreResult r;
    // numberText keeps the canonical integer form, so a decoded "00123" is reported as "123".
    const int number = MarkReader::studentNumber(decodedNumber);
    r.numberText = QString::number(number);
    // Any mark other than "2" after trimming is treated as the first session, so "1", " 1" and
    // even an empty mark all give tyt = true.
    r.tyt = mark.trimmed() != QLatin1String("2");

    // A cursor given by setStudents() takes precedence, so the lookup honours that window's filter
    // instead of the shared table's.
    Table& students = m_students ? *m_students : *m_dm.TOgrenci();
    // On a miss only numberText and tyt are filled in, and nothing is read or written.
    if (!students.locate(QStringLiteral("OgrNo"), {number})) {
        r.status = YksStoreResult::Status::StudentNotFound;
        return r;
    }
    r.status = YksStoreResult::Status::Stored;
    r.ogrNo = number;
    r.ad = students.asString(QStringLiteral("Ad"));
    r.soyad = students.asString(QStringLiteral("Soyad"));
    r.sinif = students.asString(QStringLiteral("Sinif"));
    r.sube = students.asString(QStringLiteral("Sube"));
    r.photo = students.asBlob(QStringLiteral("RESIMJPG"));
    // The class is stored as an integer; text that is not a number gives 0 through toInt().
    const int sinif = r.sinif.trimmed().toInt();

    // For a second-session sheet first is 4, so blocks 0..3 land at indices 4..7 (Edebiyat..Fen).
    // A block missing from the list becomes an empty string through value(i), and the other half
    // stays empty.
    const int first = YksTests::firstOf(r.tyt);
    std::array<QString, YksTests::kCount> sheet;
    for (int i = 0; i < YksTests::kPerHalf; ++i)
        sheet[static_cast<std::size_t>(first + i)] = blocks.value(i);
    // The booklet is decided from this half's answers alone, since the other half is still empty
    // here.
    r.booklet = YksScoring::decideBooklet(decodedBooklet, sheet, exam);

    Table& results = *m_dm.TYKSSONUC();
    // Never leave a half-written record of another action in the shared table's edit buffer.
    if (results.state() != Table::State::Browse)
        results.cancel();

    Database& db = *m_dm.database();
    SheetPictureStore& pictures = *m_dm.pictures();
    // The JPEG is encoded only when there is evidence and the picture store is enabled; otherwise
    // an empty array is passed to keep().
    const QByteArray picture = evidence && pictures.enabled() ? evidence->jpeg() : QByteArray();
    ImmediateWrite write(db, m_writeBudgetMs);
    write.setRetryObserver(m_observer);
    write.run([&] {
        // The other session's answers and keys, and the scores so far, come from the row.
        YksRowInput in;
        // When several rows match, ORDER BY rowid DESC takes the newest one. The other session's
        // answers, keys and scores are carried over from that row.
        QSqlQuery found = db.exec(QStringLiteral("SELECT * FROM YKSSONUC WHERE SinavKd = ? AND "
                                                 "Sinif = ? AND OgrNo = ? ORDER BY rowid DESC "
                                                 "LIMIT 1"),
                                  {exam.code, sinif, number});
        // With no earlier row, in keeps its defaults, so the other session's tests score from
        // empty input.
        if (found.next()) {
            const QSqlRecord rec = found.record();
            in = YksResultWriter::read([&rec](const QString& f) { return rec.value(f); });
        }
        // The query is finished before later statements run on the same connection inside the
        // transaction.
        found.finish();
        // The question counts of all eight tests come from this sheet's booklet, including the
        // other session's tests, whose keys are left as read from the row.
        for (int t = 0; t < YksTests::kCount; ++t)
            in.ss[static_cast<std::size_t>(t)] = static_cast<int>(exam.key(t, r.booklet).size());
        // Only this half's keys and answers are overwritten; the rest of in is whatever the stored
        // row held.
        for (int i = 0; i < YksTests::kPerHalf; ++i) {
            const auto t = static_cast<std::size_t>(first + i);
            in.keys[t] = exam.key(first + i, r.booklet);
            in.answers[t] = sheet[t];
        }
        r.score = YksScoring::score(in, exam);

        IdentityUpsert row(db, results.definition());
        row.set(QStringLiteral("SinavKd"), exam.code);
        row.set(QStringLiteral("Sinavad"), exam.name);
        row.set(QStringLiteral("Sinif"), sinif);
        row.set(QStringLiteral("Sube"), r.sube);
        row.set(QStringLiteral("OgrNo"), number);
        row.set(QStringLiteral("AD"), r.ad);
        row.set(QStringLiteral("Soyad"), r.soyad);
        // Each session records its booklet in its own column, KT for the first session and KT2 for
        // the second, so storing one session never changes the other's booklet.
        row.set(r.tyt ? QStringLiteral("KT") : QStringLiteral("KT2"), r.booklet);
        YksResultWriter::write(
            [&row](const QString& field, const QVariant& value) { row.set(field, value); },
            r.score);
        ImmediateWrite joined(db, m_writeBudgetMs); // joins the running transaction
        const IdentityUpsert::Outcome stored = row.store(joined);
        // inserted tells whether the upsert created the row; a second-session sheet for a student
        // already stored updates that row instead.
        r.appended = stored.inserted;
        r.rowId = stored.rowId;
        // Each session's sheet keeps its own picture.
        pictures.keep({QStringLiteral("YKS"), exam.code, QString(), sinif, number, r.tyt ? 1 : 2},
                      picture, QDateTime::currentDateTime());
    });

    // Positioning happens only after the transaction, and only when the table is open, so a window
    // showing results lands on the stored row.
    if (results.isOpen()) {
        results.refresh();
        results.locate(QStringLiteral("SinavKd;Sinif;OgrNo"), {exam.code, sinif, number});
    }
    return r;
}
