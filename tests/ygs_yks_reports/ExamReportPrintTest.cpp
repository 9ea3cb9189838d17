// print-report on YGS and YKS results: the requirement message and exit status, and the
// printed pages in the chosen order with the chosen exam's definition.

#include "BuiltInTemplates.h"
#include "ExamReportSetup.h"
#include "ExamReportTemplates.h"
#include "ExamReportTestData.h"
#include "GuiTestEnvironment.h"
#include "ReportPrintCommand.h"
#include "TDM.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

// SetUp writes the data folder and registers the exam templates and report setup; each test runs
// the print command against that folder, in-process.
class ExamReportPrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        {
            // The data module is scoped so it is destroyed before the print command opens the same
            // folder.
            TDM dm(data());
            examtest::fillYgs(dm);
            examtest::fillYks(dm);
        }
        ExamReportTemplates::registerAll(BuiltInTemplates::instance());
        ExamReportSetup::registerAll();
    }

    QString data() const { return m_dir.filePath(QStringLiteral("Data")); }

    int run(QStringList args, const QString& out, QString* errText) {
        // The data folder and output path go in front of the test's own arguments. A parse failure
        // is a test failure and returns -1, which matches no real exit status.
        args = QStringList{QStringLiteral("--data"), data(), QStringLiteral("--out"), out} + args;
        QString error;
        const auto options = ReportPrintCommand::parse(args, &error);
        EXPECT_TRUE(options) << error.toStdString();
        if (!options)
            return -1;
        QString outText;
        // Standard output is collected and dropped; only the error text reaches the caller.
        QTextStream o(&outText), e(errText);
        return ReportPrintCommand::run(*options, o, e);
    }

    static QString pdfText(const QString& pdf) {
        QProcess p;
        // pdftotext writes the PDF's text to standard output in layout order, so printed row order
        // can be checked by position. The wait is capped at 30 seconds.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(ExamReportPrintTest, RefusalsAndTheListInItsOrder) {
    // Skipped rather than failed where the tool is missing, since the page text cannot be read
    // without it.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const QString pdf = m_dir.filePath(QStringLiteral("r.pdf"));
    QString err;
    // A refusal gives exit status 2 and prints the family's requirement message. The detail
    // analysis fails here for want of a test; the YKS list fails for want of a class.
    EXPECT_EQ(
        run({"--family", "ygs", "--kind", "YGSDETAY", "--class", "10", "--exam", "Y1"}, pdf, &err),
        2);
    EXPECT_TRUE(err.contains(QStringLiteral("Öncelikle Sınıf,Sınav ve DERS Seçiniz.")))
        << err.toStdString();
    err.clear();
    EXPECT_EQ(run({"--family", "yks", "--kind", "YKSListe1", "--exam", "K1"}, pdf, &err), 2);
    EXPECT_TRUE(err.contains(QStringLiteral("Lütfen Öncelikle Sınıf ve Sınav Kodunu Seçiniz.")));
    // Neither refusal created the output file.
    EXPECT_FALSE(QFile::exists(pdf));

    err.clear();
    ASSERT_EQ(run({"--family", "yks", "--kind", "YKSListe1", "--class", "12", "--exam", "K1",
                   "--order", "TYT Puan Sıralı"},
                  pdf, &err),
              0)
        << err.toStdString();
    const QString text = pdfText(pdf);
    // The heading must show the chosen exam's definition name.
    EXPECT_TRUE(text.contains(QStringLiteral("1. YKS DENEMESİ"))) << text.toStdString();
    const QStringList order = {QStringLiteral("Bulut"), QStringLiteral("Öztürk"),
                               QStringLiteral("Arslan"), QStringLiteral("Kara")};
    // Each surname must appear at or after the place just past the previous one. For TYT
    // descending that is Bulut (470), Öztürk (455.5), Arslan (410), Kara (390.25). A missing name
    // gives -1, which fails the greater-than check.
    int at = 0;
    for (const QString& name : order) {
        const int found = int(text.indexOf(name, at));
        EXPECT_GT(found, at - 1) << name.toStdString() << "\n" << text.toStdString();
        at = found + 1;
    }
}
