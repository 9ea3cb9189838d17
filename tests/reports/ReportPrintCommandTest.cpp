/*
 * Tests the command-line print command. ReportPrintCommand::parse checks the arguments, and run
 * executes the request through a registered job. SetUp registers a built-in template and a test
 * job under a separate family. The job records each request it receives, refuses one without an
 * exam, and otherwise prints the template with 30 sample rows. The run helper parses first, then
 * runs with output and error written into strings.
 */
#include "BuiltInTemplates.h"
#include "ReportJobs.h"
#include "ReportPrintCommand.h"
#include "SampleReport.h"

#include "ReportDataRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {

// A family of its own so that the program's real jobs are never touched.
const QString kFamily = QStringLiteral("deneme");

class ReportPrintCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        QDir(m_dir.path()).mkpath(QStringLiteral("Data"));
        BuiltInTemplates::instance().add({QStringLiteral("DenemeListe"),
                                          QStringLiteral("RDenemeListe"),
                                          QStringLiteral("ORJ Deneme Liste"),
                                          [] { return SampleReport::makeTemplate(); }});
        // The job refuses without an exam, as a window refuses an empty box, and otherwise
        // brings its own data.
        ReportJobs::instance().add(kFamily, QStringLiteral("Liste"),
                                   [this](TDM&, const ReportRequest& r) {
                                       // Kept so the test can check how the command passed each
                                       // text to the job.
                                       m_seen = r;
                                       if (r.exam.isEmpty())
                                           return ReportJobResult::refuse(
                                               QStringLiteral("Sınav Seçiniz"));
                                       ReportJobResult result = ReportJobResult::print(
                                           QStringLiteral("DenemeListe"));
                                       // The job supplies its own data through addData, so the
                                       // command needs nothing from the empty Data folder.
                                       result.addData = [](ReportDataRegistry& data) {
                                           SampleReport::fillData(data, 30);
                                       };
                                       return result;
                                   });
    }

    // The fixed order matters: the tests overwrite index 1 (the data folder) and index 5 (the
    // kind).
    QStringList args(const QStringList& extra, const QString& out) const {
        return QStringList{QStringLiteral("--data"), m_dir.filePath(QStringLiteral("Data")),
                           QStringLiteral("--family"), kFamily, QStringLiteral("--kind"),
                           QStringLiteral("Liste"), QStringLiteral("--out"), out} +
               extra;
    }

    int run(const QStringList& arguments, QString* errText) {
        QString error;
        const auto options = ReportPrintCommand::parse(arguments, &error);
        EXPECT_TRUE(options) << error.toStdString();
        // -1 marks a parse failure, which can never equal the command's own status codes.
        if (!options)
            return -1;
        QString outText;
        QTextStream out(&outText), err(errText);
        return ReportPrintCommand::run(*options, out, err);
    }

    QTemporaryDir m_dir;
    ReportRequest m_seen;
};

} // namespace

// The job's requirement message reaches stderr with status 2 and nothing is written; a
// request that passes prints the kind's seeded design to the file.
TEST_F(ReportPrintCommandTest, RefusesAsTheWindowDoesAndPrintsOtherwise) {
    const QString pdf = m_dir.filePath(QStringLiteral("liste.pdf"));
    QString errText;
    // Without --exam the job refuses. The command returns 2, writes the message to err and leaves
    // no file.
    EXPECT_EQ(run(args({}, pdf), &errText), 2);
    EXPECT_TRUE(errText.contains(QStringLiteral("Sınav Seçiniz"))) << errText.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));

    errText.clear();
    EXPECT_EQ(run(args({QStringLiteral("--exam"), QStringLiteral("D1'; DROP TABLE x;--"),
                        QStringLiteral("--class"), QStringLiteral("9"),
                        QStringLiteral("--student"), QStringLiteral("12a")},
                       pdf),
                  &errText),
              0)
        << errText.toStdString();
    // Texts reach the job as typed: checking and binding them is the job's business.
    EXPECT_EQ(m_seen.exam, QStringLiteral("D1'; DROP TABLE x;--"));
    EXPECT_EQ(m_seen.classText, QStringLiteral("9"));
    EXPECT_EQ(m_seen.student, QStringLiteral("12a"));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A PDF file starts with "%PDF", so the first five bytes are enough to check the output
    // format.
    EXPECT_TRUE(file.read(5).startsWith("%PDF"));
}

TEST_F(ReportPrintCommandTest, UnknownKindAndMissingFolderAreRefused) {
    QString errText;
    QStringList unknown = args({}, m_dir.filePath(QStringLiteral("a.csv")));
    // Index 5 is the --kind value. The error for an unknown kind must name the kind that does
    // exist, "Liste".
    unknown[5] = QStringLiteral("Yok");
    EXPECT_EQ(run(unknown, &errText), 2);
    EXPECT_TRUE(errText.contains(QStringLiteral("Liste"))) << errText.toStdString();

    QStringList missing = args({QStringLiteral("--exam"), QStringLiteral("D1")},
                               m_dir.filePath(QStringLiteral("a.csv")));
    missing[1] = m_dir.filePath(QStringLiteral("YokKlasor"));
    EXPECT_EQ(run(missing, &errText), 2);
    // A missing data folder is refused with status 2, and the folder is not created as a side
    // effect.
    EXPECT_FALSE(QDir(missing[1]).exists());
}

// Each case lists arguments and whether parse must accept them. --data, --kind and --out are
// required. The output extension must be pdf, xlsx or csv, in any case. An option with no value,
// or an unknown option such as --fast, is refused. --family and --test are optional.
TEST(ReportPrintCommandArgs, MistakesAreRefused) {
    const struct {
        QStringList args;
        bool ok;
    } cases[] = {
        {{"--data", "D", "--kind", "Karne", "--out", "a.pdf"}, true},
        {{"--data", "D", "--family", "YGS", "--kind", "Karne", "--out", "a.XLSX"}, true},
        {{"--data", "D", "--kind", "Karne", "--out", "a.csv", "--test", "T"}, true},
        {{"--kind", "Karne", "--out", "a.pdf"}, false},
        {{"--data", "D", "--out", "a.pdf"}, false},
        {{"--data", "D", "--kind", "Karne"}, false},
        {{"--data", "D", "--kind", "Karne", "--out", "a.doc"}, false},
        {{"--data", "D", "--kind", "Karne", "--out", "a.pdf", "--exam"}, false},
        {{"--data", "D", "--kind", "Karne", "--out", "a.pdf", "--fast", "1"}, false},
    };
    for (const auto& c : cases) {
        QString error;
        // The error text is printed with the arguments so a failing case can be identified.
        EXPECT_EQ(ReportPrintCommand::parse(c.args, &error).has_value(), c.ok)
            << c.args.join(' ').toStdString() << ": " << error.toStdString();
    }
}
