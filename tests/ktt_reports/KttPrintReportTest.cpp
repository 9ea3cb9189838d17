// print-report on a data folder whose results were stored by the KTT scorer: every KTT kind
// prints, the window's refusals come back as exit status 2 with the message.

#include "BuiltInTemplates.h"
#include "Database.h"
#include "DatabaseErrorText.h"
#include "ItemAnalysisJobs.h"
#include "KttReportKind.h"
#include "KttReportTemplates.h"
#include "KttReportsFixture.h"
#include "ReportDesignStore.h"
#include "ReportJobs.h"
#include "ReportTemplate.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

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

namespace {

// A data folder of its own (the suite's folder has its designs stored by earlier prints).
struct FreshSchool {
    QTemporaryDir dir;
    FreshSchool() {
        TDM dm(dir.path());
        kttreports::fillSchool(dm);
    }
    QString path() const { return dir.path(); }
};

QStringList generalList(const QString& data, const QString& out) {
    return {QStringLiteral("--data"),   data,
            QStringLiteral("--kind"),   QStringLiteral("GNLListe"),
            QStringLiteral("--lesson"), QStringLiteral("MATEMATİK"),
            QStringLiteral("--exam"),   QStringLiteral("MAT-1"),
            QStringLiteral("--out"),    out};
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<yok>");
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The small school and `count` more results of MAT-1: a list of many pages.
void fillLargeExam(const QString& dir, int count) {
    TDM dm(dir);
    kttreports::fillSchool(dm);
    Database& db = *dm.database();
    db.transaction();
    for (int i = 0; i < count; ++i)
        db.exec(QStringLiteral("INSERT INTO SnvSonuc (SinavKd, SinavAd, Ders, OgrNo, Ad, Soyad, "
                               "Sinif, Sube, KT, SS, D, Y, N, Puan, Yuzde) VALUES ('MAT-1', "
                               "'MAT-1 DENEMESİ', 'MATEMATİK', ?, ?, 'SOYAD', '10', 'A', 'A', 25, "
                               "20, 5, 18.75, ?, ?)"),
                {1000 + i, QStringLiteral("Öğrenci%1").arg(i), i % 100, i % 100});
    db.commit();
}

} // namespace

TEST_F(KttPrintReport, ASelectionWithoutResultsPrintsNothingAndSaysSo) {
    const struct {
        QStringList options;
    } cases[] = {
        {{"--kind", "GNLListe", "--lesson", "MATEMATİK", "--exam", "MAT-9"}},
        {{"--kind", "GNLListe", "--lesson", "KİMYA", "--exam", "MAT-1"}},
        {{"--kind", "Karne", "--lesson", "MATEMATİK", "--exam", "MAT-1", "--student", "999"}},
        {{"--kind", "DETAY", "--lesson", "MATEMATİK", "--exam", "MAT-1", "--booklet", "Z"}},
    };
    for (const auto& c : cases) {
        const QString pdf = m_out.filePath(QStringLiteral("bos.pdf"));
        const Printed p = print(c.options, pdf);
        EXPECT_EQ(p.status, 2) << c.options.join(' ').toStdString() << p.out.toStdString();
        EXPECT_TRUE(p.err.contains(QStringLiteral("Seçime uyan sonuç yok.")))
            << p.err.toStdString();
        EXPECT_FALSE(QFile::exists(pdf));
    }
    // The same request for the exam that has results prints.
    const Printed known =
        print({"--kind", "Karne", "--lesson", "MATEMATİK", "--exam", "MAT-1", "--student", "101"},
              m_out.filePath(QStringLiteral("karne.pdf")));
    EXPECT_EQ(known.status, 0) << known.err.toStdString();
}

// A full disk: exit 2 with the message, the report printed yesterday still whole.
TEST_F(KttPrintReport, AFullDiskGivesExitTwoAndKeepsTheEarlierReport) {
    QTemporaryDir big;
    fillLargeExam(big.path(), 3000);
    // Room for the database's own 32 KB index beside it, not for any of the three reports.
    constexpr rlim_t kRoom = 48 * 1024;
    for (const char* name : {"liste.csv", "liste.pdf", "liste.xlsx"}) {
        const QString target = m_out.filePath(QString::fromLatin1(name));
        QProcess first;
        first.start(QStringLiteral(PRINT_REPORT_EXE), generalList(big.path(), target));
        ASSERT_TRUE(first.waitForFinished(60000));
        ASSERT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
        const QByteArray yesterday = fileBytes(target);
        ASSERT_GT(yesterday.size(), qint64(kRoom)) << name;

        QProcess p;
        p.setChildProcessModifier([] {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = kRoom;
            setrlimit(RLIMIT_FSIZE, &limit);
        });
        p.start(QStringLiteral(PRINT_REPORT_EXE), generalList(big.path(), target));
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString err = QString::fromUtf8(p.readAllStandardError());
        EXPECT_EQ(p.exitCode(), 2) << name << " " << p.readAllStandardOutput().toStdString();
        EXPECT_TRUE(err.contains(QStringLiteral("Dosya yazılamadı"))) << err.toStdString();
        EXPECT_EQ(fileBytes(target), yesterday) << name;
    }
}

// A whole PDF ends on its end-of-file marker, a whole workbook (a zip) on its central
// directory's end record; a cut file has neither. The size must also be that of a whole run
// give or take the time stamps.
namespace {

bool isWholeOutput(const QByteArray& found, const QByteArray& complete) {
    if (std::abs(found.size() - complete.size()) > 64)
        return false;
    if (complete.startsWith("%PDF"))
        return found.startsWith("%PDF") && found.right(32).contains("%%EOF");
    return found.startsWith("PK\x03\x04") && found.right(64).contains("PK\x05\x06");
}

} // namespace

// print-report killed at any moment leaves the earlier report or the whole new one at the
// target, never a cut file.
TEST_F(KttPrintReport, KilledWhileWritingLeavesNoCutFileAtTheTarget) {
    QTemporaryDir big;
    fillLargeExam(big.path(), 4000);
    for (const char* name : {"liste.pdf", "liste.xlsx"}) {
        const QString target = m_out.filePath(QString::fromLatin1(name));
        QElapsedTimer clock;
        clock.start();
        QProcess whole;
        whole.start(QStringLiteral(PRINT_REPORT_EXE), generalList(big.path(), target));
        ASSERT_TRUE(whole.waitForFinished(120000));
        ASSERT_EQ(whole.exitCode(), 0) << whole.readAllStandardError().toStdString();
        const qint64 duration = clock.elapsed();
        const QByteArray complete = fileBytes(target);
        const QByteArray yesterday("dünkü rapor");
        for (double share : {0.3, 0.5, 0.6, 0.7, 0.8, 0.85, 0.9, 0.95}) {
            writeBytes(target, yesterday);
            QProcess p;
            p.start(QStringLiteral(PRINT_REPORT_EXE), generalList(big.path(), target));
            ASSERT_TRUE(p.waitForStarted());
            // The kill moment: this share of a whole run, unless it ended before.
            p.waitForFinished(int(duration * share));
            p.kill();
            p.waitForFinished();
            const QByteArray found = fileBytes(target);
            // A run that ended before the kill leaves a whole new file; it may differ from the
            // first run's by its time stamps, so it is judged by its ends, not its bytes.
            EXPECT_TRUE(found == yesterday || isWholeOutput(found, complete))
                << name << " killed at " << share << ": " << found.size() << " bytes";
        }
    }
}

// Another program holding the write lock: print-report waits as the stations do, prints when
// the lock comes free, and gives up with the busy message (exit 2, no crash) when it does not.
TEST_F(KttPrintReport, ALockedDatabaseIsWaitedForThenRefusedWithTheBusyText) {
    FreshSchool school;
    Database other;
    other.open(school.path());
    other.transaction();
    const QString pdf = m_out.filePath(QStringLiteral("liste.pdf"));
    QProcess p;
    p.start(QStringLiteral(PRINT_REPORT_EXE), generalList(school.path(), pdf));
    ASSERT_TRUE(p.waitForStarted());
    EXPECT_FALSE(p.waitForFinished(3000)) << "did not wait for the lock";
    other.commit();
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_TRUE(QFile::exists(pdf));

    other.transaction();
    const QString card = m_out.filePath(QStringLiteral("karne.pdf"));
    QProcess stuck;
    stuck.start(QStringLiteral(PRINT_REPORT_EXE),
                {QStringLiteral("--data"), school.path(), QStringLiteral("--kind"),
                 QStringLiteral("Karne"), QStringLiteral("--lesson"), QStringLiteral("MATEMATİK"),
                 QStringLiteral("--exam"), QStringLiteral("MAT-1"), QStringLiteral("--out"), card});
    ASSERT_TRUE(stuck.waitForFinished(90000));
    other.rollback();
    const QString err = QString::fromUtf8(stuck.readAllStandardError());
    EXPECT_EQ(stuck.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(stuck.exitCode(), 2) << err.toStdString();
    EXPECT_TRUE(err.contains(DatabaseErrorText::busyAfterWaiting(30))) << err.toStdString();
    EXPECT_FALSE(QFile::exists(card));
}

// A data folder on read-only media (a backup on a CD, a colleague's share) prints with the
// built-in designs kept in memory.
TEST_F(KttPrintReport, AReadOnlyDataFolderPrintsWithTheBuiltInDesigns) {
    FreshSchool school;
    QTemporaryDir out;
    // Run as nobody where the test runs as root, for whom no folder is read-only.
    const bool root = ::geteuid() == 0;
    for (const QString& dir : {school.path(), out.path()})
        ASSERT_EQ(::chmod(QFile::encodeName(dir).constData(), dir == out.path() ? 0777 : 0555), 0);
    for (const QString& name : QDir(school.path()).entryList(QDir::Files))
        ::chmod(QFile::encodeName(school.dir.filePath(name)).constData(), 0444);
    const QByteArray before = fileBytes(school.dir.filePath(Database::fileName()));
    const QString pdf = out.filePath(QStringLiteral("liste.pdf"));
    QProcess p;
    if (root) {
        p.setChildProcessModifier([] {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(99);
        });
    }
    p.start(QStringLiteral(PRINT_REPORT_EXE), generalList(school.path(), pdf));
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    ::chmod(QFile::encodeName(school.path()).constData(), 0755);
    EXPECT_EQ(p.exitCode(), 0) << err.toStdString();
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains(QStringLiteral("ORJ")));
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    EXPECT_EQ(fileBytes(school.dir.filePath(Database::fileName())), before);
}

namespace {

// Student numbers of the fixture (101..112) in the order the PDF prints them.
QList<int> printedNumbers(const QString& text) {
    QList<int> out;
    static const QRegularExpression number(QStringLiteral("\\b1[01][0-9]\\b"));
    for (auto it = number.globalMatch(text); it.hasNext();)
        out << it.next().captured().toInt();
    return out;
}

} // namespace

TEST_F(KttPrintReport, LeftOutOptionsTakeTheWindowsInitialValues) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const QStringList list = {QStringLiteral("--kind"),   QStringLiteral("GNLListe"),
                              QStringLiteral("--lesson"), QStringLiteral("MATEMATİK"),
                              QStringLiteral("--exam"),   QStringLiteral("MAT-1")};
    const struct {
        const char* order; // nullptr: --order left out
        const char* file;
    } cases[] = {{nullptr, "bos.pdf"},
                 {"Öğrenci Puan Sıralı Liste", "puan.pdf"},
                 {"Öğrenci Numara Sıralı Liste", "numara.pdf"}};
    QList<QList<int>> orders;
    for (const auto& c : cases) {
        QStringList options = list;
        if (c.order)
            options << QStringLiteral("--order") << QString::fromUtf8(c.order);
        const QString pdf = m_out.filePath(QString::fromLatin1(c.file));
        const Printed p = print(options, pdf);
        ASSERT_EQ(p.status, 0) << p.err.toStdString();
        orders << printedNumbers(pdfText(pdf));
        ASSERT_FALSE(orders.last().isEmpty());
    }
    // The window starts on "Öğrenci Puan Sıralı Liste": its list, not the number order.
    EXPECT_EQ(orders[0], orders[1]);
    EXPECT_NE(orders[0], orders[2]);
}

