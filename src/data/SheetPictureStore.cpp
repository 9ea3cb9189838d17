/*
 * Stores, lists and counts sheet pictures in SONUCFORM, and sets up the triggers that remove them.
 * keep() and pictures() address rows through a Key whose parts keyValues turns into positional
 * parameters, in the same column order each query lists. pictureColumns() builds select-list
 * subqueries so result queries can fetch pictures alongside their rows. cascadeSql() renders one
 * delete trigger per owning result table plus one for Ogrenci, in server or embedded syntax, and
 * ensureCascades() installs whichever are absent. Whether to keep pictures combines a process-wide
 * override, shared by every instance, with the settings record.
 */
#include "SheetPictureStore.h"

#include "Database.h"
#include "Table.h"
#include "TransactionGuard.h"

#include <QSqlQuery>

namespace {

// Process-wide: set through setProcessChoice and read by every instance's enabled().
std::optional<bool> g_processChoice;

// Every part of a picture's name is a value, never null: the unique index and "=" would not
// find a null again.
QVariantList keyValues(const SheetPictureStore::Key& key, bool withHalf) {
    // A default-constructed QString is null and would bind as SQL NULL. Mapping it to "" lets, for
    // example, the unset lesson of a YGS key bind as empty text, matching the row keep() stored.
    const auto text = [](const QString& s) { return s.isNull() ? QStringLiteral("") : s; };
    // This order matches the Aile, SinavKd, Ders, Sinif, OgrNo (and Yarim) column lists built in
    // keep() and pictures().
    QVariantList values = {text(key.family), text(key.exam), text(key.lesson), key.sinif,
                           key.ogrNo};
    // pictures() leaves the half out so that it fetches every half of a result.
    if (withHalf)
        values << key.half;
    return values;
}

// Zaman is stored as text in this format, and pictures() parses it back with the same format.
const char* const kPictureTimeFormat = "yyyy-MM-dd HH:mm:ss";

// The result tables whose rows own pictures, and how a row names its pictures.
struct PictureOwner {
    const char* table;
    const char* family;
    QStringList match; // fields equal between the result row and its pictures
};

QList<PictureOwner> pictureOwners() {
    return {
        {"SnvSonuc",
         "KTT",
         {QStringLiteral("SinavKd"), QStringLiteral("Ders"), QStringLiteral("OgrNo")}},
        {"YGSSONUC",
         "YGS",
         {QStringLiteral("SinavKd"), QStringLiteral("Sinif"), QStringLiteral("OgrNo")}},
        {"YKSSONUC",
         "YKS",
         {QStringLiteral("SinavKd"), QStringLiteral("Sinif"), QStringLiteral("OgrNo")}},
    };
}

} // namespace

SheetPictureStore::SheetPictureStore(Database& db, Table* settings)
    : m_db(db), m_settings(settings) {}

void SheetPictureStore::setProcessChoice(std::optional<bool> keep) {
    g_processChoice = keep;
}

std::optional<bool> SheetPictureStore::processChoice() {
    return g_processChoice;
}

bool SheetPictureStore::enabled() const {
    if (g_processChoice)
        return *g_processChoice;
    // A folder whose settings could not be upgraded yet has no switch: pictures are kept.
    if (!m_settings || !m_settings->isOpen() || m_settings->recordCount() == 0 ||
        m_settings->fieldIndex(settingField()) < 0)
        return true;
    // Only the exact text "False" (trimmed, case-sensitive) turns pictures off; "false" or an
    // empty field keeps them.
    return m_settings->value(settingField()).toString().trimmed() != QLatin1String("False");
}

