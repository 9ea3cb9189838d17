#pragma once

#include "SheetRenderer.h"

#include <QList>
#include <QString>
#include <optional>

// The seven answer forms the office prints, in the order of the window's choices.
enum class AnswerSheetKind { Kodsuz25, Kodlu25, Kodsuz100, Kodlu100, Yks1, Yks2, Ygs };

namespace AnswerSheetKinds {

QList<AnswerSheetKind> all();
// The name used on the command line and as the radio button's object name base:
// "kodsuz25", "kodlu25", "kodsuz100", "kodlu100", "yks1", "yks2", "ygs".
QString name(AnswerSheetKind kind);
std::optional<AnswerSheetKind> fromName(const QString& name);
// The radio button's caption.
QString caption(AnswerSheetKind kind);
// The drawn sheet of the kind.
SheetRenderer::Sheet sheet(AnswerSheetKind kind);
// One sheet per listed student, with the number filled in.
bool precoded(AnswerSheetKind kind);

} // namespace AnswerSheetKinds
