#include "DatabaseErrorText.h"

#include <sqlite3.h>

DatabaseErrorText::Kind DatabaseErrorText::kindOf(int sqliteCode) {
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
    case Kind::Other:
        break;
    }
    return QStringLiteral("Veritabanı işlemi yapılamadı (%1). Ayrıntılar Data klasöründeki "
                          "pelmora.log dosyasına yazıldı.")
        .arg(engineText.trimmed());
}

QString DatabaseErrorText::busyAfterWaiting(int seconds) {
    return QStringLiteral(
               "Veritabanı %1 saniyedir başka bir okuma istasyonu ya da program tarafından "
               "kullanılıyor; kayıt yapılamadı. Diğer istasyondaki işlemin bitmesini bekleyip "
               "tekrar deneyiniz.")
        .arg(seconds);
}
