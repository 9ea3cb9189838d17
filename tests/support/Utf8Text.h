#pragma once

#include <QString>

// Turkish test texts are written in UTF-8 in the source: u("Öğrenci") is that text.
inline QString u(const char* utf8) {
    return QString::fromUtf8(utf8);
}
