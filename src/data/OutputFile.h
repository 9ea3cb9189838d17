#pragma once

#include <QSaveFile>
#include <QString>

// A file written whole or not at all. The bytes go to a temporary file in the target's folder,
// which takes the target's name only after every write, the flush and the close succeeded.
// Until then (and whenever anything fails) an earlier file at the target keeps its contents,
// and a process killed midway leaves no cut file at the target. Every report output goes
// through it: a full disk must never end in a half-written file reported as done.
class OutputFile : public QSaveFile {
public:
    explicit OutputFile(const QString& path);

    // Opens the temporary file; false with the Turkish reason in `error`.
    bool begin(QString* error);
    // Flushes, closes and renames over the target; false with the Turkish reason in `error`
    // (the temporary file is then gone and the target untouched).
    bool finish(QString* error);
    // Writes all of `bytes`; a short write counts as a failure that finish() reports.
    bool writeAll(const QByteArray& bytes);

    // "Dosya yazılamadı: <path> (<reason>)".
    static QString cantWriteText(const QString& path, const QString& reason = {});

protected:
    // QFileDevice reports a write the disk cut short only by its count, not as an error.
    qint64 writeData(const char* data, qint64 len) override;

private:
    QString m_path;
    bool m_shortWrite = false;
};