void SheetPictureStore::keep(const Key& key, const QByteArray& jpeg, const QDateTime& readAt) {
    const QString table = m_db.quote(tableName());
    QStringList where;
    for (const char* f : {"Aile", "SinavKd", "Ders", "Sinif", "OgrNo", "Yarim"})
        where << m_db.quote(QLatin1String(f)) + QStringLiteral(" = ?");
    const QVariantList values = keyValues(key, true);
    TransactionGuard guard(m_db);
    // Deleting first turns the insert into a replacement, since the identity on SONUCFORM allows
    // one row per key. Both statements run under the same guard.
    m_db.exec(
        QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, where.join(QStringLiteral(" AND "))),
        values);
    if (!jpeg.isEmpty()) {
        QStringList cols;
        for (const char* f :
             {"Aile", "SinavKd", "Ders", "Sinif", "OgrNo", "Yarim", "Zaman", "Resim"})
            cols << m_db.quote(QLatin1String(f));
        // Eight placeholders: the six key values, then the read time as text, then the JPEG bytes.
        m_db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                      .arg(table, cols.join(QStringLiteral(", "))),
                  values + QVariantList{readAt.toString(QLatin1String(kPictureTimeFormat)), jpeg});
    }
    guard.commit();
}

QList<SheetPictureStore::Picture> SheetPictureStore::pictures(const Key& key) const {
    QStringList where;
    for (const char* f : {"Aile", "SinavKd", "Ders", "Sinif", "OgrNo"})
        where << m_db.quote(QLatin1String(f)) + QStringLiteral(" = ?");
    // ORDER BY Yarim returns half 1 before half 2; the key's own half is not part of the filter.
    QSqlQuery q =
        m_db.exec(QStringLiteral("SELECT %1, %2, %3 FROM %4 WHERE %5 ORDER BY %1")
                      .arg(m_db.quote(QStringLiteral("Yarim")), m_db.quote(QStringLiteral("Zaman")),
                           m_db.quote(QStringLiteral("Resim")), m_db.quote(tableName()),
                           where.join(QStringLiteral(" AND "))),
                  keyValues(key, false));
    QList<Picture> out;
    while (q.next()) {
        Picture p;
        p.half = q.value(0).toInt();
        p.readAt = QDateTime::fromString(q.value(1).toString(), QLatin1String(kPictureTimeFormat));
        p.jpeg = q.value(2).toByteArray();
        out << p;
    }
    return out;
}

qint64 SheetPictureStore::count() const {
    return m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(m_db.quote(tableName())))
        .toLongLong();
}

SheetPictureStore::Key
SheetPictureStore::resultKey(const QString& family,
                             const std::function<QVariant(const QString&)>& field) {
    Key k;
    k.family = family;
    k.exam = field(QStringLiteral("SinavKd")).toString();
    k.ogrNo = field(QStringLiteral("OgrNo")).toInt();
    // KTT results are told apart by lesson and keep sinif 0. YGS and YKS results are told apart by
    // class and keep the lesson null, which keyValues binds as "". The class is trimmed before
    // toInt, so " 12" gives 12 and non-numeric text gives 0.
    if (family == QLatin1String("KTT"))
        k.lesson = field(QStringLiteral("Ders")).toString();
    else
        k.sinif = field(QStringLiteral("Sinif")).toString().trimmed().toInt();
    return k;
}

QString SheetPictureStore::pictureColumns(const Database& db, const QString& family,
                                          const QString& resultTable) {
    // Builds correlated conditions from the owner's match fields. For YGS this is f.SinavKd =
    // YGSSONUC.SinavKd AND f.Sinif = YGSSONUC.Sinif AND f.OgrNo = YGSSONUC.OgrNo, with names as
    // db.quote renders them. An unknown family matches nothing and gets no columns.
    QString match;
    for (const PictureOwner& o : pictureOwners())
        if (family == QLatin1String(o.family))
            for (const QString& f : o.match)
                match +=
                    QStringLiteral(" AND f.%1 = %2.%1").arg(db.quote(f), db.quote(resultTable));
    if (match.isEmpty())
        return {};
    // The family is one of the three known names, never typed text.
    const QString base =
        QStringLiteral(", (SELECT f.%1 FROM %2 f WHERE f.%3 = '%4'%5 AND f.%6 = %7) %8")
            .arg(db.quote(QStringLiteral("Resim")), db.quote(tableName()),
                 db.quote(QStringLiteral("Aile")), family, match,
                 db.quote(QStringLiteral("Yarim")));
    // The six-argument arg above filled %1 to %6 and left %7 (the half) and %8 (the alias) open.
    // Half 1 becomes FormResim here, and YKS also gets half 2 as FormResim2.
    QString out = base.arg(1).arg(pictureField(1));
    if (family == QLatin1String("YKS"))
        out += base.arg(2).arg(pictureField(2));
    return out;
}

