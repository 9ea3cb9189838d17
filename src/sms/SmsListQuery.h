#pragma once

#include "SmsListRequest.h"

#include <QString>
#include <optional>

class Query;

// The list of students for a message: results of the chosen exam joined with the parents'
// numbers of the register (or the register alone for a general message), one row per
// student, ordered by class, branch and number. The chosen values are bound, never written
// into the statement.
class SmsListQuery {
public:
    // The message refusing the request ("Lütfen Mesaj Şablonu Seçiniz", "Lütfen Sınav
    // Seçiniz"), or nothing when it can be listed.
    static std::optional<QString> refusal(const SmsListRequest& request);
    // Closes the query, writes the statement with its bound values and opens it.
    static void open(Query& query, const SmsListRequest& request);
};
