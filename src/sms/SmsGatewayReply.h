#pragma once

#include <QString>

// The end of one gateway request.
struct SmsGatewayReply {
    enum class Failure {
        None,         // the gateway answered (its answer may still be a refusal)
        HttpStatus,   // it answered with an HTTP error status
        TimedOut,     // no answer within the time-out
        Refused,      // nothing accepts connections at the address
        HostNotFound, // the address's name could not be resolved
        Cancelled,    // the operator stopped it
        Network,      // any other network fault
    };

    QString response;       // the answer's text; empty when the request failed
    QString failure;        // why it failed, for the sending record ("" when it did not)
    bool cancelled = false; // the operator stopped it
    Failure kind = Failure::None;
    int httpStatus = 0;
    // The whole request reached the gateway before it failed: the gateway may have acted
    // on it without its answer coming back.
    bool delivered = false;
};
