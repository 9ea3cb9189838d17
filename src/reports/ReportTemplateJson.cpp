/*
 * Saving yields an empty byte array; loading always returns false.
 */
#include "ReportTemplateJson.h"

QByteArray ReportTemplateJson::save(const ReportTemplate&) { return {}; }
bool ReportTemplateJson::load(const QByteArray&, ReportTemplate*, QString*) { return false; }
