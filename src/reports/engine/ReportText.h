#pragma once

#include <QString>

// The engine's messages are Turkish text written in UTF-8 in the source; `tr` keeps them
// easy to find should the program ever be translated.
namespace ReportText {
inline QString tr(const char* text) {
    return QString::fromUtf8(text);
}
} // namespace ReportText
