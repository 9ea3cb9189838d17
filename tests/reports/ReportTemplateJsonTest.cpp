/*
 * Saves report templates to JSON with ReportTemplateJson and loads them back. The first test shows
 * that every property it changes survives a save, load and second save. The second test feeds
 * damaged, foreign and too-new documents and expects each load to fail with a matching message. It
 * also expects the template it was given to come out unchanged.
 */
#include "ReportTemplateJson.h"

#include "QStringPrinter.h"
#include "SampleReport.h"
#include "Utf8Text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// Changes a spread of properties away from the sample's values, so that a loader that drops or
// defaults a field shows up in the checks below.
TEST(ReportTemplateJsonTest, DesignSurvivesARoundTrip) {
    ReportTemplate t = SampleReport::makeTemplate();
    // Lengths are in tenths of a millimetre: landscape A4 comes back as 2970 x 2100.
    t.setA4(QPageLayout::Landscape);
    t.marginLeft = 150;
    t.beforePrint = QStringLiteral("RKarneBeforePrint");
    t.onStartPage = QStringLiteral("SayfaBasi");
    // A variable holding an empty string and one holding zero; the byte comparison after the
    // second save fails if either is dropped or changes type.
    t.variables.insert(QStringLiteral("OCevap"), QString());
    t.variables.insert(QStringLiteral("D01"), 0);
    // The sample template must contain an object named SN; the pointer is used without a null
    // check.
    ReportObject* sn = t.object(QStringLiteral("SN"));
    sn->rotation = 90;
    sn->font = QFont(QStringLiteral("Courier New"), 8);
    sn->font.setBold(true);
    sn->font.setFixedPitch(true);
    sn->wordWrap = true;
    sn->frame.setAll(true);
    sn->frame.style = Qt::DotLine;
    // A colour with an alpha of 40, so the check on fill also covers transparency.
    sn->fill = QColor(10, 20, 30, 40);
    // A small 8 x 6 image keeps the document short; after loading, only its size is compared.
    QImage logo(8, 6, QImage::Format_RGB32);
    logo.fill(Qt::red);
    t.object(QStringLiteral("Picture1"))->image = logo;

    // Save, load, save again: equal bytes mean every saved field is read back and saving gives the
    // same output for the same template.
    const QByteArray saved = ReportTemplateJson::save(t);
    ReportTemplate loaded;
    QString error;
    // ASSERT stops the test here, printing the loader's message, since nothing below is worth
    // checking after a failed load.
    ASSERT_TRUE(ReportTemplateJson::load(saved, &loaded, &error)) << error.toStdString();
    EXPECT_EQ(ReportTemplateJson::save(loaded), saved);
    EXPECT_EQ(loaded.orientation, QPageLayout::Landscape);
    EXPECT_EQ(loaded.pageSize(), QSizeF(2970, 2100));
    EXPECT_EQ(loaded.bands.size(), t.bands.size());
    EXPECT_EQ(loaded.beforePrint, u("RKarneBeforePrint"));
    const ReportObject* o = loaded.object(QStringLiteral("SN"));
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->rotation, 90);
    EXPECT_TRUE(o->font.bold());
    EXPECT_TRUE(o->font.fixedPitch());
    // Frame and fill are compared with the values set on the original object, not with literals.
    EXPECT_EQ(o->frame, sn->frame);
    EXPECT_EQ(o->fill, sn->fill);
    EXPECT_EQ(loaded.object(QStringLiteral("Picture1"))->image.size(), QSize(8, 6));
    // The chart series and the group condition come unchanged from the sample template.
    EXPECT_EQ(loaded.object(QStringLiteral("Chart1"))->seriesExpressions,
              QStringList{u("<Sorgu.\"Puan\">")});
    EXPECT_EQ(loaded.band(QStringLiteral("GroupHeader1"))->condition, u("<Sorgu.\"Sube\">"));
}

// Every case loads into a template that already holds a design, so a partial load would show up as
// a changed save.
TEST(ReportTemplateJsonTest, DamagedOrNewerDesignIsRefusedAndTheTemplateStaysAsItWas) {
    QJsonObject good =
        QJsonDocument::fromJson(ReportTemplateJson::save(SampleReport::makeTemplate())).object();
    // Returns the good document with one top-level key replaced by the given value.
    auto with = [&](const char* key, const QJsonValue& v) {
        QJsonObject o = good;
        o.insert(QLatin1String(key), v);
        return QJsonDocument(o).toJson();
    };
    // QJsonArray and QJsonObject hand out copies, so each nested change is written back level by
    // level: object into array, array into document.
    QJsonObject badBand = good;
    QJsonArray bands = badBand.value(QStringLiteral("bands")).toArray();
    QJsonObject first = bands[0].toObject();
    first.insert(QStringLiteral("kind"), QStringLiteral("crossTab"));
    bands[0] = first;
    badBand.insert(QStringLiteral("bands"), bands);
    // The first object of the first band gets a rect whose third element is text instead of a
    // number.
    QJsonObject badRect = good;
    bands = badRect.value(QStringLiteral("bands")).toArray();
    first = bands[0].toObject();
    QJsonArray objects = first.value(QStringLiteral("objects")).toArray();
    QJsonObject obj = objects[0].toObject();
    obj.insert(QStringLiteral("rect"), QJsonArray{1, 2, QStringLiteral("x"), 4});
    objects[0] = obj;
    first.insert(QStringLiteral("objects"), objects);
    bands[0] = first;
    badRect.insert(QStringLiteral("bands"), bands);
    // Cut in half, this is valid JSON up to the cut and broken after it.
    const QByteArray whole = ReportTemplateJson::save(SampleReport::makeTemplate());

    // Each case names itself for the failure output, gives its bytes and gives a piece the error
    // message must contain.
    const struct {
        const char* what;
        QByteArray document;
        const char* message;
    } cases[] = {
        {"empty", QByteArray(), "boş"},
        {"not json", QByteArray("\x00\x01 FastReport binary", 21), "bozuk"},
        {"cut in the middle", whole.left(whole.size() / 2), "bozuk"},
        {"another document", QByteArray("{\"name\":\"x\"}"), "rapor tasarımı değil"},
        {"newer version", with("version", 99), "sürümde (99)"},
        {"version as text", with("version", QStringLiteral("1")), "sürümü okunamadı"},
        {"bands not a list", with("bands", QStringLiteral("yok")), "bozuk"},
        {"unknown band kind", QJsonDocument(badBand).toJson(), "bilinmeyen bant türü"},
        {"broken rect", QJsonDocument(badRect).toJson(), "konum"},
    };
    for (const auto& c : cases) {
        // A fresh template with its own name for each case, so a load that overwrote even the name
        // would change the bytes saved at the start.
        ReportTemplate current = SampleReport::makeTemplate();
        current.name = QStringLiteral("Yüklü tasarım");
        const QByteArray before = ReportTemplateJson::save(current);
        QString error;
        EXPECT_FALSE(ReportTemplateJson::load(c.document, &current, &error)) << c.what;
        EXPECT_TRUE(error.contains(u(c.message))) << c.what << ": " << error.toStdString();
        // The closing words may end the message or sit inside it, as when further detail follows.
        EXPECT_TRUE(error.endsWith(u("yüklenemedi.")) || error.contains(u("yüklenemedi.")))
            << c.what;
        // Comparing the saves shows the template untouched after the refused load.
        EXPECT_EQ(ReportTemplateJson::save(current), before) << c.what;
    }
}

} // namespace
