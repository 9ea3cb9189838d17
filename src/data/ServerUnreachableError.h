#pragma once

#include "DataError.h"

// The database server cannot be reached: the connection was lost in the middle of work (a
// restart, a pulled cable) or the server is down. What was being written is rolled back by
// the server; callers that loop (a scan, a batch) stop or pause instead of failing every
// further item the same way.
class ServerUnreachableError : public DataError {
public:
    explicit ServerUnreachableError(const QString& message);
};
