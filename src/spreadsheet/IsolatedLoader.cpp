/*
 * Runs a loader function in a forked child process and sends its result back through a pipe in a
 * QDataStream wire form. The wire form is a magic number, a status, then either the sheets with
 * their cells or an error kind and message, and a closing magic. run forks, limits time and
 * address space in the child, collects the bytes, then reaps the child; decode rebuilds the sheets
 * or rethrows the child's error. Without fork the loader runs in-process.
 */
#include "IsolatedLoader.h"

#include <QDataStream>
#include <QFile>
#include <QIODevice>
#include <exception>
#include <new>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#define PELMORA_CAN_FORK 1
#endif

#if defined(__SANITIZE_ADDRESS__)
#define PELMORA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PELMORA_ASAN 1
#endif
#endif

namespace {

constexpr quint32 Magic = 0x50534c31; // "PSL1"
constexpr qint32 Ok = 0;
constexpr qint32 Failed = 1;

SpreadsheetError crashed(const QString& fileName) {
    return {SpreadsheetError::Kind::Corrupt,
            QStringLiteral("%1 bozuk ya da eksik; okunamadı.\n(Dosya okunurken okuyucu durdu.)")
                .arg(fileName)};
}

} // namespace

bool IsolatedLoader::available() {
#if defined(PELMORA_CAN_FORK)
    return true;
#else
    return false;
#endif
}

QByteArray IsolatedLoader::encode(const std::vector<SheetContents>& sheets) {
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    // The answer is framed as magic, status, sheet count, then per sheet its name, cell count and
    // row-column-text triples, then the closing magic.
    out << Magic << Ok << qint32(sheets.size());
    for (const SheetContents& sheet : sheets) {
        out << sheet.name() << qint64(sheet.cellCount());
        sheet.forEachCell([&out](int row, int column, const QString& text) {
            out << qint32(row) << qint32(column) << text;
        });
    }
    // The closing magic tells decode that the answer arrived whole; output cut short by a dying
    // child lacks it.
    out << Magic;
    return data;
}

QByteArray IsolatedLoader::encodeError(const SpreadsheetError& error) {
    QByteArray data;
    QDataStream out(&data, QIODevice::WriteOnly);
    out << Magic << Failed << qint32(error.kind()) << error.message() << Magic;
    return data;
}

bool IsolatedLoader::decode(const QByteArray& data, std::vector<SheetContents>& sheets) {
    QDataStream in(data);
    quint32 magic = 0;
    qint32 status = -1;
    in >> magic >> status;
    // An empty or foreign answer fails here, before any status is trusted.
    if (in.status() != QDataStream::Ok || magic != Magic)
        return false;
    if (status == Failed) {
        qint32 kind = 0;
        QString message;
        in >> kind >> message >> magic;
        if (in.status() != QDataStream::Ok || magic != Magic)
            return false;
        // A well-formed error answer is rethrown with the child's kind and message instead of
        // returning.
        throw SpreadsheetError(SpreadsheetError::Kind(kind), message);
    }
    if (status != Ok)
        return false;
    qint32 sheetCount = 0;
    in >> sheetCount;
    std::vector<SheetContents> result;
    // The loops stop as soon as the stream fails, and the closing-magic check below then rejects
    // the data.
    for (qint32 i = 0; i < sheetCount && in.status() == QDataStream::Ok; ++i) {
        QString name;
        qint64 cells = 0;
        in >> name >> cells;
        result.emplace_back(name);
        for (qint64 c = 0; c < cells && in.status() == QDataStream::Ok; ++c) {
            qint32 row = 0, column = 0;
            QString text;
            in >> row >> column >> text;
            result.back().setCell(row, column, text);
        }
    }
    in >> magic;
    if (in.status() != QDataStream::Ok || magic != Magic)
        return false;
    // The caller's vector changes only after the whole answer has checked out.
    sheets = std::move(result);
    return true;
}

std::vector<SheetContents> IsolatedLoader::run(const Loader& load, const QString& fileName) {
#if defined(PELMORA_CAN_FORK)
    // The limit is set on top of the address space in use now, read before forking.
    quint64 inUse = 0;
    {
        QFile statm(QStringLiteral("/proc/self/statm"));
        // If statm cannot be read, inUse stays zero and the child runs with no memory limit.
        if (statm.open(QIODevice::ReadOnly))
            inUse =
                statm.readLine().split(' ').value(0).toULongLong() * quint64(sysconf(_SC_PAGESIZE));
    }
    int fds[2];
    // Without a pipe or a child process the loader still runs, just unprotected, in this process.
    if (pipe(fds) != 0)
        return load();
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return load();
    }
    if (pid == 0) {
        // The child: only plain computation and raw writes, then _exit without running
        // the parent's exit handlers.
        close(fds[0]);
        // When the limit passes, SIGALRM ends the child by default, and the parent sees no normal
        // exit.
        alarm(TimeLimitSeconds);
#if !defined(PELMORA_ASAN)
        // Under AddressSanitizer the limit is skipped, since that tool reserves far more address
        // space than the limit allows.
        if (inUse > 0) {
            const rlimit limit{rlim_t(inUse + ExtraMemoryBytes), rlim_t(inUse + ExtraMemoryBytes)};
            // Allocations past the limit fail in the child, and the bad_alloc handler below
            // reports them as TooLarge.
            setrlimit(RLIMIT_AS, &limit);
        }
#endif
        QByteArray answer;
        try {
            answer = encode(load());
        } catch (const SpreadsheetError& e) {
            answer = encodeError(e);
        } catch (const std::bad_alloc&) {
            answer = encodeError(
                SpreadsheetError(SpreadsheetError::Kind::TooLarge,
                                 QStringLiteral("%1 okunamadı: bellek yetmedi.").arg(fileName)));
        } catch (...) {
            answer = encodeError(crashed(fileName));
        }
        const char* p = answer.constData();
        qsizetype left = answer.size();
        // Writes can be partial or interrupted, so the loop resumes from where the last write
        // stopped.
        while (left > 0) {
            const ssize_t n = write(fds[1], p, size_t(left));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            p += n;
            left -= n;
        }
        close(fds[1]);
        // _exit skips the parent's atexit handlers and static destructors, which must not run
        // twice.
        _exit(0);
    }
    // The parent closes its write end, or read would never see end-of-file.
    close(fds[1]);
    QByteArray answer;
    char buffer[65536];
    // The pipe is drained before waitpid: a child with more output than the pipe buffer would
    // block on write while the parent waited, and neither would finish.
    for (;;) {
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        answer.append(buffer, qsizetype(n));
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    std::vector<SheetContents> sheets;
    // A signal, a non-zero exit or an undecodable answer all become the same Corrupt error; an
    // error the child encoded is rethrown by decode.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !decode(answer, sheets))
        throw crashed(fileName);
    return sheets;
#else
    (void)fileName;
    return load();
#endif
}
