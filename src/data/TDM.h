#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

class Database;
class Query;
class SheetPictureStore;
class Table;

// The application-wide data module: opens Data/pelmora.db, upgrades older tables,
// creates missing tables with their seed rows, opens every table and holds the shared
// queries. Every window works on these shared objects, so current record, edit state and
// filter of a table are seen by all windows.
//
// The constructor runs the creation steps. An error in them (a missing table of an
// existing data folder, for instance) does not escape: the remaining steps are skipped,
// the tables opened so far stay usable and startupError() holds the text for the
// application's general handler to show.
//
// A fresh data folder (a database with no tables yet) gets every table, with the lessons,
// branches, cities/districts and YGS class defaults delivered with the program.
class TDM : public QObject {
    Q_OBJECT
public:
    explicit TDM(const QString& dataDir, QObject* parent = nullptr);
    ~TDM() override;

    QString dataDir() const;
    Database* database() const { return m_db.get(); }
    QString startupError() const { return m_startupError; }

    // Quotes a text for filters and statements the program builds from known values:
    // single quotes around it, inner quotes doubled. User input goes through bindValue.
    static QString quoted(const QString& text);

    // Any table by name (case-insensitive); nullptr when unknown.
    Table* table(const QString& name) const;

    Table* TOgrenci() const { return m_TOgrenci; }
    Table* TSnvTanim() const { return m_TSnvTanim; }
    Table* TDersler() const { return m_TDersler; }
    Table* TSnvSonuc() const { return m_TSnvSonuc; }
    Table* TAyar() const { return m_TAyar; }
    Table* Tilkod() const { return m_Tilkod; }
    Table* TFrekans() const { return m_TFrekans; }
    Table* TRAPOR() const { return m_TRAPOR; }
    Table* TYGSFORMUL() const { return m_TYGSFORMUL; }
    Table* TYGSSNV() const { return m_TYGSSNV; }
    Table* TYGSSNVFORMUL() const { return m_TYGSSNVFORMUL; }
    Table* TYGSSONUC() const { return m_TYGSSONUC; }
    Table* TBrans() const { return m_TBrans; }
    Table* TSMSUSER() const { return m_TSMSUSER; }
    Table* TSMSSABLON() const { return m_TSMSSABLON; }
    Table* TYKSSNV() const { return m_TYKSSNV; }
    Table* TYKSSNVFORMUL() const { return m_TYKSSNVFORMUL; }
    Table* TYKSSONUC() const { return m_TYKSSONUC; }
    Table* TYKSFORMUL() const { return m_TYKSFORMUL; }
    Table* TSMSGONDERIM() const { return m_TSMSGONDERIM; }
    Table* TSONUCFORM() const { return m_TSONUCFORM; }
    // The pictures of read sheets kept with their results.
    SheetPictureStore* pictures() const { return m_pictures.get(); }

    Query* QSube() const { return m_QSube; }
    Query* Qilkod() const { return m_Qilkod; }
    Query* QFrekans() const { return m_QFrekans; }
    Query* QOgrenci() const { return m_QOgrenci; }
    Query* qBasari() const { return m_qBasari; }
    Query* QOrtalama() const { return m_QOrtalama; }
    Query* Query1() const { return m_Query1; }
    Query* QCompare() const { return m_QCompare; }

    // Merges results stored twice for the same identity (keeping the newest, the last one
    // inserted) and puts the unique index on the table. Returns how many rows were removed.
    // Runs at start-up for each result table; a table that already has the index is left as it
    // is. Throws DataError (DatabaseBusyError when another station keeps the lock).
    int mergeDuplicates(const QString& tableName);

    // The settings record "Ayar" with its defaults when missing (also run at start-up).
    void ensureSettings();

private:
    void createAndOpen(bool fresh);
    void upgrade();
    void enforceResultIdentities();
    void addDesignChoice();
    void addPictureChoice();
    void openPictures();
    void widenLessonFields();
    void seedBandPictures();
    void seedBandPicturesLogged();
    void openExpected(bool fresh);
    void createSmsTemplates();
    void createYksFormulas();
    void loadSeed(Table* table, const QString& resource);
    Table* makeTable(const QString& name);
    Query* makeQuery(const QString& text);

    std::unique_ptr<Database> m_db;
    std::vector<std::unique_ptr<Table>> m_tables;
    std::vector<std::unique_ptr<Query>> m_queries;
    QString m_startupError;

    Table* m_TOgrenci = nullptr;
    Table* m_TSnvTanim = nullptr;
    Table* m_TDersler = nullptr;
    Table* m_TSnvSonuc = nullptr;
    Table* m_TAyar = nullptr;
    Table* m_Tilkod = nullptr;
    Table* m_TFrekans = nullptr;
    Table* m_TRAPOR = nullptr;
    Table* m_TYGSFORMUL = nullptr;
    Table* m_TYGSSNV = nullptr;
    Table* m_TYGSSNVFORMUL = nullptr;
    Table* m_TYGSSONUC = nullptr;
    Table* m_TBrans = nullptr;
    Table* m_TSMSUSER = nullptr;
    Table* m_TSMSSABLON = nullptr;
    Table* m_TYKSSNV = nullptr;
    Table* m_TYKSSNVFORMUL = nullptr;
    Table* m_TYKSSONUC = nullptr;
    Table* m_TYKSFORMUL = nullptr;
    Table* m_TSMSGONDERIM = nullptr;
    Table* m_TSONUCFORM = nullptr;
    std::unique_ptr<SheetPictureStore> m_pictures;

    Query* m_QSube = nullptr;
    Query* m_Qilkod = nullptr;
    Query* m_QFrekans = nullptr;
    Query* m_QOgrenci = nullptr;
    Query* m_qBasari = nullptr;
    Query* m_QOrtalama = nullptr;
    Query* m_Query1 = nullptr;
    Query* m_QCompare = nullptr;
};
