#pragma once

#include "ExamFamily.h"

#include <QString>

// Every printed sheet the reader knows. The frame's width-to-height ratio tells them apart
// within a family.
enum class SheetKind { Ktt25, Ktt100, Ygs, Yks };

// "ktt25", "ktt100", "ygs", "yks"
QString sheetKindName(SheetKind kind);
ExamFamily sheetKindFamily(SheetKind kind);
