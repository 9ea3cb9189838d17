/*
 * Runs the update as a chain of asynchronous fetches on one QNetworkAccessManager. check() fetches
 * the manifest, manifestArrived its signature, and signatureArrived verifies, parses and validates
 * before emitting checked. install() walks the entries one FileFetch at a time, keeping each
 * download as a Staged temporary file; commit then puts them in place, writes the version file and
 * launches the new program. During installation every failure goes through failInstall, which
 * drops the fetch and the staged files.
 */
#include "UpdateSession.h"

#include "FileFetch.h"
#include "ProgramFolderPath.h"
#include "ProgramReplacer.h"
#include "ProtectedProgramFiles.h"
#include "UpdateSignature.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryFile>

namespace {
// Downloads wait in the program folder itself, so that putting them in place is a rename
// within one file system; a crash leaves only these names behind, cleared on the next check.
const QString kStagePrefix = QStringLiteral(".guncelleme-");

QByteArray sha256Of(QIODevice* file) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The file was just written, so its position is at the end; without seeking back the hash
    // would cover nothing. toHex gives lower-case digits, the form hashOf stores.
    file->seek(0);
    hash.addData(file);
    return hash.result().toHex();
}

bool startDetached(const QString& program) {
    return QProcess::startDetached(program, {}, QDir::currentPath());
}
} // namespace

UpdateSession::UpdateSession(UpdateConfig config, QObject* parent)
    : QObject(parent), m_config(std::move(config)), m_network(new QNetworkAccessManager(this)) {
    if (!m_config.launcher)
        m_config.launcher = startDetached;
    m_status = checkingText();
}

UpdateSession::~UpdateSession() = default;

QString UpdateSession::checkingText() {
    return QStringLiteral(" Güncellemeler Kontrol Ediliyor...");
}

QString UpdateSession::unreachableText() {
    return QStringLiteral(" Web sitesine bağlanılamıyor!\n\n Lütfen Internet bağlantınızı kontrol "
                          "ediniz.");
}

QString UpdateSession::noValuesText(const QUrl& manifestUrl) {
    return QStringLiteral(" Güncelleme değerleri bulunamıyor!\n\n Lütfen programın sürüm kontrol "
                          "dosyasını kontrol edin.\n\n (") +
           manifestUrl.toString() + QLatin1Char(')');
}

QString UpdateSession::availableText(const QStringList& entries) {
    return QStringLiteral(" Programın yeni bir sürümü mevcut.\n Bilgisayarınıza indirmek için "
                          "lütfen \"Yükle\" butonuna tıklayın.\n\n") +
           entries.join(QLatin1Char('\n'));
}

QString UpdateSession::upToDateText() {
    return QStringLiteral(" Program Zaten Güncel");
}

QString UpdateSession::mainProgramText() {
    return QStringLiteral("Programın son hali indirilirken lütfen bekleyiniz.");
}

QString UpdateSession::progressText(qint64 received, qint64 total) {
    const QLocale locale;
    return QStringLiteral("Yükleniyor: %1 >> %2 Kb")
        .arg(locale.toString(double(qMax<qint64>(total, 0)) / 1024.0, 'f', 2),
             locale.toString(double(received) / 1024.0, 'f', 2));
}

void UpdateSession::setStatus(const QString& text) {
    m_status = text;
    emit statusChanged(text);
}

