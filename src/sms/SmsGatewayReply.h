#pragma once

#include <QString>

// The end of one gateway request.
struct SmsGatewayReply {
    QString response;       // the answer's text; empty when the request failed
    QString failure;        // why it failed, for the sending record ("" when it did not)
    bool cancelled = false; // the operator stopped it
};
