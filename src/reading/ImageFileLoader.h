#pragma once

#include <QString>
#include <opencv2/core.hpp>

// The one way a picture file becomes a frame, for the batch reader, the command-line reader
// and the folder source of the reading windows. Refuses, each with its own reason, what
// would hang, exhaust memory or give garbage:
//   - a missing file; anything that is not a regular file (a FIFO would block forever, a
//     device such as /dev/zero never ends, a folder);
//   - a file larger than the byte limit (checked before reading it);
//   - a file that is not a picture of a known format;
//   - a picture whose header claims more pixels than the limit (checked before decoding,
//     so a small file claiming a huge picture costs nothing);
//   - a file cut short (a JPEG without its end marker, a PNG without IEND, ...).
// Decoder exceptions end one file, never the caller; OpenCV's own log is kept off stderr.
class ImageFileLoader {
public:
    enum class Failure {
        None,
        Missing,
        NotRegularFile,
        Unreadable,
        NotPicture,
        Truncated,
        TooLarge
    };

    struct Limits {
        qint64 maxFileBytes = 100LL * 1024 * 1024;
        qint64 maxPixels = 50'000'000;
    };

    struct Result {
        cv::Mat image; // 8-bit BGR; empty on failure
        Failure failure = Failure::None;
        QString detail; // size or format for the message, may be empty

        bool ok() const { return failure == Failure::None; }
        // Short reason in English (command-line reader) and in Turkish (windows, KTT batch).
        QString text() const;
        QString turkishText() const;
        // Stable key for scripts: "missing", "not-regular-file", "unreadable", "not-picture",
        // "truncated", "too-large".
        QString code() const;
    };

    static Result read(const QString& path);
    static Result read(const QString& path, const Limits& limits);

    // The picture as 8-bit BGR; empty with `error` set (English reason) on failure.
    static cv::Mat load(const QString& path, QString* error);

    // Sets OpenCV's log level once for the process: its warnings would otherwise land on the
    // reader's stderr between the lines a script parses.
    static void quietOpenCvLog();
};
