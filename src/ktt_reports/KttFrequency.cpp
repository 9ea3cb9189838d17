#include "KttFrequency.h"

#include "DataSet.h"
#include "Database.h"
#include "TransactionGuard.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace {

QChar charAt(const QString& text, int index) {
    return index < text.size() ? text.at(index) : QChar(QLatin1Char(' '));
}

// Questions of a result: its key's length. SS leaves cancelled questions out, so a key with
// a "*" would otherwise lose its last questions; a key padded with blanks is not longer.
int questionCount(const QString& key, int ss) {
    qsizetype length = key.size();
    while (length > 0 && key.at(length - 1) == QLatin1Char(' '))
        --length;
    return qMax(ss, int(length));
}

} // namespace

QList<KttFrequency::Row> KttFrequency::count(DataSet& results, const Progress& progress) {
    QList<Row> rows;
    QHash<QString, QHash<int, int>> where; // booklet -> question -> index in rows
    const int total = results.recordCount();
    const int colKt = results.fieldIndex(QStringLiteral("KT"));
    const int colSs = results.fieldIndex(QStringLiteral("SS"));
    const int colAnswers = results.fieldIndex(QStringLiteral("Cevap"));
    const int colKey = results.fieldIndex(QStringLiteral("DCevap"));
    for (int r = 0; r < total; ++r) {
        const QString booklet = results.valueAt(r, colKt).toString();
        const QString answers = results.valueAt(r, colAnswers).toString();
        const QString key = results.valueAt(r, colKey).toString();
        const int questions = questionCount(key, results.valueAt(r, colSs).toInt());
        QHash<int, int>& byQuestion = where[booklet];
        for (int q = 1; q <= questions; ++q) {
            auto it = byQuestion.constFind(q);
            int index;
            if (it == byQuestion.constEnd()) {
                Row row;
                row.booklet = booklet;
                row.question = q;
                row.key = q <= key.size() ? key.mid(q - 1, 1) : QString();
                row.total = total;
                index = int(rows.size());
                rows.append(row);
                byQuestion.insert(q, index);
            } else {
                index = it.value();
            }
            Row& row = rows[index];
            const QChar a = charAt(answers, q - 1).toUpper();
            const QChar k = charAt(key, q - 1).toUpper();
            // Equal characters are right, a blank under a blank key character included; a
            // blank under a letter is wrong. A cancelled question ("*" in the key) is neither:
            // its row shows the "*" and the letters chosen.
            if (k == QLatin1Char('*'))
                ;
            else if (a == k)
                ++row.right;
            else
                ++row.wrong;
            const char16_t letter = a.unicode();
            if (letter >= u'A' && letter <= u'E')
                ++row.letters[letter - u'A'];
        }
        if (progress)
            progress(r + 1, total);
    }
    return rows;
}

void KttFrequency::write(Database& db, const QList<Row>& rows) {
    TransactionGuard transaction(db);
    db.exec(QStringLiteral("DELETE FROM Frekans"));
    QSqlQuery insert(db.connection());
    insert.prepare(QStringLiteral(
        "INSERT INTO Frekans (Ref, KT, SoruNo, DogruCevap, DogruToplam, YanlisToplam, AToplam, "
        "BToplam, Ctoplam, DToplam, EToplam, Toplam) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"));
    int ref = 0;
    for (const Row& row : rows) {
        // The scratch table was emptied above, so the record numbers start again at 1.
        const QVariantList values = {++ref,          row.booklet.left(1), row.question,
                                     row.key,        row.right,           row.wrong,
                                     row.letters[0], row.letters[1],      row.letters[2],
                                     row.letters[3], row.letters[4],      row.total};
        for (int i = 0; i < values.size(); ++i)
            insert.bindValue(i, values.at(i));
        if (!insert.exec())
            db.raise(insert.lastError(), insert.lastQuery());
    }
    transaction.commit();
    db.notifyChanged();
}
