#pragma once

#include <QImage>
#include <QList>
#include <QString>

// What became of each picture of a folder of scanned sheets: stored, or not stored with the
// reason. Kept so the end of the folder can name every file that was not stored and show
// the picture the reader painted for it.
class FolderTally {
public:
    struct Refused {
        QString file;   // full path
        QString reason; // "okunamadı: işaretler belirsiz", "kaydedilmedi: ..."
        QImage view;    // the painted sheet, or the picture itself; null when unreadable
    };

    void clear();
    void addStored(const QString& file);
    void addRefused(const QString& file, const QString& reason, const QImage& view);

    int storedCount() const { return m_stored; }
    int refusedCount() const { return static_cast<int>(m_refused.size()); }
    int total() const { return m_stored + refusedCount(); }
    const QList<Refused>& refused() const { return m_refused; }

    // "12 form okundu: 10 kaydedildi, 2 kaydedilmedi."
    QString summaryText() const;
    // "002.png: okunamadı: işaretler belirsiz"
    static QString fileLine(const QString& file, const QString& reason);

private:
    int m_stored = 0;
    QList<Refused> m_refused;
};
