#pragma once

#include "MemoryReportSource.h"
#include "PreparedReport.h"
#include "ReportDataRegistry.h"
#include "ReportHandlerRegistry.h"
#include "ReportTemplate.h"

#include <QByteArray>
#include <QDate>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class TDM;

// One KTT result as the reports window's query returns it.
struct KttResult {
    int ogrNo = 0;
    QString ad;
    QString soyad;
    QString sinif = QStringLiteral("10");
    QString sube = QStringLiteral("A");
    QString ders = QStringLiteral("Matematik");
    QString sinavKd = QStringLiteral("MAT-1");
    QString sinavAd = QStringLiteral("1. Dönem 1. Yazılı Öncesi Tarama");
    QDate sinavTar = QDate(2026, 11, 20);
    QString kt = QStringLiteral("A");
    QString cevap;  // right answers upper case, wrong lower case, ' ' blank
    QString dcevap; // key
    double maxPuan = 100;

    // Kontrol, SS, D, Y, N (a wrong answer cancels a quarter right), Puan, Yuzde.
    QVariantList row() const;
};

// The data module's adapters over a scratch data folder, with "Sorgu", "Sınav Tanımları",
// "ayar", "basarisizlar" and "Frekans" replaced by rows in memory shaped as the reports
// window's queries; the program's handlers.
class KttReportFixture {
public:
    KttReportFixture();
    ~KttReportFixture();

    static QStringList resultFields();
    static QStringList compareFields();
    static QStringList frequencyFields();
    // A school logo as the settings record keeps it (PNG bytes).
    static QByteArray logoBytes();
    // A key of `questions` letters A-E, the same for every call.
    static QString key(int questions, int seed = 7);
    // `count` realistic results of one exam with Turkish names, seeded.
    static QList<KttResult> sampleResults(int count, int questions, int seed = 11);

    TDM& dm() { return *m_dm; }
    ReportDataRegistry& data() { return m_data; }
    const ReportHandlerRegistry& handlers() const { return m_handlers; }

    void setResults(const QList<KttResult>& results);
    void setRows(const QString& dataSet, const QStringList& fields,
                 const QList<QVariantList>& rows);
    void setFailed(int count);
    // Adds students with these numbers to the student table (photo for each).
    void addStudents(const QList<KttResult>& results);

    // Realistic data for the report kind's template (screenshots, smoke tests): results,
    // students with photos, stored results for the lesson averages, frequencies,
    // comparisons.
    void loadSample(const QString& kind);
    // Frequency rows as the reports window computes them from these results.
    static QList<QVariantList> frequencies(const QList<KttResult>& results);

    PreparedReport prepare(const ReportTemplate& report) const;

    // Texts printed by objects of this name, page by page in order.
    static QStringList texts(const PreparedReport& report, const QString& objectName);
    static QStringList pageTexts(const PreparedReport& report, int page, const QString& objectName);

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TDM> m_dm;
    mutable ReportDataRegistry m_data;
    ReportHandlerRegistry m_handlers;
};
