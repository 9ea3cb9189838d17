#pragma once

#include <QString>
#include <optional>

// The three exam families read side by side; each has its own sheets, tone order and
// ratio windows.
enum class ExamFamily { Ktt, Ygs, Yks };

// "ktt", "ygs", "yks"
QString examFamilyName(ExamFamily family);
std::optional<ExamFamily> examFamilyFromName(const QString& name);
