#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The arguments every reading mode of omr-read takes: --data DIR, --branch B and the files
// (everything after "--" is a file, even a name that starts with "--"), plus the options a
// family adds of its own. An unknown option is refused rather than taken for a file.
class BatchArguments {
public:
    // A family's option: `flag` followed by `values` values. `take` stores them and returns
    // an error text, or nothing when they are usable.
    struct Option {
        QString flag;
        int values = 1;
        QString wants; // "bir sınıf ister": said after the flag when values are missing
        std::function<QString(const QStringList& values)> take;
    };
    // A value that is stored in a field of a results table, under the name the user knows.
    struct Sized {
        QString field;
        QString label;
        QString value;
    };

    void addOption(const Option& option) { m_options << option; }

    // Reads `args` (without the program name): the first error, or nothing when the options
    // were understood and a data folder was given.
    QString read(const QStringList& args);
    // "okunacak dosya yok" without a file; a value longer than its field of `table` (which
    // would be cut when stored and then match another exam, or none) is refused where it was
    // typed. Nothing when both are fine.
    QString checkFilesAndSizes(const QString& table, const QList<Sized>& values) const;

    // Puts `problem` on *error; true when there is one (the arguments are refused).
    static bool refuse(const QString& problem, QString* error);
    // Copies the shared arguments into a family's options.
    template <class Options> void fill(Options& options) const {
        options.dataDir = dataDir;
        options.branch = branch;
        options.files = files;
    }

    QString dataDir;
    QString branch;
    QStringList files;

private:
    QList<Option> m_options;
};
