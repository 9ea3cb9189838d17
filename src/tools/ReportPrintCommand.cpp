/*
 * Prints one report of a reports window from the command line. parse turns the arguments into
 * Options and records which request options were given. run finds the job registered for the
 * family and kind, opens the data folder through TDM and calls printReport. printReport fills the
 * omitted request fields from the window's initial request and runs the job. It then picks the
 * design: the stored selection, a named stored design, or the built-in one in memory for a
 * read-only folder with no stored designs. Next it registers data sources and handlers, prepares
 * the report and exports it by the output's extension. Each failure returns 2 with its text on
 * err.
 */
#include "ReportPrintCommand.h"

#include "BuiltInTemplates.h"
#include "DataError.h"
#include "Database.h"
#include "DatabaseBusyError.h"
#include "DatabaseErrorText.h"
#include "PreparedReport.h"
#include "ReportDataRegistry.h"
#include "ReportDesignStore.h"
#include "ReportEngine.h"
#include "ReportExporter.h"
#include "ReportHandlerRegistry.h"
#include "ReportJobs.h"
#include "ReportModuleSetup.h"
#include "ReportTemplate.h"
#include "TDM.h"
#include "Table.h"

#include <QFileInfo>
#include <QTextStream>

namespace {

// Option name → the request field it fills.
QString* requestField(ReportRequest& r, const QString& option) {
    // Returns the request field for each of the ten request options and null for anything else,
    // including --data, --out and --design, which parse handles itself.
    if (option == QLatin1String("--family"))
        return &r.family;
    if (option == QLatin1String("--kind"))
        return &r.kind;
    if (option == QLatin1String("--lesson"))
        return &r.lesson;
    if (option == QLatin1String("--exam"))
        return &r.exam;
    if (option == QLatin1String("--class"))
        return &r.classText;
    if (option == QLatin1String("--branch"))
        return &r.branch;
    if (option == QLatin1String("--student"))
        return &r.student;
    if (option == QLatin1String("--booklet"))
        return &r.booklet;
    if (option == QLatin1String("--order"))
        return &r.order;
    if (option == QLatin1String("--test"))
        return &r.test;
    return nullptr;
}

// The suffix after the last dot, lowercased: "Sonuc.PDF" gives "pdf". parse and printReport both
// use it, so the accepted extension and the exporter chosen always agree.
QString extensionOf(const QString& path) {
    return QFileInfo(path).suffix().toLower();
}

} // namespace

// "--kind" anywhere in the arguments selects this command; PrintReportMain tests
// SheetPrintCommand::wants first.
bool ReportPrintCommand::wants(const QStringList& args) {
    return args.contains(QStringLiteral("--kind"));
}

QString ReportPrintCommand::usage() {
    return QStringLiteral(
        "Kullanım: print-report --data KLASÖR [--family ktt|ygs|yks] --kind TÜR [--lesson DERS] "
        "[--exam SINAV] [--class SINIF] [--branch ŞUBE] [--student NO] [--booklet KİTAPÇIK] "
        "[--test TEST] [--order SIRA] [--design TASARIM] --out DOSYA.pdf|.xlsx|.csv\n"
        "Verilmeyen seçenekler raporlar penceresinin açılıştaki değerlerini alır; tasarım "
        "verilmezse pencerenin kullanacağı (seçilmiş) tasarım basılır.\n");
}

std::optional<ReportPrintCommand::Options> ReportPrintCommand::parse(const QStringList& args,
                                                                     QString* error) {
    Options o;
    // Family defaults to ktt. After parsing it is lowercased, so "--family YKS" finds the "yks"
    // jobs.
    o.request.family = QStringLiteral("ktt");
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return std::optional<Options>();
    };
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        // `given` records request options as they are met; a repeated option keeps its last value.
        QString* target = requestField(o.request, a);
        if (target)
            o.given << a;
        if (a == QLatin1String("--data"))
            target = &o.dataDir;
        else if (a == QLatin1String("--out"))
            target = &o.out;
        else if (a == QLatin1String("--design"))
            target = &o.design;
        // An unknown option, or a value standing where an option is expected, ends parsing.
        if (!target)
            return fail(QStringLiteral("bilinmeyen seçenek: ") + a);
        if (i + 1 >= args.size())
            return fail(a + QStringLiteral(" bir değer ister"));
        *target = args.at(++i);
    }
    o.request.family = o.request.family.toLower();
    if (o.dataDir.isEmpty())
        return fail(QStringLiteral("--data eksik"));
    if (o.request.kind.isEmpty())
        return fail(QStringLiteral("--kind eksik"));
    if (o.out.isEmpty())
        return fail(QStringLiteral("--out eksik"));
    // Only the extension is checked here; whether the file can be written shows up at export.
    const QString ext = extensionOf(o.out);
    if (ext != QLatin1String("pdf") && ext != QLatin1String("xlsx") && ext != QLatin1String("csv"))
        return fail(QStringLiteral("--out .pdf, .xlsx ya da .csv ile bitmeli"));
    return o;
}

