/*
 * Keeps the QString for display and a std::string copy for what().
 */
#include "ImportError.h"

ImportError::ImportError(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message) {}
