#pragma once

#include "DataError.h"

// The database stayed locked by another writer (a second reading station, a batch reader)
// for longer than the writer was willing to wait. Callers that can simply try again later
// (a scan tick, the next file of a batch) catch this one and go on.
class DatabaseBusyError : public DataError {
public:
    explicit DatabaseBusyError(const QString& message);
};
