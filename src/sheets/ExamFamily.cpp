/*
 * Converts between the exam and sheet enums and their lower-case names, and maps each sheet kind
 * to its family. Parsing trims and lowercases first, so " YGS " gives ExamFamily::Ygs, while
 * "ktt25" or an empty name gives no value.
 */
#include "ExamFamily.h"

#include "SheetKind.h"

QString examFamilyName(ExamFamily family) {
    switch (family) {
    case ExamFamily::Ktt:
        return QStringLiteral("ktt");
    case ExamFamily::Ygs:
        return QStringLiteral("ygs");
    case ExamFamily::Yks:
        return QStringLiteral("yks");
    }
    // Reached only for a value outside the enumerators, giving an empty name.
    return {};
}

std::optional<ExamFamily> examFamilyFromName(const QString& name) {
    const QString n = name.trimmed().toLower();
    if (n == QLatin1String("ktt"))
        return ExamFamily::Ktt;
    if (n == QLatin1String("ygs"))
        return ExamFamily::Ygs;
    if (n == QLatin1String("yks"))
        return ExamFamily::Yks;
    return std::nullopt;
}

QString sheetKindName(SheetKind kind) {
    switch (kind) {
    case SheetKind::Ktt25:
        return QStringLiteral("ktt25");
    case SheetKind::Ktt100:
        return QStringLiteral("ktt100");
    case SheetKind::Ygs:
        return QStringLiteral("ygs");
    case SheetKind::Yks:
        return QStringLiteral("yks");
    }
    return {};
}

// Both KTT sheets belong to one family; the fallback after the switch also answers Ktt.
ExamFamily sheetKindFamily(SheetKind kind) {
    switch (kind) {
    case SheetKind::Ktt25:
    case SheetKind::Ktt100:
        return ExamFamily::Ktt;
    case SheetKind::Ygs:
        return ExamFamily::Ygs;
    case SheetKind::Yks:
        return ExamFamily::Yks;
    }
    return ExamFamily::Ktt;
}