QList<QPair<QString, QStringList>> SheetPictureStore::cascadeSql(const Database& db) {
    const bool server = db.isServer();
    const QString pictures = db.quote(tableName());
    QList<QPair<QString, QStringList>> out;
    // Names look like SONUCFORM_SnvSonuc_sil; the lower-cased name is the key ensureCascades
    // compares with the catalog.
    auto add = [&](const QString& owner, const QString& condition) {
        const QString name = tableName() + QLatin1Char('_') + owner + QStringLiteral("_sil");
        const QString remove = QStringLiteral("DELETE FROM %1 WHERE %2;").arg(pictures, condition);
        // On the server a trigger calls a plpgsql function, so the entry holds two statements, the
        // function first because the trigger names it. CREATE OR REPLACE lets both be rerun.
        if (server) {
            const QString function = db.quote(name);
            out.append({name.toLower(),
                        {QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE "
                                        "plpgsql AS $$ BEGIN %2 RETURN OLD; END $$")
                             .arg(function, remove),
                         QStringLiteral("CREATE OR REPLACE TRIGGER %1 AFTER DELETE ON %2 FOR EACH "
                                        "ROW EXECUTE FUNCTION %1()")
                             .arg(function, db.quote(owner))}});
        } else {
            out.append({name.toLower(),
                        {QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER DELETE ON %2 FOR "
                                        "EACH ROW BEGIN %3 END")
                             .arg(db.quote(name), db.quote(owner), remove)}});
        }
    };
    for (const PictureOwner& o : pictureOwners()) {
        QString condition = QStringLiteral("%1 = '%2'")
                                .arg(db.quote(QStringLiteral("Aile")), QLatin1String(o.family));
        for (const QString& f : o.match)
            condition += QStringLiteral(" AND %1 = OLD.%1").arg(db.quote(f));
        add(QLatin1String(o.table), condition);
    }
    // A student's pictures go with the student, unless another record keeps the number.
    const QString no = db.quote(QStringLiteral("OgrNo"));
    // This trigger fires after the student row is gone, so NOT EXISTS sees only the remaining
    // Ogrenci rows. Pictures of every family for that OgrNo are deleted only when no such row is
    // left.
    add(QStringLiteral("Ogrenci"),
        QStringLiteral("%1 = OLD.%1 AND NOT EXISTS (SELECT 1 FROM %2 WHERE %1 = OLD.%1)")
            .arg(no, db.quote(QStringLiteral("Ogrenci"))));
    return out;
}

void SheetPictureStore::ensureCascades() {
    QStringList present;
    {
        QSqlQuery q =
            m_db.exec(m_db.isServer() ? QStringLiteral("SELECT tgname FROM pg_trigger")
                                      : QStringLiteral("SELECT name FROM sqlite_master WHERE "
                                                       "type = 'trigger'"));
        while (q.next())
            present << q.value(0).toString().toLower();
    }
    QStringList missing;
    // A trigger is judged by name only. When it is present, all its statements are skipped,
    // including the server's function.
    for (const auto& [name, statements] : cascadeSql(m_db))
        if (!present.contains(name))
            missing << statements;
    if (missing.isEmpty())
        return;
    TransactionGuard guard(m_db);
    for (const QString& sql : missing)
        m_db.exec(sql);
    guard.commit();
}
