#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QTextStream;

// The maker's release tool make-update:
//   make-update --keygen [DIR]
//     writes the key pair update.sec / update.pub (base64) into DIR and prints the public key;
//   make-update RELEASE_DIR --site-root URL --key update.sec --out SITE_DIR [--version N]
//                           [--main NAME]
//     writes SITE_DIR/pelmoralise.xml (every file of RELEASE_DIR as a file entry, the main
//     program as "AnaProgram", the SHA-256 of each in [Hashes]), its detached signature
//     pelmoralise.xml.sig and the files under their remote paths (v<N>/...), and prints the
//     public key. SITE_DIR is what the web server publishes at URL, whose manifest the
//     program fetches as <base>/pelmora/pelmoralise.xml.
class MakeUpdateCommand {
public:
    struct Release {
        QString releaseDir;
        QString siteRoot;
        QString keyFile;
        QString outDir;
        int version = 0;  // 0: one above the manifest already in outDir, or 1
        QString mainName; // empty: "pelmoralise.exe" or "pelmoralise" when present
    };

    // args without the program name; returns the exit code.
    static int run(const QStringList& args, QTextStream& out, QTextStream& err);
    static QString usage();

    static bool keygen(const QString& dir, QByteArray* publicKey, QString* error);
    static bool publish(const Release& release, QByteArray* publicKey, QString* error,
                        int* fileCount = nullptr);
    // The manifest text (CRLF lines; line 2 holds "Versiyon=" and nine digits).
    static QByteArray manifestText(int version, const QString& siteRoot,
                                   const QStringList& fileEntries, const QString& mainEntry,
                                   const QList<QByteArray>& fileHashes, const QByteArray& mainHash);
};