void UpdateSession::check() {
    setStatus(checkingText());
    // Reaching this check means the program that an update started is running: the old
    // program kept for that moment, and downloads a broken run left behind, can go.
    ProgramReplacer::removeBackup(m_config.executable);
    const QDir dir(m_config.programDir);
    for (const QString& name :
         dir.entryList({kStagePrefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden))
        QFile::remove(dir.filePath(name));

    emit positionChanged(QStringLiteral("Sunucu Çözümleniyor..."));
    m_page = std::make_unique<QBuffer>();
    m_page->open(QIODevice::WriteOnly);
    m_fetch = std::make_unique<FileFetch>(m_network, m_config.silenceTimeoutMs);
    // The connection is queued because the handler replaces m_fetch; a direct connection would
    // destroy the FileFetch while it is still emitting finished.
    connect(m_fetch.get(), &FileFetch::finished, this, &UpdateSession::manifestArrived,
            Qt::QueuedConnection);
    m_fetch->start(m_config.manifestUrl, m_page.get(), kMaxManifestBytes);
}

void UpdateSession::manifestArrived() {
    const FileFetch::State state = m_fetch->state();
    emit positionChanged(QString());
    // A Canceled fetch is reported as the site being unreachable; any other state short of
    // Finished means the manifest could not be read.
    if (state == FileFetch::State::Canceled) {
        finishCheck(CheckResult::Unreachable, unreachableText());
        return;
    }
    if (state != FileFetch::State::Finished) {
        finishCheck(CheckResult::NoValues, noValuesText(m_config.manifestUrl));
        return;
    }
    m_manifestText = m_page->data();
    m_page = std::make_unique<QBuffer>();
    m_page->open(QIODevice::WriteOnly);
    m_fetch = std::make_unique<FileFetch>(m_network, m_config.silenceTimeoutMs);
    connect(m_fetch.get(), &FileFetch::finished, this, &UpdateSession::signatureArrived,
            Qt::QueuedConnection);
    QUrl sigUrl = m_config.manifestUrl;
    // The signature sits beside the manifest: a path ".../pelmoralise.xml" becomes
    // ".../pelmoralise.xml.sig", with the host unchanged.
    sigUrl.setPath(sigUrl.path() + QStringLiteral(".sig"));
    m_fetch->start(sigUrl, m_page.get(), kMaxSignatureBytes);
}

void UpdateSession::signatureArrived() {
    const bool arrived = m_fetch->state() == FileFetch::State::Finished;
    const QByteArray signature = m_page->data();
    m_fetch.reset();
    m_page.reset();
    // The signature is checked against the raw bytes before anything is parsed, and a signature
    // that did not arrive is treated like a wrong one.
    if (!arrived || !UpdateSignature::verify(m_manifestText, signature, m_config.publicKey)) {
        finishCheck(CheckResult::Refused,
                    QStringLiteral(" Güncelleme dosyasının imzası doğrulanamadı!\n\n "
                                   "Güncelleme yapılmadı."));
        return;
    }
    m_manifest = UpdateManifest::parse(m_manifestText);
    if (m_manifest.version() == 0) {
        finishCheck(CheckResult::NoValues, noValuesText(m_config.manifestUrl));
        return;
    }
    // An equal build counts as current: installed 12 against manifest 12 gives UpToDate, and only
    // 13 or more offers the release.
    if (m_config.installedBuild >= m_manifest.version()) {
        finishCheck(CheckResult::UpToDate, upToDateText());
        return;
    }
    QString why;
    // Only a release that would be installed is validated, so an older manifest with a bad entry
    // still reports UpToDate.
    if (!validateEntries(&why)) {
        finishCheck(CheckResult::Refused,
                    QStringLiteral(" Güncelleme dosyasında geçersiz bir kayıt var: %1\n\n "
                                   "Güncelleme yapılmadı.")
                        .arg(why));
        return;
    }
    QStringList entries;
    for (const UpdateFileEntry& e : m_manifest.files())
        entries.append(e.text);
    finishCheck(CheckResult::Available, availableText(entries));
}

bool UpdateSession::validateEntries(QString* why) {
    // The checks run in order: file limit, then unsplittable entries, then each file entry and
    // finally the main program. Each entry is tested against the protected list, for a missing
    // hash, for a local path with no target and for an invalid remote URL. The first failure
    // writes its reason and stops.
    if (m_manifest.overLimit()) {
        *why = QStringLiteral("%1 dosya listeleniyor; bir güncelleme en çok %2 dosya getirebilir")
                   .arg(m_manifest.listedFiles())
                   .arg(UpdateManifest::kMaxFiles);
        return false;
    }
    if (!m_manifest.malformed().isEmpty()) {
        *why = m_manifest.malformed().first();
        return false;
    }
    QList<UpdateFileEntry> all = m_manifest.files();
    if (m_manifest.mainProgram())
        all.append(*m_manifest.mainProgram());
    for (const UpdateFileEntry& e : all) {
        const QString kept = ProtectedProgramFiles::refusal(e.local);
        if (!kept.isEmpty()) {
            *why = e.key + QStringLiteral(" (") + e.text +
                   QStringLiteral("): bir güncelleme %1 üzerine yazamaz").arg(kept);
            return false;
        }
        if (e.sha256.isEmpty() ||
            ProgramFolderPath::localTarget(m_config.programDir, e.local).isEmpty() ||
            !ProgramFolderPath::remoteUrl(m_manifest.siteRoot(), e.remote).isValid()) {
            *why = e.key + QStringLiteral(" (") + e.text + QLatin1Char(')');
            return false;
        }
    }
    return true;
}

void UpdateSession::finishCheck(CheckResult result, const QString& status) {
    // install() checks the stored result, so only the latest check decides whether installing may
    // start.
    m_checkResult = result;
    setStatus(status);
    emit checked(result);
}

void UpdateSession::install() {
    // A second call while downloading, or a call after any result but Available, does nothing.
    if (m_checkResult != CheckResult::Available || m_installing)
        return;
    m_installing = true;
    m_next = 0;
    m_staged.clear();
    // The main program always counts as one step: with 3 files and a main program, the bar shows
    // 1/4, 2/4 and 3/4, then 4/4 when the main program starts.
    emit overallProgress(0, int(m_manifest.files().size()) + 1);
    downloadNext();
}

void UpdateSession::downloadNext() {
    const int count = int(m_manifest.files().size());
    // Each call starts at most one download and downloadArrived calls back here, so files go
    // strictly one after another with the main program last; commit relies on this when it takes
    // the last staged entry as the main program.
    if (m_next < count) {
        const UpdateFileEntry& entry = m_manifest.files().at(m_next);
        emit fileChanged(entry.local);
        ++m_next;
        emit overallProgress(m_next, count + 1);
        startDownload(entry);
        return;
    }
    if (m_next == count && m_manifest.mainProgram()) {
        ++m_next;
        emit overallProgress(count + 1, count + 1);
        setStatus(mainProgramText());
        emit fileChanged(m_manifest.mainProgram()->local);
        startDownload(*m_manifest.mainProgram());
        return;
    }
    commit();
}

void UpdateSession::startDownload(const UpdateFileEntry& entry) {
    Staged staged;
    staged.entry = entry;
    staged.target = ProgramFolderPath::localTarget(m_config.programDir, entry.local);
    // The temporary file lies in the program folder under the staging prefix, so check() sweeps it
    // up if the run dies; QTemporaryFile replaces XXXXXX with a unique suffix.
    staged.file = std::make_unique<QTemporaryFile>(
        QDir(m_config.programDir).filePath(kStagePrefix + QStringLiteral("XXXXXX")));
    // An empty target means the local path leads out of the program folder, and nothing is staged
    // for it.
    if (staged.target.isEmpty()) {
        failInstall(QStringLiteral("\"%1\" program klasörünün dışına yazılamaz.").arg(entry.local));
        return;
    }
    if (!staged.file->open()) {
        failInstall(QStringLiteral("\"%1\" için geçici dosya açılamadı: %2")
                        .arg(entry.local, staged.file->errorString()));
        return;
    }
    QTemporaryFile* sink = staged.file.get();
    // The entry joins m_staged only once its file is open, so downloadArrived can take back() as
    // the download in progress.
    m_staged.push_back(std::move(staged));
    m_fetch = std::make_unique<FileFetch>(m_network, m_config.silenceTimeoutMs);
    connect(m_fetch.get(), &FileFetch::progress, this, [this](qint64 got, qint64 total) {
        emit positionChanged(progressText(got, total));
        emit fileProgress(got, total);
    });
    connect(m_fetch.get(), &FileFetch::finished, this, &UpdateSession::downloadArrived,
            Qt::QueuedConnection);
    m_fetch->start(ProgramFolderPath::remoteUrl(m_manifest.siteRoot(), entry.remote), sink);
}

void UpdateSession::downloadArrived() {
    Staged& staged = m_staged.back();
    const FileFetch::State state = m_fetch->state();
    const QString fetchError = m_fetch->error();
    m_fetch.reset();
    emit positionChanged(QString());
    if (state != FileFetch::State::Finished) {
        failInstall(QStringLiteral("\"%1\" indirilemedi.\n%2").arg(staged.entry.local, fetchError));
        return;
    }
    // flush makes the written bytes visible to the hash read; a mismatch with the listed SHA-256
    // fails the whole installation, since nothing has been put in place yet.
    if (!staged.file->flush() || sha256Of(staged.file.get()) != staged.entry.sha256) {
        failInstall(QStringLiteral("\"%1\" doğrulanamadı: indirilen dosya yayımlanan dosyayla "
                                   "aynı değil.\nGüncelleme yapılmadı.")
                        .arg(staged.entry.local));
        return;
    }
    // Closing keeps the file on disk; it is removed when its QTemporaryFile is destroyed with
    // auto-removal still on.
    staged.file->close();
    downloadNext();
}

void UpdateSession::commit() {
    const bool hasMain = m_manifest.mainProgram().has_value();
    // The main program was downloaded last, so it is the last staged entry, and the entries before
    // it are the plain files.
    const size_t fileCount = m_staged.size() - (hasMain ? 1 : 0);
    QString why;
    for (size_t i = 0; i < fileCount; ++i) {
        Staged& s = m_staged[i];
        const QFileInfo target(s.target);
        // The folder is created first and the path resolved again; if it no longer leads to the
        // target recorded at download time, nothing more is renamed.
        if (!QDir().mkpath(target.path()) ||
            ProgramFolderPath::localTarget(m_config.programDir, s.entry.local) != s.target) {
            failInstall(QStringLiteral("\"%1\" yerine konulamadı.").arg(s.entry.local));
            return;
        }
        // A replaced file keeps its permissions; a new one gets read-write for the owner and read
        // for group and others.
        const QFile::Permissions permissions =
            target.exists() ? QFile::permissions(s.target)
                            : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                  QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther;
        QFile::setPermissions(s.file->fileName(), permissions);
        if (!ProgramReplacer::renameReplacing(s.file->fileName(), s.target, &why)) {
            failInstall(QStringLiteral("\"%1\" yerine konulamadı: %2").arg(s.entry.local, why));
            return;
        }
        // Once the file has its final name, auto-removal is off, so clearing m_staged does not try
        // to remove it.
        s.file->setAutoRemove(false);
    }
    if (hasMain) {
        Staged& s = m_staged.back();
        if (!ProgramReplacer::replace(m_config.executable, s.file->fileName(), &why)) {
            failInstall(why);
            return;
        }
        s.file->setAutoRemove(false);
    }
    // The installed number moves on only now that every file is in place.
    QSaveFile version(m_config.versionFile);
    // QSaveFile writes to a temporary file and replaces the version file only on commit after the
    // whole text was written, so a failed write leaves the old version file.
    if (!version.open(QIODevice::WriteOnly) ||
        version.write(m_manifestText) != m_manifestText.size() || !version.commit()) {
        failInstall(QStringLiteral("Sürüm dosyası yazılamadı: %1").arg(version.errorString()));
        return;
    }
    m_staged.clear();
    m_installing = false;
    if (!hasMain) {
        emit installed(InstallResult::Installed);
        return;
    }
    // The version file is already written when the launch fails, so this Failed result asks the
    // user to restart by hand instead of going through failInstall.
    if (!m_config.launcher(m_config.executable)) {
        m_error = QStringLiteral("Programın yeni sürümü yüklendi ancak başlatılamadı. Lütfen "
                                 "programı yeniden başlatınız.");
        emit installed(InstallResult::Failed);
        return;
    }
    emit installed(InstallResult::Restarted);
}

// Clearing m_installing lets install() start over, since m_checkResult is still Available.
void UpdateSession::failInstall(const QString& message) {
    m_fetch.reset();
    m_staged.clear(); // the temporary files remove themselves
    m_installing = false;
    m_error = message;
    emit installed(InstallResult::Failed);
}
