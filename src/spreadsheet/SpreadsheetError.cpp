/*
 * Builds the exception, keeping its kind and Turkish message together.
 */
#include "SpreadsheetError.h"

SpreadsheetError::SpreadsheetError(Kind kind, const QString& message)
    : std::runtime_error(message.toStdString()), m_kind(kind), m_message(message) {}
