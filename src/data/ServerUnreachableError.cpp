/*
 * Passes the message unchanged to DataError and adds no state.
 */
#include "ServerUnreachableError.h"

ServerUnreachableError::ServerUnreachableError(const QString& message) : DataError(message) {}
