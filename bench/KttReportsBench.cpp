// KTT reports: the general ranking list of 1,000 students to PDF (the button's job, the design
// selection and the template, as the window and print-report run them), and the answer-choice
// frequency of 1,000 results of 100 questions into the scratch table.
#include "BenchEngine.h"
#include "BuiltInTemplates.h"
#include "Database.h"
#include "HeapTuning.h"
#include "KttReportJobs.h"
#include "KttReportTemplates.h"
#include "PreparedReport.h"
#include "Query.h"
#include "ReportDataRegistry.h"
#include "ReportDesignStore.h"
#include "ReportEngine.h"
#include "ReportExporter.h"
#include "ReportHandlerRegistry.h"
#include "ReportModuleSetup.h"
#include "TDM.h"
#include "Table.h"
#include "TransactionGuard.h"

#include <QBuffer>
#include <QDate>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// One exam of `questions` questions with `students` results in two booklets.
void fillExam(TDM& dm, int students, int questions) {
    Database& db = *dm.database();
    // The key cycles A to E, so 25 questions give ABCDE five times; it serves as the key of both
    // booklets.
    QString key;
    for (int q = 0; q < questions; ++q)
        key += QChar(u'A' + q % 5);
    db.exec(QStringLiteral("INSERT INTO SnvTanim (SinavKd, SinavAdi, Ders, SinavTar, CevapA, "
                           "CevapB, MaxPuan, DY) VALUES ('E1', 'DENEME', 'MATEMATİK', "
                           "'2026-12-01', ?, ?, 100, 4)"),
            {key, key});
    // Refreshed because the row was inserted by SQL, not through the table object.
    dm.TSnvTanim()->refresh();
    // All result rows go in one transaction, committed after the loop.
    TransactionGuard t(db);
    for (int i = 0; i < students; ++i) {
        QString answers = key;
        for (int q = 0; q < questions; ++q)
            if ((q * 7 + i * 13) % 10 < 3)
                answers[q] = (q + i) % 6 == 0 ? QChar(u' ') : QChar(u'a' + (q + i) % 5);
        // Integer 70 percent: 25 questions give 17 right, 8 wrong and a net of 17 − 8 / 4 = 15.
        const int right = questions * 7 / 10;
        // Odd i get booklet A and even i booklet B; Puan and Yuzde are both (i × 37) % 101, so
        // from 0 to 100.
        db.exec(QStringLiteral(
                    "INSERT INTO SnvSonuc (SinavKd, SinavAd, SinavTar, Ders, OgrNo, Ad, Soyad, "
                    "Sinif, Sube, KT, Cevap, DCevap, Kontrol, SS, D, Y, N, Puan, Yuzde) VALUES "
                    "('E1', 'DENEME', '2026-12-01', 'MATEMATİK', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                    "?, ?, ?, ?)"),
                {1000 + i, QStringLiteral("Öğrenci%1").arg(i), QStringLiteral("Soyadı%1").arg(i),
                 QString::number(9 + i % 4), QString(QChar(u'A' + i % 6)),
                 i % 2 ? QStringLiteral("A") : QStringLiteral("B"), answers, key,
                 QString(questions, QChar(u'D')), questions, right, questions - right,
                 right - (questions - right) / 4.0, (i * 37) % 101, (i * 37) % 101});
    }
    t.commit();
    dm.TSnvSonuc()->refresh();
}

