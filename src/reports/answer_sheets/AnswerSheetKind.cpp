/*
 * Maps each answer form kind to its command-line name, its caption, the sheet that draws it and
 * whether it is precoded. all() fixes the order of the kinds, and fromName searches in that order.
 */
#include "AnswerSheetKind.h"

namespace AnswerSheetKinds {

QList<AnswerSheetKind> all() {
    return {AnswerSheetKind::Kodsuz25, AnswerSheetKind::Kodlu25, AnswerSheetKind::Kodsuz100,
            AnswerSheetKind::Kodlu100, AnswerSheetKind::Yks1,    AnswerSheetKind::Yks2,
            AnswerSheetKind::Ygs};
}

QString name(AnswerSheetKind kind) {
    switch (kind) {
    case AnswerSheetKind::Kodsuz25:
        return QStringLiteral("kodsuz25");
    case AnswerSheetKind::Kodlu25:
        return QStringLiteral("kodlu25");
    case AnswerSheetKind::Kodsuz100:
        return QStringLiteral("kodsuz100");
    case AnswerSheetKind::Kodlu100:
        return QStringLiteral("kodlu100");
    case AnswerSheetKind::Yks1:
        return QStringLiteral("yks1");
    case AnswerSheetKind::Yks2:
        return QStringLiteral("yks2");
    case AnswerSheetKind::Ygs:
        return QStringLiteral("ygs");
    }
    // Reached only for a value outside the enumerators, giving an empty name.
    return {};
}

std::optional<AnswerSheetKind> fromName(const QString& text) {
    for (AnswerSheetKind kind : all()) {
        // The input is trimmed and lower-cased before comparing, so " YKS1 " finds Yks1; an
        // unknown name gives nullopt.
        if (name(kind) == text.trimmed().toLower())
            return kind;
    }
    return std::nullopt;
}

QString caption(AnswerSheetKind kind) {
    switch (kind) {
    case AnswerSheetKind::Kodsuz25:
        return QStringLiteral("25 Soru ABCDE (Kodlanmamış)");
    case AnswerSheetKind::Kodlu25:
        return QStringLiteral("25 Soru ABCDE (Kodlanmış)");
    case AnswerSheetKind::Kodsuz100:
        return QStringLiteral("100 Soru ABCDE (Kodlanmamış)");
    case AnswerSheetKind::Kodlu100:
        return QStringLiteral("100 Soru ABCDE (Kodlanmış)");
    case AnswerSheetKind::Yks1:
        return QStringLiteral("YKS I.Oturum");
    case AnswerSheetKind::Yks2:
        return QStringLiteral("YKS II.Oturum");
    case AnswerSheetKind::Ygs:
        return QStringLiteral("YGS (Kodlanmamış)");
    }
    // Gives an empty caption for a value outside the enumerators.
    return {};
}

// The coded and uncoded kinds of one question count share the same drawn sheet; only precoded
// tells them apart.
SheetRenderer::Sheet sheet(AnswerSheetKind kind) {
    switch (kind) {
    case AnswerSheetKind::Kodsuz25:
    case AnswerSheetKind::Kodlu25:
        return SheetRenderer::Sheet::Ktt25;
    case AnswerSheetKind::Kodsuz100:
    case AnswerSheetKind::Kodlu100:
        return SheetRenderer::Sheet::Ktt100;
    case AnswerSheetKind::Yks1:
        return SheetRenderer::Sheet::YksPart1;
    case AnswerSheetKind::Yks2:
        return SheetRenderer::Sheet::YksPart2;
    case AnswerSheetKind::Ygs:
        return SheetRenderer::Sheet::Ygs;
    }
    // A value outside the enumerators falls back to Ktt25.
    return SheetRenderer::Sheet::Ktt25;
}

bool precoded(AnswerSheetKind kind) {
    // Only the two Kodlu kinds are precoded; every other kind gets one page of blank sheets in
    // AnswerSheetPages::build.
    return kind == AnswerSheetKind::Kodlu25 || kind == AnswerSheetKind::Kodlu100;
}

} // namespace AnswerSheetKinds
