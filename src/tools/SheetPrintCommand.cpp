/*
 * Prints answer sheets into a PDF, either blank or coded with the students of a class and branch.
 * parse fills Options from the command line. run, only for kinds that AnswerSheetPages treats as
 * precoded, opens the data folder and lists students through StudentListQuery. It then builds the
 * pages for the kind and those students and writes the PDF. Students whose number could not be
 * coded are still printed and reported on err. Exit status is 0 on success and 2 on any failure.
 */
#include "SheetPrintCommand.h"

#include "AnswerSheetPages.h"
#include "Query.h"
#include "StudentListQuery.h"
#include "TDM.h"

#include <QFileInfo>
#include <QTextStream>

// "--sheets" anywhere selects this command; PrintReportMain tests it before "--kind", so sheets
// win when both are given.
bool SheetPrintCommand::wants(const QStringList& args) {
    return args.contains(QStringLiteral("--sheets"));
}

QString SheetPrintCommand::usage() {
    return QStringLiteral(
        "Kullanım: print-report --data KLASÖR --sheets TÜR [--class SINIF] [--branch ŞUBE] "
        "--out DOSYA.pdf\n"
        "TÜR: kodsuz25, kodlu25, kodsuz100, kodlu100, yks1, yks2, ygs\n");
}

std::optional<SheetPrintCommand::Options> SheetPrintCommand::parse(const QStringList& args,
                                                                   QString* error) {
    Options o;
    bool kindGiven = false;
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return std::optional<Options>();
    };
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        // Computed before i moves, so it tells whether a value follows this option.
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--data")) {
            if (!hasValue)
                return fail(QStringLiteral("--data bir klasör ister"));
            o.dataDir = args.at(++i);
        } else if (a == QLatin1String("--sheets")) {
            if (!hasValue)
                return fail(QStringLiteral("--sheets bir form türü ister"));
            // An empty optional means the name is not a known form kind.
            const std::optional<AnswerSheetKind> kind = AnswerSheetKinds::fromName(args.at(++i));
            if (!kind)
                return fail(QStringLiteral("bilinmeyen form türü: ") + args.at(i));
            o.kind = *kind;
            kindGiven = true;
        } else if (a == QLatin1String("--class")) {
            if (!hasValue)
                return fail(QStringLiteral("--class bir sınıf ister"));
            // Class and branch stay empty when not given and are passed to the student list as
            // they are.
            o.sinif = args.at(++i);
        } else if (a == QLatin1String("--branch")) {
            if (!hasValue)
                return fail(QStringLiteral("--branch bir şube ister"));
            o.sube = args.at(++i);
        } else if (a == QLatin1String("--out")) {
            if (!hasValue)
                return fail(QStringLiteral("--out bir dosya adı ister"));
            o.out = args.at(++i);
        } else {
            return fail(QStringLiteral("bilinmeyen seçenek: ") + a);
        }
    }
    if (!kindGiven)
        return fail(QStringLiteral("--sheets eksik"));
    if (o.out.isEmpty())
        return fail(QStringLiteral("--out eksik"));
    // A data folder is required only for precoded kinds; other kinds print without one. The --out
    // extension is not checked.
    if (o.dataDir.isEmpty() && AnswerSheetKinds::precoded(o.kind))
        return fail(QStringLiteral("--data eksik"));
    return o;
}

int SheetPrintCommand::run(const Options& options, QTextStream& out, QTextStream& err) {
    QList<SheetRenderer::Student> students;
    if (AnswerSheetKinds::precoded(options.kind)) {
        // A mistyped folder must not become a new, empty database.
        if (!QFileInfo(options.dataDir).isDir()) {
            err << "Veri klasörü yok: " << options.dataDir << Qt::endl;
            return 2;
        }
        TDM dm(options.dataDir, nullptr);
        if (!dm.startupError().isEmpty()) {
            err << dm.startupError() << Qt::endl;
            return 2;
        }
        // The student query is filled for the class and branch, copied into sheet students and
        // closed before `dm` goes out of scope.
        Query& query = *dm.QOgrenci();
        StudentListQuery::list(query, options.sinif, options.sube);
        students = AnswerSheetPages::studentsFrom(query);
        query.close();
        // A precoded print with no matching students fails instead of writing an empty PDF.
        if (students.isEmpty()) {
            err << "Listede öğrenci yok." << Qt::endl;
            return 2;
        }
    }
    const AnswerSheetPages pages = AnswerSheetPages::build(options.kind, students);
    const QString error = pages.writePdf(options.out);
    if (!error.isEmpty()) {
        err << error << Qt::endl;
        return 2;
    }
    // Each student whose number could not be coded gets one warning after the PDF is written;
    // their sheet has a blank number area.
    for (const SheetRenderer::Student& s : pages.uncoded())
        err << "Numara kodlanamadı, numara alanı boş basıldı: " << s.number << ' ' << s.name
            << Qt::endl;
    // The form count is the number of students for precoded kinds; otherwise it is the sheet count
    // of the first page, or 0 when there are no pages.
    out << options.out << ": " << pages.pageCount() << " sayfa, "
        << (students.isEmpty() ? pages.pages().value(0).sheets.size() : students.size()) << " form"
        << Qt::endl;
    return 0;
}
