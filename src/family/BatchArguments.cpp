/*
 * Reads omr-read's command line into a data folder, a branch and files, together with each
 * family's own options, and checks the files and the typed values before any reading starts.
 */
#include "BatchArguments.h"

#include "Schema.h"

#include <algorithm>

QString BatchArguments::read(const QStringList& args) {
    QList<Option> options = m_options;
    // --data is placed before the family's options and --branch after them; the first option whose
    // flag matches an argument takes it.
    options.prepend({QStringLiteral("--data"), 1, QStringLiteral("bir klasör ister"),
                     [this](const QStringList& v) {
                         dataDir = v.first();
                         return QString();
                     }});
    options.append({QStringLiteral("--branch"), 1, QStringLiteral("bir şube ister"),
                    [this](const QStringList& v) {
                        branch = v.first();
                        return QString();
                    }});
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--")) {
            for (++i; i < args.size(); ++i)
                files << args.at(i);
            break;
        }
        const auto option = std::find_if(options.cbegin(), options.cend(),
                                         [&a](const Option& o) { return o.flag == a; });
        if (option != options.cend()) {
            // An option whose values would run past the end is refused with its wants text, so a
            // lone --data gives "--data bir klasör ister".
            if (i + option->values >= args.size())
                return option->flag + QLatin1Char(' ') + option->wants;
            const QString error = option->take(args.mid(i + 1, option->values));
            if (!error.isEmpty())
                return error;
            // Steps past the values just taken, so ["--data", "D", "a.jpg"] sets dataDir to D and
            // files to a.jpg.
            i += option->values;
        } else if (a.startsWith(QLatin1String("--"))) {
            return QStringLiteral("bilinmeyen seçenek: ") + a;
        } else {
            files << a;
        }
    }
    if (dataDir.isEmpty())
        return QStringLiteral("--data eksik");
    return {};
}

QString BatchArguments::checkFilesAndSizes(const QString& table, const QList<Sized>& values) const {
    if (files.isEmpty())
        return QStringLiteral("okunacak dosya yok");
    const TableDef& results = Schema::table(table);
    // Each value is checked against the field with the same name, matched with exact case. With a
    // size of 10, a 12-character value is refused with its label, the size and the value.
    for (const Sized& v : values) {
        for (const FieldDef& f : results.fields) {
            if (f.name == v.field && f.size > 0 && v.value.size() > f.size)
                return QStringLiteral("%1 en fazla %2 karakter olabilir: %3")
                    .arg(v.label)
                    .arg(f.size)
                    .arg(v.value);
        }
    }
    return {};
}

bool BatchArguments::refuse(const QString& problem, QString* error) {
    if (problem.isEmpty())
        return false;
    if (error)
        *error = problem;
    return true;
}
