#pragma once

#include <QString>

// Pieces of the gateways' XML documents that keep a document well-formed whatever the
// texts hold.
namespace SmsXml {
// For an attribute value between double quotes: & < > " ' as entities.
QString attribute(const QString& text);
// For element content: & < > as entities.
QString element(const QString& text);
// A CDATA section holding the text exactly; a "]]>" inside the text is split across two
// sections ("]]" ends the first, ">" starts the next), so the reader gets the text back.
QString cdata(const QString& text);
} // namespace SmsXml
