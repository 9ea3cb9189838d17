/*
 * Finds Ders values in the table that are exactly kOldWidth characters long and match no lesson
 * name. For each one, it looks up the lessons whose first kOldWidth characters equal that text.
 * With exactly one match, every row holding the cut text gets the whole name; otherwise the text
 * is logged and left alone. All updates happen under one TransactionGuard that commits after the
 * loop, and notifyChanged is called once.
 */
#include "CutLessonRepair.h"

#include "Database.h"
#include "DatabaseLog.h"
#include "TransactionGuard.h"

#include <QStringList>

int CutLessonRepair::repair(Database& db, const QString& table) {
    // A missing table or lesson list returns 0 without querying or writing anything.
    if (!db.tableExists(table) || !db.tableExists(QStringLiteral("Dersler")))
        return 0;
    // The table name goes into the SQL text, so it is quoted; the lesson texts are passed as bound
    // values.
    const QString t = db.quote(table);
    QStringList cut;
    {
        QSqlQuery q = db.exec(
            QStringLiteral("SELECT DISTINCT Ders FROM %1 WHERE length(Ders) = ? AND Ders NOT IN "
                           "(SELECT DersAdi FROM Dersler WHERE DersAdi IS NOT NULL)")
                .arg(t),
            {kOldWidth});
        while (q.next())
            cut << q.value(0).toString();
    }
    if (cut.isEmpty())
        return 0;
    int changed = 0;
    TransactionGuard guard(db);
    for (const QString& text : cut) {
        QStringList whole;
        QSqlQuery q = db.exec(QStringLiteral("SELECT DISTINCT DersAdi FROM Dersler WHERE "
                                             "length(DersAdi) > ? AND substr(DersAdi, 1, ?) = ?"),
                              {kOldWidth, kOldWidth, text});
        while (q.next())
            whole << q.value(0).toString();
        // Zero matches means the lesson is unknown, and two or more means it is ambiguous. Both
        // are logged with the count and skipped.
        if (whole.size() != 1) {
            DatabaseLog::write(db.dataDir(),
                               QStringLiteral("%1: kısalmış ders adı \"%2\" onarılamadı (%3 ders "
                                              "bu adla başlıyor).")
                                   .arg(table, text)
                                   .arg(whole.size()));
            continue;
        }
        // One UPDATE changes every row with this cut text, so `changed` counts rows, not distinct
        // names.
        changed += db.exec(QStringLiteral("UPDATE %1 SET Ders = ? WHERE Ders = ?").arg(t),
                           {whole.first(), text})
                       .numRowsAffected();
        DatabaseLog::write(db.dataDir(), QStringLiteral("%1: kısalmış ders adı \"%2\" \"%3\" "
                                                        "olarak onarıldı.")
                                             .arg(table, text, whole.first()));
    }
    guard.commit();
    // Listeners are told only when at least one row actually changed.
    if (changed > 0)
        db.notifyChanged();
    return changed;
}
