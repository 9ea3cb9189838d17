#pragma once

#include "Database.h"
#include "TDM.h"
#include "Table.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <memory>

// A fresh data folder with the data module of the program, and helpers to put students
// and results into it.
class StudentsFixture {
public:
    StudentsFixture() : m_dm(std::make_unique<TDM>(m_dir.path() + QStringLiteral("/Data"))) {}

    TDM* dm() const { return m_dm.get(); }
    Table* students() const { return m_dm->TOgrenci(); }
    QString dir() const { return m_dir.path(); }

    static QString fixture(const QString& name) {
        return QStringLiteral(PELMORA_TEST_DATA_DIR "/spreadsheets/") + name;
    }

    void addStudent(int number, const QString& name, const QString& surname,
                    const QString& className, const QString& branch) {
        Table* t = students();
        t->append();
        t->setValue(QStringLiteral("OgrNo"), number);
        t->setAsString(QStringLiteral("Ad"), name);
        t->setAsString(QStringLiteral("Soyad"), surname);
        t->setAsString(QStringLiteral("Sinif"), className);
        t->setAsString(QStringLiteral("Sube"), branch);
        t->post();
    }

    // One result row for the student in each of the three result tables.
    void addResults(int number) {
        Database* db = m_dm->database();
        db->exec(QStringLiteral("Insert Into SnvSonuc(SinavKd, OgrNo) Values('K1', ?)"), {number});
        db->exec(QStringLiteral("Insert Into YGSSONUC(SinavKd, OgrNo) Values('Y1', ?)"), {number});
        db->exec(QStringLiteral("Insert Into YKSSONUC(SinavKd, OgrNo) Values('T1', ?)"), {number});
    }

    int resultCount(const QString& table, int number) const {
        return m_dm->database()
            ->scalar(QStringLiteral("Select count(*) From %1 Where OgrNo = ?").arg(table), {number})
            .toInt();
    }

    int studentCount() const {
        return m_dm->database()->scalar(QStringLiteral("Select count(*) From Ogrenci")).toInt();
    }

    // A small CSV class list written into the temporary folder.
    QString writeCsv(const QString& name, const QByteArray& contents) const {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(contents);
        return path;
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TDM> m_dm;
};
