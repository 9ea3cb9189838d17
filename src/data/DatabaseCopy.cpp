/*
 * Copies every table of one open database into another, table by table. open picks the engine from
 * the location text: a postgres address opens a server, a file with the database file's name opens
 * that file alone, and anything else opens a data folder. copy refuses a target that holds rows
 * unless replace is set. For each source table it builds a definition with sourceDef, drops and
 * recreates the table in the target through Table, fills it with copyRows and compares the row
 * counts of both sides. The source's stored version is written last.
 */
#include "DatabaseCopy.h"

#include "ConnectionSettings.h"
#include "DataError.h"
#include "Database.h"
#include "Schema.h"
#include "Table.h"
#include "TransactionGuard.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

namespace {

// The table as the source holds it (its own columns, old or new), with the identity of the
// program's schema where the source has all of its fields.
TableDef sourceDef(Database& from, const QString& name) {
    // Fields come from the columns the source actually declares, so an older table keeps its older
    // column set; each declared type is read back through FieldDef::fromSqlType.
    TableDef def;
    def.name = name;
    QStringList lower;
    for (const auto& c : from.columns(name)) {
        def.fields << FieldDef::fromSqlType(c.first, c.second);
        lower << c.first.toLower();
    }
    // A known table matches case-insensitively, so the target gets the schema's spelling of the
    // name. Its identity is taken only if every identity field is a source column: identity {A,B}
    // against columns a,b,c is kept, against a,c it stays empty.
    for (const TableDef& known : Schema::tables()) {
        if (known.name.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        def.name = known.name;
        bool all = true;
        for (const QString& f : known.identity)
            all = all && lower.contains(f.toLower());
        if (all)
            def.identity = known.identity;
    }
    return def;
}

qint64 rowCount(Database& db, const QString& table) {
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(db.quote(table))).toLongLong();
}

void copyRows(Database& from, Database& to, const TableDef& def) {
    QStringList src, dst, marks;
    for (const FieldDef& f : def.fields) {
        src << from.quote(f.name);
        dst << to.quote(f.name);
        marks << QStringLiteral("?");
    }
    // A table with no columns has nothing to insert and stays created but empty.
    if (src.isEmpty())
        return;
    const QString insert =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(to.quote(def.name), dst.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    // All inserts of this table run under one guard; the commit comes only after the last row.
    TransactionGuard guard(to);
    // Row order kept: "the newest row" of a result is the one entered last.
    QSqlQuery rows = from.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                   .arg(src.join(QLatin1Char(',')), from.quote(def.name)));
    QSqlQuery put(to.connection());
    if (!put.prepare(insert))
        to.raise(put.lastError(), insert);
    while (rows.next()) {
        for (int i = 0; i < def.fields.size(); ++i) {
            QVariant v = rows.value(i);
            // SQLite keeps dates as ISO text, the server as dates: both take ISO text.
            if (def.fields[i].type == FieldType::Date && v.isValid() && !v.isNull())
                v = v.toDate().isValid() ? QVariant(v.toDate().toString(Qt::ISODate)) : v;
            put.bindValue(i, v);
        }
        if (!put.exec())
            to.raise(put.lastError(), insert);
    }
    guard.commit();
}

} // namespace

void DatabaseCopy::open(Database& db, const QString& location, const QString& logDir,
                        bool isSource) {
    if (location.startsWith(QLatin1String("postgres"))) {
        db.openServer(ConnectionSettings::fromUrl(location), logDir);
        return;
    }
    // A backup's database file itself ("Yedek/Data/pelmora.db"): read as it is, whatever
    // connection setting lies beside it.
    const QFileInfo file(location);
    // Only a file whose name equals Database::fileName() takes this path, and only as a source; a
    // target given as a bare file is refused before anything is opened.
    if (file.isFile() && file.fileName() == Database::fileName()) {
        if (!isSource)
            throw DataError(QStringLiteral("Hedef bir veri klasörü ya da sunucu adresi olmalıdır: "
                                           "%1")
                                .arg(location));
        db.openFile(file.absolutePath());
        return;
    }
    const QDir folder(location);
    // A source folder must already hold the database file or the connection settings file, so a
    // mistyped source path fails here instead of reaching db.open.
    if (isSource && !folder.exists(Database::fileName()) &&
        !folder.exists(ConnectionSettings::iniFileName()))
        throw DataError(QStringLiteral("Kaynak klasörde veritabanı yok: %1").arg(location));
    db.open(location);
}

QList<DatabaseCopy::Count> DatabaseCopy::copy(Database& from, Database& to, bool replace) {
    const QStringList tables = from.tableNames();
    if (tables.isEmpty())
        throw DataError(QStringLiteral("Kaynak veritabanında tablo yok."));
    // Without replace, the first target table with at least one row stops the copy and is named in
    // the message, before anything is dropped.
    if (!replace) {
        for (const QString& t : to.tableNames())
            if (rowCount(to, t) > 0)
                throw DataError(
                    QStringLiteral("Hedef veritabanı boş değil (%1 tablosunda kayıt var); "
                                   "üzerine yazmak için --replace veriniz.")
                        .arg(t));
    }
    QList<Count> counts;
    for (const QString& name : tables) {
        const TableDef def = sourceDef(from, name);
        // The target's own table is dropped so that its columns follow the source definition, not
        // what the target had.
        if (to.tableExists(def.name))
            to.exec(QStringLiteral("DROP TABLE %1").arg(to.quote(def.name)));
        Table(&to, def).create();
        copyRows(from, to, def);
        const qint64 have = rowCount(from, name);
        const qint64 got = rowCount(to, def.name);
        // Counting both sides after the commit catches rows lost without an error; tables copied
        // before this one stay in the target.
        if (have != got)
            throw DataError(QStringLiteral("%1 tablosu eksik kopyalandı: kaynakta %2, hedefte %3 "
                                           "kayıt.")
                                .arg(def.name)
                                .arg(have)
                                .arg(got));
        counts.append({def.name, got});
    }
    // The stored version is written in its own transaction, only after every table has been copied
    // and its count matched.
    TransactionGuard guard(to);
    to.setStoredVersion(from.storedVersion());
    guard.commit();
    to.notifyChanged();
    return counts;
}
