#pragma once

#include "Database.h"
#include "Table.h"
#include "TableDef.h"
#include "TestEngine.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// A fresh database in a temporary folder (or on the test server), with helpers to make small
// tables.
class DataFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        TestEngine::prepareDataFolder(m_dir.filePath(QStringLiteral("Data")));
        if (HasFatalFailure() || IsSkipped())
            return;
        m_db = std::make_unique<Database>();
        m_db->open(m_dir.filePath(QStringLiteral("Data")));
    }
    void TearDown() override {
        m_tables.clear();
        m_db.reset();
    }

    static FieldDef field(const QString& name, FieldType type, int size = 0) {
        FieldDef f;
        f.name = name;
        f.type = type;
        f.size = size;
        return f;
    }

    // Students: Sinif S10, Sube S10, OgrNo I, Ad S20, REF autoinc, Puan F, Tarih D, Resim B;
    // order "IDXNo" -> OgrNo.
    static TableDef studentDef() {
        TableDef d;
        d.name = QStringLiteral("Ogr");
        d.fields = {field(QStringLiteral("Sinif"), FieldType::String, 10),
                    field(QStringLiteral("Sube"), FieldType::String, 10),
                    field(QStringLiteral("OgrNo"), FieldType::Integer),
                    field(QStringLiteral("Ad"), FieldType::String, 20),
                    field(QStringLiteral("REF"), FieldType::AutoInc),
                    field(QStringLiteral("Puan"), FieldType::Float),
                    field(QStringLiteral("Tarih"), FieldType::Date),
                    field(QStringLiteral("Resim"), FieldType::Blob)};
        d.indexes.insert(QStringLiteral("IDXNo"), {QStringLiteral("OgrNo")});
        return d;
    }

    Table* makeTable(const TableDef& def) {
        m_tables.push_back(std::make_unique<Table>(m_db.get(), def));
        Table* t = m_tables.back().get();
        if (!t->exists())
            t->create();
        t->open();
        return t;
    }

    // Adds a student through the table (as a window would).
    static void addStudent(Table* t, const QString& sinif, const QVariant& sube, int no,
                           const QString& ad) {
        t->append();
        t->setValue(QStringLiteral("Sinif"), sinif);
        t->setValue(QStringLiteral("Sube"), sube);
        t->setValue(QStringLiteral("OgrNo"), no);
        t->setValue(QStringLiteral("Ad"), ad);
        t->post();
    }

    QTemporaryDir m_dir;
    std::unique_ptr<Database> m_db;
    std::vector<std::unique_ptr<Table>> m_tables;
};
