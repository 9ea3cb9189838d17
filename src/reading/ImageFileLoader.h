#pragma once

#include <QString>
#include <opencv2/core.hpp>

// Loads a picture file for reading. Refuses what would only give garbage: a missing or
// unreadable file, an undecodable picture, a JPEG cut short.
class ImageFileLoader {
public:
    // The picture as 8-bit BGR; empty with `error` set on failure.
    static cv::Mat load(const QString& path, QString* error);
};