TEST_F(KttPrintReport, PrintsThePickedDesignAndDesignChoosesAnother) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    FreshSchool school;
    {
        TDM dm(school.path());
        KttReportTemplates::registerAll(BuiltInTemplates::instance());
        ReportDesignStore store(dm.TRAPOR());
        ReportWindowDesign window;
        store.selectDesign(window, QStringLiteral("GNLListe"));
        ReportTemplate& report = store.memoryTemplate(QStringLiteral("GNLListe"));
        ASSERT_TRUE(SetFrMemo(report, QStringLiteral("Baslik2"), QStringLiteral("OKUL LİSTESİ")));
        store.appendDesign(QStringLiteral("Okulun Listesi"));
        store.pick();
    }
    const struct {
        const char* design; // nullptr: --design left out
        int status;
        const char* printed; // in the PDF (status 0) or the error (status 2)
        const char* name;    // design named on the output line
    } cases[] = {
        {nullptr, 0, "OKUL LİSTESİ", "(Okulun Listesi)"},
        {"ORJ GNL Liste", 0, "GENEL DERECE LİSTESİ", "(ORJ GNL Liste)"},
        {"Yok Böyle", 2, "böyle bir tasarım yok: Yok Böyle", ""},
    };
    for (const auto& c : cases) {
        const QString pdf = m_out.filePath(QStringLiteral("tasarim.pdf"));
        QFile::remove(pdf);
        QStringList args = generalList(school.path(), pdf);
        if (c.design)
            args << QStringLiteral("--design") << QString::fromUtf8(c.design);
        QProcess p;
        p.start(QStringLiteral(PRINT_REPORT_EXE), args);
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        const QString err = QString::fromUtf8(p.readAllStandardError());
        ASSERT_EQ(p.exitCode(), c.status) << err.toStdString();
        if (c.status == 0) {
            EXPECT_TRUE(out.contains(QString::fromUtf8(c.name))) << out.toStdString();
            EXPECT_TRUE(pdfText(pdf).contains(QString::fromUtf8(c.printed))) << c.printed;
        } else {
            EXPECT_TRUE(err.contains(QString::fromUtf8(c.printed))) << err.toStdString();
            EXPECT_TRUE(err.contains(QStringLiteral("Okulun Listesi"))) << err.toStdString();
        }
    }
    // --design prints once: the picked design stays the kind's design.
    const QString pdf = m_out.filePath(QStringLiteral("yine.pdf"));
    QProcess p;
    p.start(QStringLiteral(PRINT_REPORT_EXE), generalList(school.path(), pdf));
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("OKUL LİSTESİ")));
}
