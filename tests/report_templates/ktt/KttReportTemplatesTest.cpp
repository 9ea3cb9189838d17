#include "KttReportTemplates.h"

#include "BuiltInTemplates.h"
#include "KttReportFixture.h"
#include "ReportTemplateJson.h"

#include <gtest/gtest.h>

namespace {

QString u(const char* s) {
    return QString::fromUtf8(s);
}

BuiltInTemplates& registry() {
    static BuiltInTemplates templates;
    static bool filled = false;
    if (!filled) {
        KttReportTemplates::registerAll(templates);
        filled = true;
    }
    return templates;
}

ReportTemplate make(const char* kind) {
    const BuiltInTemplate* entry = registry().byKind(QString::fromUtf8(kind));
    EXPECT_NE(entry, nullptr) << kind;
    return entry ? entry->make() : ReportTemplate{};
}

} // namespace

// Every template prints its realistic sample without a single expression or handler
// error, also after a trip through the stored-design format.
TEST(KttReportTemplates, EveryTemplatePrintsItsSampleWithoutErrors) {
    for (const QString& kind : registry().kinds()) {
        SCOPED_TRACE(kind.toStdString());
        const ReportTemplate original = registry().byKind(kind)->make();
        ReportTemplate stored;
        QString error;
        ASSERT_TRUE(ReportTemplateJson::load(ReportTemplateJson::save(original), &stored, &error))
            << error.toStdString();
        for (const ReportTemplate* t : {&original, static_cast<const ReportTemplate*>(&stored)}) {
            KttReportFixture fixture;
            fixture.loadSample(kind);
            const PreparedReport report = fixture.prepare(*t);
            EXPECT_GE(report.pageCount(), 1);
            EXPECT_TRUE(report.errors.isEmpty()) << report.errors.join('\n').toStdString();
        }
    }
}
