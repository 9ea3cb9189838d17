#include "DataError.h"
#include "Database.h"
#include "DatabaseCopy.h"
#include "ServerPassword.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTextStream>

// pelmora-db copy --from KAYNAK --to HEDEF [--replace]
// KAYNAK and HEDEF: a data folder or postgresql://user@host:port/name. The server's password
// comes from PGPASSWORD, the keychain (as the program keeps it) or ~/.pgpass, never from the
// command line.
namespace {

QString usageText() {
    return QStringLiteral(
        "Kullanım: pelmora-db copy --from KAYNAK --to HEDEF [--replace]\n"
        "  KAYNAK, HEDEF: bir Data klasörü ya da postgresql://kullanici@sunucu:port/veritabani\n"
        "  Sunucu parolası PGPASSWORD ortam değişkeninden ya da anahtar zincirinden okunur;\n"
        "  komut satırına yazılmaz.\n"
        "  --replace: kayıt içeren hedefin tablolarını kaynaktakilerle değiştirir.\n");
}

// Where a server location writes its log: the folder side of the copy, else the user's
// local program data.
QString logFolder(const QString& from, const QString& to) {
    for (const QString& l : {from, to})
        if (!l.startsWith(QLatin1String("postgres")))
            return l;
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QDir().mkpath(dir);
    return dir;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pelmoralise"));
    ServerPassword::install();
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty() || args.first() != QLatin1String("copy")) {
        err << usageText();
        return 2;
    }
    QString from, to;
    bool replace = false;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if ((a == QLatin1String("--from") || a == QLatin1String("--to")) && i + 1 < args.size())
            (a == QLatin1String("--from") ? from : to) = args[++i];
        else if (a == QLatin1String("--replace"))
            replace = true;
        else {
            err << "pelmora-db: bilinmeyen seçenek: " << a << "\n" << usageText();
            return 2;
        }
    }
    if (from.isEmpty() || to.isEmpty()) {
        err << usageText();
        return 2;
    }
    try {
        const QString logDir = logFolder(from, to);
        Database source;
        DatabaseCopy::open(source, from, logDir, true);
        Database target;
        DatabaseCopy::open(target, to, logDir);
        qint64 total = 0;
        for (const DatabaseCopy::Count& c : DatabaseCopy::copy(source, target, replace)) {
            out << c.table << ": " << c.rows << " kayıt\n";
            total += c.rows;
        }
        out << "Kopyalama tamam: " << total << " kayıt, sayılar kaynakla aynı." << Qt::endl;
        return 0;
    } catch (const DataError& e) {
        err << "pelmora-db: " << e.message() << Qt::endl;
        return 1;
    }
}
