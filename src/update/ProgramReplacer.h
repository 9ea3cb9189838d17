#pragma once

#include <QString>
#include <functional>

// Puts a verified new main program in place of the running one: the old executable becomes
// "<name>.BAK" (an older backup is removed first) and the new file takes its name. A file
// operation that fails (a virus scanner or the old process still holding the file) is tried
// again, up to 21 times, 100 ms apart. The ".BAK" stays until the new program has started;
// it removes it itself (removeBackup) on its next update check.
class ProgramReplacer {
public:
    static constexpr int kAttempts = 21;
    static constexpr int kDelayMs = 100;

    // The backup beside the executable: the last extension replaced by ".BAK"
    // ("Pelmoralise.exe" -> "Pelmoralise.BAK", "pelmoralise" -> "pelmoralise.BAK").
    static QString backupPath(const QString& executable);

    // Runs the operation until it returns true, at most `attempts` times, calling pause(delayMs)
    // between tries. Returns whether it succeeded.
    static bool retry(const std::function<bool()>& operation, const std::function<void(int)>& pause,
                      int attempts = kAttempts, int delayMs = kDelayMs);

    // Replaces `executable` with `staged` (a file in the same file system). On failure the
    // old executable is restored where possible and *error says why.
    static bool replace(const QString& executable, const QString& staged, QString* error,
                        const std::function<void(int)>& pause = sleep);
    static bool removeBackup(const QString& executable);

    // Renames `from` onto `to`, replacing `to` in one step.
    static bool renameReplacing(const QString& from, const QString& to, QString* error = nullptr);
    static void sleep(int ms);
};
