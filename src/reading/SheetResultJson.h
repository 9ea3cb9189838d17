#pragma once

#include "SheetReadResult.h"

#include <QJsonObject>
#include <QString>

// The one-line JSON report of a read, shared by the command-line reader's modes.
//   file, sheet ("ktt25" | "ktt100" | "ygs" | "yks" | null), frame [x1,y1,x2,y2], skew,
//   number (whole number as text), booklet (trimmed, before any inference), mark (YKS
//   sheet-type mark, trimmed), answers (list), ms; "reason" when no sheet was recognised.
class SheetResultJson {
public:
    static QJsonObject toJson(const QString& file, const SheetReadResult& result);
    static QJsonObject errorJson(const QString& file, const QString& message);
    // Compact, one line, no trailing newline.
    static QByteArray line(const QJsonObject& object);
};
