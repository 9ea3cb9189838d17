#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// One file of a release: the path under the site root and the path under the program folder,
// written "remote;local", with the SHA-256 the maker listed for it (hex, lower case).
struct UpdateFileEntry {
    QString key;  // "Dosya7" or "AnaProgram": the name in [Files]/[APP] and in [Hashes]
    QString text; // the entry as written
    QString remote;
    QString local;
    QByteArray sha256; // empty when [Hashes] lists none
};

// The update manifest "pelmoralise.xml": INI text with [Update] (Versiyon, SiteRoot, Aciklama,
// Func), [APP] AnaProgram, [Files] Dosya1..Dosya400 and [Hashes] with the SHA-256 of every
// entry under the same key. Older readers skip [Hashes].
class UpdateManifest {
public:
    // File entries a release may hold besides the main program: make-update publishes no more,
    // and a manifest listing more (or a key beyond Dosya400) is refused whole, never installed
    // in part.
    static constexpr int kMaxFiles = 400;
    static constexpr int kDefaultVersion = 1;

    static UpdateManifest parse(const QByteArray& text);
    // Splits "remote;local" at the first ";"; a carriage return ends the entry. False when
    // there is no ";".
    static bool splitEntry(const QString& text, QString* remote, QString* local);

    int version() const { return m_version; }
    QString siteRoot() const { return m_siteRoot; }
    QString description() const { return m_description; }
    // The file entries in key order, empty and missing keys skipped.
    const QList<UpdateFileEntry>& files() const { return m_files; }
    const std::optional<UpdateFileEntry>& mainProgram() const { return m_mainProgram; }
    // Entries that could not be split, by key ("Dosya3"); they make the manifest unusable.
    const QStringList& malformed() const { return m_malformed; }
    // File entries listed in [Files], those beyond the limit included; more than kMaxFiles, or
    // an entry numbered beyond it, makes the manifest unusable.
    int listedFiles() const { return m_listedFiles; }
    bool overLimit() const { return m_overLimit; }

private:
    int m_version = kDefaultVersion;
    QString m_siteRoot;
    QString m_description;
    QList<UpdateFileEntry> m_files;
    std::optional<UpdateFileEntry> m_mainProgram;
    QStringList m_malformed;
    int m_listedFiles = 0;
    bool m_overLimit = false;
};