void BM_GeneralListOf1000StudentsToPdf(benchmark::State& state) {
    // Registration sits inside the benchmark function, so it runs again each time the library
    // enters the function.
    KttReportTemplates::registerAll(BuiltInTemplates::instance());
    QTemporaryDir dir;
    // Here the temporary folder itself is the data folder, not a Data subfolder.
    TDM dm(dir.path());
    fillExam(dm, 1000, 25);
    // The design store and the data and handler registries are built once, outside the loop; the
    // options carry the handlers into preparing.
    ReportDesignStore store(dm.TRAPOR(), &BuiltInTemplates::instance());
    ReportWindowDesign design;
    ReportDataRegistry data;
    ReportModuleSetup::registerAdapters(dm, data);
    ReportHandlerRegistry handlers;
    ReportModuleSetup::registerHandlers(dm, handlers);
    ReportPrepareOptions options;
    options.handlers = &handlers;
    ReportRequest request;
    request.family = QStringLiteral("ktt");
    request.kind = QStringLiteral("GNLListe");
    request.lesson = QStringLiteral("MATEMATİK");
    request.exam = QStringLiteral("E1");
    request.order = QStringLiteral("Öğrenci Puan Sıralı Liste");
    const QString path = dir.filePath(QStringLiteral("liste.pdf"));
    int pages = 0;
    for (auto _ : state) {
        const ReportJobResult result = KttReportJobs::run(dm, request);
        // The design is picked by the kind the job returns, then prepared with the registered data
        // and handlers.
        const ReportTemplate& report = store.selectDesign(design, result.kind);
        const PreparedReport prepared = ReportEngine::prepare(report, data, options);
        QString error;
        // A failed export marks the run with the exporter's message; pages keeps the count of the
        // last prepared report.
        if (!ReportExporter::exportPdf(prepared, path, &error))
            state.SkipWithError(error.toUtf8().constData());
        pages = prepared.pageCount();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_GeneralListOf1000StudentsToPdf)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Opening the ranking list in the KTT reports window: the window's job (its queries run on the
// data folder's engine) for 1,000 results, without drawing pages. PELMORA_BENCH_PG: on that
// server instead of the SQLite file.
void BM_RankingListJobOf1000(benchmark::State& state) {
    QTemporaryDir dir;
    const QString dataDir = dir.filePath(QStringLiteral("Data"));
    // The engine is prepared before the TDM opens the folder, and only the job is timed: no design
    // selection, preparing or PDF.
    state.SetLabel(prepareBenchEngine(dataDir).toStdString());
    TDM dm(dataDir);
    fillExam(dm, 1000, 25);
    ReportRequest request;
    request.family = QStringLiteral("ktt");
    request.kind = QStringLiteral("GNLListe");
    request.lesson = QStringLiteral("MATEMATİK");
    request.exam = QStringLiteral("E1");
    request.order = QStringLiteral("Öğrenci Puan Sıralı Liste");
    for (auto _ : state) {
        const ReportJobResult result = KttReportJobs::run(dm, request);
        benchmark::DoNotOptimize(result.kind);
    }
}
BENCHMARK(BM_RankingListJobOf1000)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The register behind the results: one student a result, numbers as fillExam gives them.
void fillStudents(TDM& dm, int students) {
    Database& db = *dm.database();
    TransactionGuard t(db);
    // Student numbers 1000 + i match the OgrNo that fillExam writes, so each result has one
    // register entry; VeliTel is 532 followed by 1000000 + i, e.g. 5321000005 for i = 5.
    for (int i = 0; i < students; ++i)
        db.exec(QStringLiteral("INSERT INTO Ogrenci (Sinif, Sube, OgrNo, Ad, Soyad, VeliTel) "
                               "VALUES (?, ?, ?, ?, ?, ?)"),
                {QString::number(9 + i % 4), QString(QChar(u'A' + i % 6)), 1000 + i,
                 QStringLiteral("Öğrenci%1").arg(i), QStringLiteral("Soyadı%1").arg(i),
                 QStringLiteral("532%1").arg(1000000 + i)});
    t.commit();
    // Refreshed after commit since the rows went in by SQL.
    dm.TOgrenci()->refresh();
}

// Report cards of 10,000 students (2,500 pages): the card handler finds each student in the
// register, and the school's logo stands on every card. Arg 0 prepares only; arg 1 prepares
// and writes the PDF.
void BM_ReportCardsOf10000Students(benchmark::State& state) {
    KttReportTemplates::registerAll(BuiltInTemplates::instance());
    QTemporaryDir dir;
    TDM dm(dir.path());
    // 10,000 results on 2,500 pages: four cards a page.
    fillExam(dm, 10000, 25);
    fillStudents(dm, 10000);
    {
        // A 180 × 180 single-colour JPEG is stored as the logo blob of the first Ayar row, through
        // first, edit and post in that order.
        QImage logo(180, 180, QImage::Format_RGB32);
        logo.fill(QColor(30, 90, 160));
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        logo.save(&buffer, "JPG");
        Table& ayar = *dm.TAyar();
        ayar.first();
        ayar.edit();
        ayar.setAsBlob(QStringLiteral("logo"), jpeg);
        ayar.post();
    }
    ReportDesignStore store(dm.TRAPOR(), &BuiltInTemplates::instance());
    ReportWindowDesign design;
    ReportDataRegistry data;
    ReportModuleSetup::registerAdapters(dm, data);
    ReportHandlerRegistry handlers;
    ReportModuleSetup::registerHandlers(dm, handlers);
    ReportPrepareOptions options;
    options.handlers = &handlers;
    ReportRequest request;
    request.family = QStringLiteral("ktt");
    request.kind = QStringLiteral("Karne");
    request.lesson = QStringLiteral("MATEMATİK");
    request.exam = QStringLiteral("E1");
    // Arg 1 adds the PDF export to the timing; arg 0 measures the job, design selection and
    // preparing only.
    const bool writePdf = state.range(0) == 1;
    const QString path = dir.filePath(QStringLiteral("karne.pdf"));
    int pages = 0;
    for (auto _ : state) {
        const ReportJobResult result = KttReportJobs::run(dm, request);
        const ReportTemplate& report = store.selectDesign(design, result.kind);
        // Same path as the general list: the job, the design by the returned kind, then preparing
        // with the registered handlers, the card handler among them.
        const PreparedReport prepared = ReportEngine::prepare(report, data, options);
        QString error;
        if (writePdf && !ReportExporter::exportPdf(prepared, path, &error))
            state.SkipWithError(error.toUtf8().constData());
        pages = prepared.pageCount();
    }
    state.counters["pages"] = pages;
}
// One iteration each, as one run covers all 10,000 cards.
BENCHMARK(BM_ReportCardsOf10000Students)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_FrequencyOf1000ResultsOf100Questions(benchmark::State& state) {
    QTemporaryDir dir;
    TDM dm(dir.path());
    fillExam(dm, 2000, 100); // 1,000 of each booklet
    ReportRequest request;
    request.family = QStringLiteral("ktt");
    request.kind = QStringLiteral("SoruAnaliz");
    request.lesson = QStringLiteral("MATEMATİK");
    request.exam = QStringLiteral("E1");
    // Filtering to booklet A leaves the 1,000 results with odd i.
    request.booklet = QStringLiteral("A");
    int records = 0;
    for (auto _ : state) {
        KttReportJobs::run(dm, request);
        // The frequency query's record count is read after each job; the last one becomes the
        // counter.
        records = dm.QFrekans()->recordCount();
    }
    state.counters["records"] = records;
    // Query1's record count as the last job left it.
    state.counters["results"] = dm.Query1()->recordCount();
}
BENCHMARK(BM_FrequencyOf1000ResultsOf100Questions)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

int main(int argc, char** argv) {
    HeapTuning::keepFreedMemory(); // as print-report and the program do
    // PDF text needs the font database of a GUI application, never a screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
