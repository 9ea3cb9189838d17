/*
 * Maps engine errors to a Kind and each Kind to a sentence for the user. kindOf reads SQLite
 * result codes. kindOfServer reads a PostgreSQL SQLSTATE, and reads the client library's text only
 * when that state is empty. sentence gives a fixed text for each kind; only Other carries the
 * engine's trimmed text. busyAfterWaiting builds the message for a writer that gave up after a
 * given number of seconds.
 */
#include "DatabaseErrorText.h"

#include <sqlite3.h>

// An extended SQLite code keeps its primary code in the low byte, so masking with 0xFF puts
// SQLITE_BUSY_SNAPSHOT under Busy and SQLITE_IOERR_READ under DiskError.
DatabaseErrorText::Kind DatabaseErrorText::kindOf(int sqliteCode) {
    // The unique and primary-key codes are tested before masking. Masked, every constraint failure
    // (NOT NULL, CHECK, foreign key) would look alike; those others fall to Other.
    if (sqliteCode == SQLITE_CONSTRAINT_UNIQUE || sqliteCode == SQLITE_CONSTRAINT_PRIMARYKEY)
        return Kind::Duplicate;
    switch (sqliteCode & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Kind::Busy;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return Kind::ReadOnly;
    case SQLITE_FULL:
        return Kind::DiskFull;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return Kind::Damaged;
    case SQLITE_IOERR:
        return Kind::DiskError;
    case SQLITE_CANTOPEN:
        return Kind::CannotOpen;
    default:
        return Kind::Other;
    }
}

DatabaseErrorText::Kind DatabaseErrorText::kindOfServer(const QString& sqlState,
                                                        const QString& text) {
    // The state is compared trimmed and upper-cased, so " xx001" matches XX001.
    const QString state = sqlState.trimmed().toUpper();
    // 23505 is unique_violation, the server's form of a duplicate record.
    if (state == QLatin1String("23505"))
        return Kind::Duplicate;
    // lock_not_available (the write lock's wait ran out), deadlock, serialization failure
    if (state == QLatin1String("55P03") || state == QLatin1String("40P01") ||
        state == QLatin1String("40001"))
        return Kind::Busy;
    // Class 28 is invalid authorization, so any 28xxx state counts as a refused login.
    if (state.startsWith(QLatin1String("28")))
        return Kind::LoginRefused;
    // 3D000 is invalid_catalog_name: the named database does not exist on the server.
    if (state == QLatin1String("3D000"))
        return Kind::NoSuchDatabase;
    // 53100 is disk_full.
    if (state == QLatin1String("53100"))
        return Kind::DiskFull;
    // 25006 is a write in a read-only transaction and 42501 is insufficient privilege; both mean
    // the user cannot write.
    if (state == QLatin1String("25006") || state == QLatin1String("42501"))
        return Kind::ReadOnly;
    // XX001 and XX002 are data and index corruption.
    if (state == QLatin1String("XX001") || state == QLatin1String("XX002"))
        return Kind::Damaged;
    // connection exceptions, and the server shutting down or restarting under us
    if (state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01") ||
        state == QLatin1String("57P02") || state == QLatin1String("57P03"))
        return Kind::ConnectionLost;
    // Any other non-empty state is a server answer of an unmapped kind. The text below is read
    // only when no state came back, such as a connection that never opened.
    if (!state.isEmpty())
        return Kind::Other;
    // Phrases are tested in order. Login phrases come first, so "role ... does not exist" is a
    // refused login rather than a missing database, and lost-connection phrases are tested before
    // refused-connection ones.
    const QString t = text.toLower();
    if (t.contains(QLatin1String("password")) || t.contains(QLatin1String("authentication")) ||
        t.contains(QLatin1String("pg_hba.conf")) ||
        (t.contains(QLatin1String("role")) && t.contains(QLatin1String("does not exist"))))
        return Kind::LoginRefused;
    if (t.contains(QLatin1String("database")) && t.contains(QLatin1String("does not exist")))
        return Kind::NoSuchDatabase;
    if (t.contains(QLatin1String("server closed the connection")) ||
        t.contains(QLatin1String("no connection to the server")) ||
        t.contains(QLatin1String("connection to server was lost")) ||
        t.contains(QLatin1String("terminating connection")))
        return Kind::ConnectionLost;
    // Reached only when no earlier phrase matched; any text containing "failed:" is also taken as
    // the server being unreachable.
    if (t.contains(QLatin1String("could not connect")) ||
        t.contains(QLatin1String("connection refused")) ||
        t.contains(QLatin1String("could not translate host name")) ||
        t.contains(QLatin1String("timeout expired")) || t.contains(QLatin1String("failed:")))
        return Kind::ServerDown;
    return Kind::Other;
}

