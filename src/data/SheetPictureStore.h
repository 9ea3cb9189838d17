#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

class Database;
class Table;

// The pictures of read sheets, kept with their results in table "SONUCFORM": the
// straightened sheet with its decoded marks painted, as JPEG. A picture is named by its
// result's identity (family, exam, lesson for KTT or class for YGS and YKS, student) and the
// half of the exam it shows (YKS: 1 for the first session's sheet, 2 for the second; 1
// elsewhere), so it travels with backups and copies of the data folder like any other row.
//
// Deleting a result (whatever statement does it) or the last student record of a number
// deletes their pictures: the database does it through triggers, so no window or tool can
// forget it.
class SheetPictureStore {
public:
    struct Key {
        QString family; // "KTT", "YGS" or "YKS"
        QString exam;   // SinavKd
        QString lesson; // KTT: Ders; empty for YGS and YKS
        int sinif = 0;  // YGS and YKS: the result's class; 0 for KTT
        int ogrNo = 0;
        int half = 1;
    };
    struct Picture {
        int half = 1;
        QDateTime readAt;
        QByteArray jpeg;
    };

    static QString tableName() { return QStringLiteral("SONUCFORM"); }
    // The switch in the settings record: "False" keeps no pictures; anything else (a new or
    // an older folder) keeps them.
    static QString settingField() { return QStringLiteral("FormSakla"); }

    // `settings`: the settings table, read for the switch on every enabled() call.
    SheetPictureStore(Database& db, Table* settings);

    // Whether a stored result gets its picture: the choice made for this process (omr-read
    // --keep-pictures) when there is one, else the settings record's switch.
    bool enabled() const;
    // For every data folder this process opens from now on; nothing = the settings decide.
    static void setProcessChoice(std::optional<bool> keep);
    static std::optional<bool> processChoice();

    // Replaces the picture of `key` (an empty `jpeg` only removes the old one, so a result
    // re-read without a picture never shows the sheet of an earlier reading). Joins the
    // caller's transaction, so a result and its picture are written together.
    void keep(const Key& key, const QByteArray& jpeg, const QDateTime& readAt);
    // Every half kept for the result of `key` (its half ignored), first half first.
    QList<Picture> pictures(const Key& key) const;
    qint64 count() const;

    // The key of a result row of `family`, read through `field`.
    static Key resultKey(const QString& family,
                         const std::function<QVariant(const QString&)>& field);

    // Select-list items that give each row of `resultTable` (a result table of `family`)
    // its kept pictures: ", (...) FormResim" and, for YKS, ", (...) FormResim2" for the
    // second session; null where none is kept. Prefix the row's own columns ("Table.*").
    static QString pictureColumns(const Database& db, const QString& family,
                                  const QString& resultTable);
    static QString pictureField(int half) {
        return half <= 1 ? QStringLiteral("FormResim") : QStringLiteral("FormResim%1").arg(half);
    }

    // The triggers that delete pictures with their results and students, created where
    // missing (their tables must exist). Throws DataError.
    void ensureCascades();
    // Trigger name (lower case) -> its statements, for the engine of `db`.
    static QList<QPair<QString, QStringList>> cascadeSql(const Database& db);

private:
    Database& m_db;
    Table* m_settings;
};