QString ReportPrintCommand::unknownDesignText(const QString& name, const QString& kind) {
    return QStringLiteral("Bu rapor türünde böyle bir tasarım yok: %1 (%2)").arg(name, kind);
}

QString ReportPrintCommand::noResultsText() {
    return QStringLiteral("Seçime uyan sonuç yok.");
}

namespace {

// True when the design walks data sets and none of them has a row: the selection (an exam,
// lesson, booklet or student the folder does not know) matches nothing.
bool selectsNothing(const ReportTemplate& report, const ReportDataRegistry& data) {
    // `walks` becomes true only for a visible master-data band whose data set is registered. The
    // first such set with a row returns false. A design with no such band also returns false and
    // prints. Example: two walked sets, both with 0 rows, gives true.
    bool walks = false;
    for (const ReportBand* band : report.bandsOfKind(ReportBandKind::MasterData)) {
        if (!band->visible || band->dataSet.isEmpty())
            continue;
        ReportDataSource* source = data.find(band->dataSet);
        if (!source)
            continue;
        walks = true;
        if (source->rowCount() > 0)
            return false;
    }
    return walks;
}

} // namespace

// The options left out take the values the family's reports window starts with.
ReportRequest ReportPrintCommand::completedRequest(const Options& options) {
    // Family and kind are not in the table below, so they always come from the options.
    ReportRequest r = options.request;
    const ReportRequest initial = ReportJobs::instance().initialRequest(r.family);
    const struct {
        const char* option;
        QString ReportRequest::*field;
    } fields[] = {
        {"--lesson", &ReportRequest::lesson},   {"--exam", &ReportRequest::exam},
        {"--class", &ReportRequest::classText}, {"--branch", &ReportRequest::branch},
        {"--student", &ReportRequest::student}, {"--booklet", &ReportRequest::booklet},
        {"--order", &ReportRequest::order},     {"--test", &ReportRequest::test},
    };
    // Each request option missing from `given` takes the initial request's value through its
    // member pointer. Example: with only "--exam" given, the exam stays as typed and the other
    // seven fields come from the window's start values.
    for (const auto& f : fields)
        if (!options.given.contains(QLatin1String(f.option)))
            r.*f.field = initial.*f.field;
    return r;
}