// Each kind except Other returns a fixed sentence and ignores engineText. Other breaks out to the
// general sentence, which quotes engineText trimmed, so an empty engineText leaves empty
// parentheses.
QString DatabaseErrorText::sentence(Kind kind, const QString& engineText) {
    switch (kind) {
    case Kind::Busy:
        return QStringLiteral(
            "Veritabanı şu anda başka bir okuma istasyonu ya da program tarafından kullanılıyor. "
            "Birkaç saniye sonra işlemi tekrarlayınız.");
    case Kind::ReadOnly:
        return QStringLiteral(
            "Veritabanına yazılamıyor: Data klasörü ya da içindeki veritabanı dosyası salt okunur. "
            "Klasörün yazma iznini denetleyiniz ya da programı yazma izni olan bir kullanıcıyla "
            "çalıştırınız.");
    case Kind::DiskFull:
        return QStringLiteral("Disk dolu olduğu için veritabanına yazılamadı. Diskte yer açıp "
                              "işlemi tekrarlayınız.");
    case Kind::Damaged:
        return QStringLiteral(
            "Veritabanı dosyası bozuk ya da bir veritabanı dosyası değil; ayrıntılar Data "
            "klasöründeki pelmora.log dosyasında. Programı kapatıp Data klasörünü \"Yedek Al\" "
            "ile alınan son yedeğin zip dosyasından geri yükleyiniz.");
    case Kind::DiskError:
        return QStringLiteral(
            "Veritabanı dosyası okunurken ya da yazılırken disk hatası oluştu. Diski ve "
            "bağlantısını denetleyip işlemi tekrarlayınız.");
    case Kind::CannotOpen:
        return QStringLiteral("Veritabanı dosyası açılamadı. Data klasörünün yerinde olduğunu ve "
                              "erişim izinlerini denetleyiniz.");
    case Kind::Duplicate:
        return QStringLiteral("Bu kayıt veritabanında zaten var; aynı kayıt ikinci kez eklenemez.");
    case Kind::ServerDown:
        return QStringLiteral(
            "Veritabanı sunucusuna bağlanılamadı: sunucu kapalı ya da ağ bağlantısı yok. "
            "Sunucunun açık olduğunu ve Data klasöründeki baglanti.ini dosyasında sunucu adı "
            "ile bağlantı noktasının doğru olduğunu denetleyiniz.");
    case Kind::LoginRefused:
        return QStringLiteral(
            "Veritabanı sunucusu girişi kabul etmedi: kullanıcı adı ya da parola yanlış. "
            "Kullanıcı adını baglanti.ini dosyasında, parolayı anahtar zincirinde "
            "denetleyiniz.");
    case Kind::NoSuchDatabase:
        return QStringLiteral(
            "Veritabanı sunucuda bulunamadı. baglanti.ini dosyasındaki veritabanı adını "
            "denetleyiniz ya da veritabanını sunucuda oluşturunuz.");
    case Kind::ConnectionLost:
        return QStringLiteral(
            "Veritabanı sunucusuyla bağlantı koptu; son işlem kaydedilmedi. Bağlantı "
            "düzelince işlemi tekrarlayınız.");
    case Kind::Other:
        break;
    }
    // Reached for Other and for any value outside the listed kinds.
    return QStringLiteral("Veritabanı işlemi yapılamadı (%1). Ayrıntılar Data klasöründeki "
                          "pelmora.log dosyasına yazıldı.")
        .arg(engineText.trimmed());
}

// Unlike the Busy sentence, this one states how long the writer waited; the number is inserted as
// given.
QString DatabaseErrorText::busyAfterWaiting(int seconds) {
    return QStringLiteral(
               "Veritabanı %1 saniyedir başka bir okuma istasyonu ya da program tarafından "
               "kullanılıyor; kayıt yapılamadı. Diğer istasyondaki işlemin bitmesini bekleyip "
               "tekrar deneyiniz.")
        .arg(seconds);
}
