/*
 * Builds the busy error, handing its message unchanged to DataError.
 */
#include "DatabaseBusyError.h"

DatabaseBusyError::DatabaseBusyError(const QString& message) : DataError(message) {}