namespace {

int printReport(const ReportPrintCommand::Options& options, const ReportJob& job, TDM& dm,
                QTextStream& out, QTextStream& err) {
    const ReportRequest request = ReportPrintCommand::completedRequest(options);
    // A non-empty refusal is the text the window would show; nothing is printed.
    const ReportJobResult result = job(dm, request);
    if (!result.refusal.isEmpty()) {
        err << result.refusal << Qt::endl;
        return 2;
    }

    // The job may name its own kind; the design is looked up under that kind, else under the
    // requested one.
    const QString kind = result.kind.isEmpty() ? request.kind : result.kind;
    ReportDesignStore store(dm.TRAPOR(), &BuiltInTemplates::instance());
    ReportWindowDesign design;
    QString error;
    ReportTemplate* report = nullptr;
    store.filterKind(kind);
    // Checked after filterKind. A read-only folder whose store table has no records takes the
    // built-in path; the design's name comes from the built-in's seed name, or else the kind
    // itself.
    if (dm.database()->isReadOnly() && store.table()->recordCount() == 0) {
        // A folder that cannot be written (a backup on a CD, a share) cannot store the
        // built-in design on first use: it prints from memory.
        report = &store.memoryTemplate(kind);
        const BuiltInTemplate* builtIn = BuiltInTemplates::instance().byKind(kind);
        design.designName = builtIn ? builtIn->seedName : kind;
    } else {
        // selectDesign fills `design` and reports a failure through `error`.
        report = &store.selectDesign(design, kind, &error);
    }
    // A named design is tried only when the default selection succeeded. Its DESIGN blob is loaded
    // from the store's table into the memory template, which becomes the printed report.
    if (error.isEmpty() && !options.design.isEmpty()) {
        // Another stored design of the kind, by name, for this print only.
        if (!store.locateDesign(kind, options.design)) {
            err << ReportPrintCommand::unknownDesignText(options.design, kind) << Qt::endl;
            // On an unknown name, lists the stored names of the kind so the caller can retry.
            const QStringList names = store.designNames(kind);
            if (!names.isEmpty())
                err << "Tasarımlar: " << names.join(QStringLiteral(", ")) << Qt::endl;
            return 2;
        }
        report = &store.memoryTemplate(kind);
        ReportDesignStore::LoadReportFromBlobField(store.table(), QStringLiteral("DESIGN"), report,
                                                   &error);
        design.designName = store.currentDesignName();
    }
    if (!error.isEmpty()) {
        err << error << Qt::endl;
        return 2;
    }
    // Applied after the design is settled, so the job's memos go into the template that is
    // actually printed.
    result.applyMemos(*report);

    ReportDataRegistry data;
    // The module's adapters are registered first, then the job's own data sets, before the
    // empty-selection check looks them up.
    ReportModuleSetup::registerAdapters(dm, data);
    if (result.addData)
        result.addData(data);
    if (selectsNothing(*report, data)) {
        err << ReportPrintCommand::noResultsText() << Qt::endl;
        return 2;
    }
    ReportHandlerRegistry handlers;
    ReportModuleSetup::registerHandlers(dm, handlers);
    ReportPrepareOptions prepareOptions;
    prepareOptions.handlers = &handlers;
    // Preparation runs only after the design, memos, data and handlers are all in place.
    const PreparedReport prepared = ReportEngine::prepare(*report, data, prepareOptions);

    const QString ext = extensionOf(options.out);
    bool written = false;
    // parse admits only pdf, xlsx or csv, so the last branch exports CSV.
    if (ext == QLatin1String("pdf"))
        written = ReportExporter::exportPdf(prepared, options.out, &error);
    else if (ext == QLatin1String("xlsx"))
        written = ReportExporter::exportXlsx(prepared, options.out, &error);
    else
        written = ReportExporter::exportCsv(prepared, options.out, &error);
    if (!written) {
        err << error << Qt::endl;
        return 2;
    }
    // Reports the file, its page count and the design name used.
    out << options.out << ": " << prepared.pageCount() << " sayfa (" << design.designName << ")"
        << Qt::endl;
    return 0;
}

} // namespace

int ReportPrintCommand::run(const Options& options, QTextStream& out, QTextStream& err) {
    const ReportRequest& request = options.request;
    // The job is looked up before the folder is opened, so an unknown kind fails fast and lists
    // the family's kinds.
    const ReportJob* job = ReportJobs::instance().find(request.family, request.kind);
    if (!job) {
        err << "Bilinmeyen rapor türü: " << request.family << ' ' << request.kind << Qt::endl;
        const QStringList kinds = ReportJobs::instance().kinds(request.family);
        if (!kinds.isEmpty())
            err << "Türler: " << kinds.join(QStringLiteral(", ")) << Qt::endl;
        return 2;
    }
    // A mistyped folder must not become a new, empty database.
    if (!QFileInfo(options.dataDir).isDir()) {
        err << "Veri klasörü yok: " << options.dataDir << Qt::endl;
        return 2;
    }
    // TDM reports opening problems through startupError rather than by throwing.
    TDM dm(options.dataDir, nullptr);
    if (!dm.startupError().isEmpty()) {
        err << dm.startupError() << Qt::endl;
        return 2;
    }
    // Another station writing: waited for as long as the stations wait for each other.
    dm.database()->setBusyTimeout(kBusyWaitMs);
    // Database errors thrown while printing end here with exit 2; a busy database gets the
    // waiting-time text instead of its own message.
    try {
        return printReport(options, *job, dm, out, err);
    } catch (const DatabaseBusyError&) {
        // The wait is shown in seconds: 30000 ms gives 30.
        err << DatabaseErrorText::busyAfterWaiting(kBusyWaitMs / 1000) << Qt::endl;
        return 2;
    } catch (const DataError& e) {
        err << e.message() << Qt::endl;
        return 2;
    }
}
