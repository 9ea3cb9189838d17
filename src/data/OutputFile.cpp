/*
 * A QSaveFile that remembers any write the disk cut short. It reports that failure, and any flush
 * or rename failure, as one Turkish sentence. The order of calls is begin(), then writeAll() as
 * many times as needed, then finish().
 */
#include "OutputFile.h"

#include <QDir>

OutputFile::OutputFile(const QString& path) : QSaveFile(path), m_path(path) {}

QString OutputFile::cantWriteText(const QString& path, const QString& reason) {
    QString m = QStringLiteral("Dosya yazılamadı: ") + QDir::toNativeSeparators(path);
    if (!reason.isEmpty())
        m += QStringLiteral(" (") + reason + QLatin1Char(')');
    return m;
}

bool OutputFile::begin(QString* error) {
    // Clears the short-write mark, so a failure left over from an earlier begin() on the same
    // object is not reported again.
    m_shortWrite = false;
    if (open(QIODevice::WriteOnly))
        return true;
    if (error)
        *error = cantWriteText(m_path, errorString());
    return false;
}

qint64 OutputFile::writeData(const char* data, qint64 len) {
    const qint64 written = QSaveFile::writeData(data, len);
    // Once set, the mark stays set until the next begin(). This also catches buffered data that
    // reaches the disk later, after writeAll() has already returned true.
    if (written != len)
        m_shortWrite = true;
    return written;
}

bool OutputFile::writeAll(const QByteArray& bytes) {
    // Both checks are needed: the count covers this call, and the mark covers earlier buffered
    // writes that the disk cut short.
    return write(bytes) == bytes.size() && !m_shortWrite;
}

bool OutputFile::finish(QString* error) {
    // The buffered tail is written here; its failure would otherwise be lost in the close.
    const bool flushed = isOpen() && flush();
    if (!flushed || m_shortWrite) {
        // A short write does not set errorString(), so a short write or an empty error string gets
        // the text about missing data and a possibly full disk. Any other failure uses the
        // device's own text.
        const QString reason = m_shortWrite || errorString().isEmpty()
                                   ? QStringLiteral("yazılan veri eksik kaldı; diskte yer "
                                                    "kalmamış olabilir")
                                   : errorString();
        cancelWriting();
        if (isOpen())
            commit(); // with the writing cancelled this only removes the temporary file
        if (error)
            *error = cantWriteText(m_path, reason);
        return false;
    }
    if (!commit()) {
        if (error)
            *error = cantWriteText(m_path, errorString());
        return false;
    }
    return true;
}
