// print-report on a data folder whose results were stored by the KTT scorer: every KTT kind
// prints, the window's refusals come back as exit status 2 with the message.

#include "BuiltInTemplates.h"
#include "ItemAnalysisJobs.h"
#include "ReportJobs.h"
#include "KttReportKind.h"
#include "KttReportTemplates.h"
#include "KttReportsFixture.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Printed {
    int status = -1;
    QString out;
    QString err;
};

class KttPrintReport : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = new QTemporaryDir;
        TDM dm(s_dir->path());
        ASSERT_TRUE(dm.startupError().isEmpty());
        kttreports::fillSchool(dm);
    }
    static void TearDownTestSuite() {
        delete s_dir;
        s_dir = nullptr;
    }

    Printed print(const QStringList& options, const QString& out) {
        QProcess p;
        p.start(QStringLiteral(PRINT_REPORT_EXE),
                QStringList{QStringLiteral("--data"), s_dir->path()} + options +
                    QStringList{QStringLiteral("--out"), out});
        EXPECT_TRUE(p.waitForFinished(60000));
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

    static QString pdfText(const QString& pdf) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    static QTemporaryDir* s_dir;
    QTemporaryDir m_out;
};
QTemporaryDir* KttPrintReport::s_dir = nullptr;

} // namespace

TEST_F(KttPrintReport, EveryKindPrintsTheExam) {
    const bool canRead = !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
    BuiltInTemplates templates;
    KttReportTemplates::registerAll(templates);
    // The item analysis brings its template with its jobs.
    ReportJobs jobs;
    ItemAnalysisJobs::registerAll(jobs);
    const struct {
        const char* kind;
        const char* text; // on the first page (when the kind's template is built in)
    } cases[] = {
        {"GNLListe", "GENEL DERECE LİSTESİ"},
        {"Karne", "Öğrencinin Adı ve Soyadı :Ayşe"},
        {"OGRTS", "ÖĞRENCİNİN TÜM SINAVLARI"},
        {"SnvCompare", "MAT-2"},
        {"DETAY", "SORU ANALİZİ"},
        {"DETAY1", "SORU ANALİZİ"},
        {"DETAY2", "SORU ANALİZİ"},
        {"SoruAnaliz", "SORU FREKANS ANALİZİ"},
        {"SntCompare", "SINIFLARIN TÜM SINAV KARŞILAŞTIRMALARI"},
        {"SnfCompare", "MAT-1"},
        {"MaddeAnaliz", "MADDE ANALİZİ"},
    };
    for (const auto& c : cases) {
        const QString kind = QString::fromUtf8(c.kind);
        const QString pdf = m_out.filePath(kind + QStringLiteral(".pdf"));
        const Printed p =
            print({QStringLiteral("--kind"), kind, QStringLiteral("--lesson"),
                   QStringLiteral("MATEMATİK"), QStringLiteral("--exam"), QStringLiteral("MAT-1"),
                   QStringLiteral("--order"), QStringLiteral("Öğrenci Puan Sıralı Liste")},
                  pdf);
        ASSERT_EQ(p.status, 0) << c.kind << ": " << p.err.toStdString();
        EXPECT_TRUE(p.out.contains(QStringLiteral("sayfa"))) << p.out.toStdString();
        ASSERT_TRUE(QFile::exists(pdf)) << c.kind;
        if (canRead && (templates.byKind(kind) || BuiltInTemplates::instance().byKind(kind))) {
            EXPECT_TRUE(pdfText(pdf).contains(QString::fromUtf8(c.text)))
                << c.kind << pdfText(pdf).left(600).toStdString();
        }
    }
    if (canRead && templates.byKind(QStringLiteral("GNLListe"))) {
        // The best of the exam first, all twelve listed.
        const QString text = pdfText(m_out.filePath(QStringLiteral("GNLListe.pdf")));
        EXPECT_TRUE(text.contains(QStringLiteral("Ayşe"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Katılım 12 Öğrenci"))) << text.toStdString();
    }
}

TEST_F(KttPrintReport, RefusalsAndBadNumbersExitWithTheMessage) {
    const struct {
        QStringList options;
        const char* message;
    } cases[] = {
        {{"--kind", "GNLListe", "--lesson", "MATEMATİK"}, "Öncelikle Ders ve Sınav Seçiniz."},
        {{"--kind", "SnfCompare", "--lesson", "MATEMATİK"}, "Öncelikle Sınav Seçiniz."},
        {{"--kind", "SnvCompare"}, "Öncelikle Ders Seçiniz."},
        {{"--kind", "Karne", "--lesson", "MATEMATİK", "--exam", "MAT-1", "--student", "1 or 1"},
         "Öğrenci numarası bir tam sayı olmalıdır."},
    };
    for (const auto& c : cases) {
        const QString pdf = m_out.filePath(QStringLiteral("x.pdf"));
        const Printed p = print(c.options, pdf);
        EXPECT_EQ(p.status, 2) << c.message;
        EXPECT_TRUE(p.err.contains(QString::fromUtf8(c.message))) << p.err.toStdString();
        EXPECT_FALSE(QFile::exists(pdf));
    }
}
