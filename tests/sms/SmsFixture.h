/*
 * Gives each test a throwaway data folder inside a temporary directory, opens the data module on
 * it, and offers helpers that insert rows and write gateway addresses. Every insert goes through
 * the module's database with bound parameters and then calls changed(). changed() notifies the
 * database and re-reads the student, account and exam tables, so windows that are already open see
 * the new rows. The temporary directory is declared before the module, so it exists while the
 * module is built and is removed only after the module is gone.
 */
#pragma once

#include "Database.h"
#include "SmsEndpoints.h"
#include "TDM.h"
#include "Table.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariantList>
#include <functional>
#include <memory>

// A fresh data folder with the program's data module, and helpers that put students,
// results, exams and the gateway account into it.
class SmsFixture {
public:
    // `prepare` readies the data folder before the data module opens it (the engine's tests
    // point it at the test server).
    explicit SmsFixture(const std::function<void(const QString& dataDir)>& prepare = {}) {
        // The path names a Data subfolder of the temporary directory; nothing here creates it, so
        // prepare and the module both receive the bare path.
        const QString dataDir = m_dir.path() + QStringLiteral("/Data");
        if (prepare)
            prepare(dataDir);
        // The module is built only after prepare has run, so whatever prepare wrote into the
        // folder is in place when the module opens it.
        m_dm = std::make_unique<TDM>(dataDir);
    }

    TDM* dm() const { return m_dm.get(); }
    Database* db() const { return m_dm->database(); }
    QString dataDir() const { return m_dm->dataDir(); }

    void addStudent(int no, const QString& ad, const QString& soyad, const QString& sinif,
                    const QString& sube, const QString& veliTel) {
        // A null veliTel is bound as a null QVariant, so the column holds NULL, while an empty but
        // non-null string is stored as an empty string; tests use QString() to make a student
        // without a parent number.
        db()->exec(QStringLiteral("INSERT INTO Ogrenci(OgrNo, Ad, Soyad, Sinif, Sube, VeliTel) "
                                  "VALUES(?, ?, ?, ?, ?, ?)"),
                   {no, ad, soyad, sinif, sube, veliTel.isNull() ? QVariant() : veliTel});
        // Every insert helper ends here so open tables pick up the row at once.
        changed();
    }
    void addKttResult(int no, const QString& ad, const QString& soyad, const QString& sinif,
                      const QString& sube, const QString& kod, const QString& sinavAd,
                      const QString& ders, double puan) {
        db()->exec(QStringLiteral("INSERT INTO SnvSonuc(OgrNo, Ad, Soyad, Sinif, Sube, SinavKd, "
                                  "SinavAd, Ders, Puan) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {no, ad, soyad, sinif, sube, kod, sinavAd, ders, puan});
        changed();
    }
    void addYgsResult(int no, const QString& ad, const QString& soyad, int sinif,
                      const QString& sube, const QString& kod, const QString& sinavAd,
                      const QVariantList& scores) {
        // The seven fixed values come first and `scores` is appended; the statement has thirteen
        // placeholders, so `scores` must hold six values, which fill YGS1 to YGS6 in order.
        db()->exec(QStringLiteral("INSERT INTO YGSSONUC(OgrNo, AD, Soyad, Sinif, Sube, SinavKd, "
                                  "Sinavad, YGS1, YGS2, YGS3, YGS4, YGS5, YGS6) "
                                  "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   QVariantList{no, ad, soyad, sinif, sube, kod, sinavAd} + scores);
        changed();
    }
    void addYksResult(int no, const QString& ad, const QString& soyad, int sinif,
                      const QString& sube, const QString& kod, const QString& sinavAd, double tyt,
                      double soz, double say, double ea) {
        db()->exec(QStringLiteral("INSERT INTO YKSSONUC(OgrNo, AD, Soyad, Sinif, Sube, SinavKd, "
                                  "Sinavad, TYT, SOZ, SAY, EA) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                  "?, ?)"),
                   {no, ad, soyad, sinif, sube, kod, sinavAd, tyt, soz, say, ea});
        changed();
    }
    void addKttExam(const QString& kod, const QString& adi, const QString& ders) {
        db()->exec(QStringLiteral("INSERT INTO SnvTanim(SinavKd, SinavAdi, Ders) VALUES(?, ?, ?)"),
                   {kod, adi, ders});
        changed();
    }
    void addExam(const QString& table, const QString& kod, const QString& ad) {
        // The table name is spliced in with arg() because a bound placeholder cannot name a table;
        // only the code and the name are bound.
        db()->exec(QStringLiteral("INSERT INTO %1(SinavKD, SinavAd) VALUES(?, ?)").arg(table),
                   {kod, ad});
        changed();
    }
    void setAccount(const QString& kad, const QString& sifre, const QString& baslik,
                    const QString& gid) {
        // Every existing account row is deleted first, so after the insert SMSUSER holds exactly
        // this one account.
        db()->exec(QStringLiteral("DELETE FROM SMSUSER"));
        db()->exec(
            QStringLiteral("INSERT INTO SMSUSER(KAD, SIFRE, BASLIK, GID) VALUES(?, ?, ?, ?)"),
            {kad, sifre, baslik, gid});
        changed();
    }
    QString storedPassword() const {
        // Returns the SIFRE column as stored, taken from the first row by rowid; tests compare it
        // with the vault's marks to see how the password was kept.
        return db()
            ->scalar(QStringLiteral("SELECT SIFRE FROM SMSUSER ORDER BY rowid LIMIT 1"))
            .toString();
    }
    // Both gateways at one local address.
    void pointGatewaysAt(const QString& base, int timeoutMs = 10000) {
        // All three gateway addresses go to the same base, and save() writes them into the data
        // folder, where windows opened afterwards read them; the default time-out is 10000 ms.
        SmsEndpoints e;
        e.netGsm = base;
        e.mutlucell = base;
        e.signUp = base;
        e.timeoutMs = timeoutMs;
        e.save(dataDir());
    }

private:
    void changed() {
        db()->notifyChanged();
        // Only tables that are open and in Browse state are refreshed; a table in Insert or Edit
        // state is not touched, so a record being typed stays as it is.
        for (Table* t : {m_dm->TOgrenci(), m_dm->TSMSUSER(), m_dm->TSnvTanim()})
            if (t->isOpen() && t->state() == Table::State::Browse)
                t->refresh();
    }

    // Declared before m_dm, so it is built first and destroyed after the module.
    QTemporaryDir m_dir;
    std::unique_ptr<TDM> m_dm;
};
