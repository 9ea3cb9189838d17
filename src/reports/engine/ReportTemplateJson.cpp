/*
 * Converts a ReportTemplate to and from a compact JSON document that carries a format tag and a
 * version. save writes the page, handlers, variables and bands, and writes each object with only
 * the fields of its kind. load first checks the document's outer frame, then builds a new template
 * through the read helpers. Those helpers throw Damaged at the first value of a wrong type, and
 * load catches it and turns it into an error message, so the caller's template is replaced only
 * when the whole document reads.
 */
#include "ReportTemplateJson.h"
#include "ReportText.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace {

// load rejects any document whose "format" value is not exactly this text.
const QString kFormat = QStringLiteral("pelmora-rapor");

using ReportText::tr;

// A damaged part of a document: reading stops with this message.
struct Damaged {
    QString message;
};

// An invalid colour is written as JSON null, which readColor reads back as an invalid colour, so
// "no colour" survives a save and load.
QJsonValue color(const QColor& c) {
    if (!c.isValid())
        return QJsonValue();
    // Opaque colours are written as #rrggbb, others as #aarrggbb, which keeps their alpha.
    return c.name(c.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
}

QColor readColor(const QJsonObject& o, const char* key, const QColor& fallback) {
    const QJsonValue v = o.value(QLatin1String(key));
    // A missing key gives the fallback, but an explicit null gives an invalid colour; for a key
    // whose fallback is a real colour, the two read differently.
    if (v.isUndefined())
        return fallback;
    if (v.isNull())
        return QColor();
    if (!v.isString())
        throw Damaged{tr("renk değeri geçersiz: ") + QLatin1String(key)};
    // Any text that QColor::fromString rejects makes the document damaged instead of silently
    // producing some colour.
    const QColor c = QColor::fromString(v.toString());
    if (!c.isValid())
        throw Damaged{tr("renk değeri geçersiz: ") + v.toString()};
    return c;
}

// Like the read helpers below it, a missing or null key gives the fallback, and any other JSON
// type throws Damaged with the key in the message.
double readNumber(const QJsonObject& o, const char* key, double fallback) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return fallback;
    if (!v.isDouble())
        throw Damaged{tr("sayı bekleniyordu: ") + QLatin1String(key)};
    return v.toDouble();
}

QString readString(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return {};
    if (!v.isString())
        throw Damaged{tr("metin bekleniyordu: ") + QLatin1String(key)};
    return v.toString();
}

bool readBool(const QJsonObject& o, const char* key, bool fallback) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return fallback;
    if (!v.isBool())
        throw Damaged{tr("doğru/yanlış bekleniyordu: ") + QLatin1String(key)};
    return v.toBool();
}

QJsonArray readArray(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return {};
    if (!v.isArray())
        throw Damaged{tr("liste bekleniyordu: ") + QLatin1String(key)};
    return v.toArray();
}

QJsonArray rectJson(const QRectF& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

QRectF readRect(const QJsonObject& o) {
    // A missing or empty rect gives a null QRectF; otherwise it must be exactly four numbers, in
    // the x, y, width, height order that rectJson writes.
    const QJsonArray a = readArray(o, "rect");
    if (a.isEmpty())
        return {};
    if (a.size() != 4)
        throw Damaged{tr("konum dört sayı olmalı")};
    for (const QJsonValue& v : a)
        if (!v.isDouble())
            throw Damaged{tr("konum dört sayı olmalı")};
    return QRectF(a[0].toDouble(), a[1].toDouble(), a[2].toDouble(), a[3].toDouble());
}

QJsonObject fontJson(const QFont& f) {
    QJsonObject o;
    o.insert(QStringLiteral("family"), f.family());
    // A font sized in pixels has no positive point size, so 10 points is written in its place.
    o.insert(QStringLiteral("size"), f.pointSizeF() > 0 ? f.pointSizeF() : 10.0);
    if (f.bold())
        o.insert(QStringLiteral("bold"), true);
    if (f.italic())
        o.insert(QStringLiteral("italic"), true);
    if (f.underline())
        o.insert(QStringLiteral("underline"), true);
    if (f.fixedPitch())
        o.insert(QStringLiteral("fixedPitch"), true);
    return o;
}

QFont readFont(const QJsonObject& parent) {
    // A missing font gives Arial 10; a present font must be an object, and a size outside (0, 500]
    // points is damage.
    QFont f(QStringLiteral("Arial"), 10);
    const QJsonValue v = parent.value(QLatin1String("font"));
    if (v.isUndefined())
        return f;
    if (!v.isObject())
        throw Damaged{tr("yazı tipi geçersiz")};
    const QJsonObject o = v.toObject();
    const QString family = readString(o, "family");
    if (!family.isEmpty())
        f.setFamily(family);
    const double size = readNumber(o, "size", 10);
    if (size <= 0 || size > 500)
        throw Damaged{tr("yazı boyu geçersiz")};
    f.setPointSizeF(size);
    f.setBold(readBool(o, "bold", false));
    f.setItalic(readBool(o, "italic", false));
    f.setUnderline(readBool(o, "underline", false));
    f.setFixedPitch(readBool(o, "fixedPitch", false));
    // The Monospace style hint lets font matching pick a fixed-pitch face for a fixed-pitch font.
    if (f.fixedPitch())
        f.setStyleHint(QFont::Monospace);
    return f;
}

QJsonValue imageJson(const QImage& image) {
    if (image.isNull())
        return QJsonValue();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Images are always stored as PNG inside base64 text, whatever format they were loaded from.
    image.save(&buffer, "PNG");
    return QString::fromLatin1(bytes.toBase64());
}

QImage readImage(const QJsonObject& o) {
    const QString text = readString(o, "image");
    if (text.isEmpty())
        return {};
    QImage image;
    // Any format that QImage can load from the decoded bytes is accepted, not only PNG.
    if (!image.loadFromData(QByteArray::fromBase64(text.toLatin1())))
        throw Damaged{tr("resim okunamadı")};
    return image;
}

QJsonObject objectJson(const ReportObject& o) {
    QJsonObject j;
    const ReportObject d; // defaults are left out
    j.insert(QStringLiteral("kind"), ReportObject::kindName(o.kind));
    j.insert(QStringLiteral("name"), o.name);
    j.insert(QStringLiteral("rect"), rectJson(o.rect));
    auto str = [&](const char* key, const QString& v) {
        if (!v.isEmpty())
            j.insert(QLatin1String(key), v);
    };
    str("beforePrint", o.beforePrint);
    // Only the fields of the object's kind are written; readObject reads every field anyway, so
    // the absent ones take ReportObject's defaults.
    switch (o.kind) {
    case ReportObjectKind::Text: {
        j.insert(QStringLiteral("text"), o.text);
        str("displayFormat", o.displayFormat);
        j.insert(QStringLiteral("font"), fontJson(o.font));
        j.insert(QStringLiteral("textColor"), color(o.textColor));
        // Alignment and pen styles are stored as the integers of their Qt enums.
        j.insert(QStringLiteral("alignment"), int(o.alignment));
        j.insert(QStringLiteral("wordWrap"), o.wordWrap);
        j.insert(QStringLiteral("rotation"), o.rotation);
        j.insert(QStringLiteral("stretch"), o.stretch);
        j.insert(QStringLiteral("hideZeros"), o.hideZeros);
        QJsonObject frame;
        frame.insert(QStringLiteral("left"), o.frame.left);
        frame.insert(QStringLiteral("top"), o.frame.top);
        frame.insert(QStringLiteral("right"), o.frame.right);
        frame.insert(QStringLiteral("bottom"), o.frame.bottom);
        frame.insert(QStringLiteral("width"), o.frame.width);
        frame.insert(QStringLiteral("color"), color(o.frame.color));
        frame.insert(QStringLiteral("style"), int(o.frame.style));
        j.insert(QStringLiteral("frame"), frame);
        j.insert(QStringLiteral("fill"), color(o.fill));
        break;
    }
    case ReportObjectKind::Picture:
        j.insert(QStringLiteral("image"), imageJson(o.image));
        str("blobExpression", o.blobExpression);
        j.insert(QStringLiteral("keepAspect"), o.keepAspect);
        j.insert(QStringLiteral("centerImage"), o.centerImage);
        break;
    case ReportObjectKind::Line:
    case ReportObjectKind::Rectangle:
        j.insert(QStringLiteral("lineColor"), color(o.lineColor));
        j.insert(QStringLiteral("lineWidth"), o.lineWidth);
        j.insert(QStringLiteral("lineStyle"), int(o.lineStyle));
        j.insert(QStringLiteral("fill"), color(o.fill));
        break;
    case ReportObjectKind::Bar:
        j.insert(QStringLiteral("valueExpression"), o.valueExpression);
        j.insert(QStringLiteral("barFullValue"), o.barFullValue);
        j.insert(QStringLiteral("gradient"), o.gradient);
        j.insert(QStringLiteral("barColor"), color(o.barColor));
        j.insert(QStringLiteral("barColor2"), color(o.barColor2));
        break;
    case ReportObjectKind::Chart:
        j.insert(QStringLiteral("categoryExpression"), o.categoryExpression);
        j.insert(QStringLiteral("seriesExpressions"),
                 QJsonArray::fromStringList(o.seriesExpressions));
        j.insert(QStringLiteral("seriesTitles"), QJsonArray::fromStringList(o.seriesTitles));
        j.insert(QStringLiteral("showLegend"), o.showLegend);
        str("xAxisTitle", o.xAxisTitle);
        str("yAxisTitle", o.yAxisTitle);
        str("chartDataBand", o.chartDataBand);
        j.insert(QStringLiteral("barColor"), color(o.barColor));
        break;
    }
    return j;
}

QStringList readStringList(const QJsonObject& o, const char* key) {
    QStringList out;
    for (const QJsonValue& v : readArray(o, key)) {
        if (!v.isString())
            throw Damaged{tr("metin listesi bekleniyordu: ") + QLatin1String(key)};
        out << v.toString();
    }
    return out;
}

ReportObject readObject(const QJsonValue& value) {
    if (!value.isObject())
        throw Damaged{tr("nesne bekleniyordu")};
    const QJsonObject j = value.toObject();
    ReportObject o;
    // An unknown or missing kind stops reading, because kindFromName knows only the names listed
    // with ReportObject.
    if (!ReportObject::kindFromName(readString(j, "kind"), &o.kind))
        throw Damaged{tr("bilinmeyen nesne türü: ") + readString(j, "kind")};
    o.name = readString(j, "name");
    o.rect = readRect(j);
    o.beforePrint = readString(j, "beforePrint");
    o.text = readString(j, "text");
    o.displayFormat = readString(j, "displayFormat");
    o.font = readFont(j);
    o.textColor = readColor(j, "textColor", o.textColor);
    // Alignment is read only when the key is present, so a missing key keeps the default of left
    // and vertically centred.
    if (j.contains(QLatin1String("alignment")))
        o.alignment = Qt::Alignment(int(readNumber(j, "alignment", 0)));
    o.wordWrap = readBool(j, "wordWrap", false);
    // Any rotation other than exactly 90 becomes 0; e.g. 180 or 270 read as 0.
    o.rotation = int(readNumber(j, "rotation", 0)) == 90 ? 90 : 0;
    o.stretch = readBool(j, "stretch", false);
    o.hideZeros = readBool(j, "hideZeros", false);
    // Frame keys are read only when a frame object exists; without one the object keeps the
    // default ReportFrame, which has no sides on.
    if (j.contains(QLatin1String("frame"))) {
        if (!j.value(QLatin1String("frame")).isObject())
            throw Damaged{tr("çerçeve geçersiz")};
        const QJsonObject f = j.value(QLatin1String("frame")).toObject();
        o.frame.left = readBool(f, "left", false);
        o.frame.top = readBool(f, "top", false);
        o.frame.right = readBool(f, "right", false);
        o.frame.bottom = readBool(f, "bottom", false);
        o.frame.width = readNumber(f, "width", 1.0);
        o.frame.color = readColor(f, "color", Qt::black);
        // Style is clamped to 0..5, Qt's NoPen through DashDotDotLine, so a number above 5 reads
        // as DashDotDotLine and a number below 0 reads as NoPen.
        o.frame.style = Qt::PenStyle(qBound(0, int(readNumber(f, "style", 1)), 5));
    }
    // When the key is missing, fill is an invalid colour, which means no fill.
    o.fill = readColor(j, "fill", QColor());
    o.image = readImage(j);
    o.blobExpression = readString(j, "blobExpression");
    o.keepAspect = readBool(j, "keepAspect", true);
    o.centerImage = readBool(j, "centerImage", true);
    o.lineColor = readColor(j, "lineColor", Qt::black);
    o.lineWidth = readNumber(j, "lineWidth", 1.0);
    o.lineStyle = Qt::PenStyle(qBound(0, int(readNumber(j, "lineStyle", 1)), 5));
    o.valueExpression = readString(j, "valueExpression");
    o.barFullValue = readNumber(j, "barFullValue", 100.0);
    o.gradient = readBool(j, "gradient", false);
    // Missing bar colours fall back to ReportObject's defaults, not to the chart colour that
    // makeChart sets.
    o.barColor = readColor(j, "barColor", o.barColor);
    o.barColor2 = readColor(j, "barColor2", o.barColor2);
    o.categoryExpression = readString(j, "categoryExpression");
    o.seriesExpressions = readStringList(j, "seriesExpressions");
    o.seriesTitles = readStringList(j, "seriesTitles");
    o.showLegend = readBool(j, "showLegend", false);
    o.xAxisTitle = readString(j, "xAxisTitle");
    o.yAxisTitle = readString(j, "yAxisTitle");
    o.chartDataBand = readString(j, "chartDataBand");
    return o;
}

// Optional strings and flags are written only when they differ from the defaults readBand uses, so
// a band without them reads back the same.
QJsonObject bandJson(const ReportBand& b) {
    QJsonObject j;
    j.insert(QStringLiteral("kind"), ReportBand::kindName(b.kind));
    j.insert(QStringLiteral("name"), b.name);
    j.insert(QStringLiteral("height"), b.height);
    auto str = [&](const char* key, const QString& v) {
        if (!v.isEmpty())
            j.insert(QLatin1String(key), v);
    };
    str("beforePrint", b.beforePrint);
    str("child", b.child);
    str("dataSet", b.dataSet);
    str("condition", b.condition);
    str("group", b.group);
    if (b.startNewPage)
        j.insert(QStringLiteral("startNewPage"), true);
    if (b.reprintOnNewPage)
        j.insert(QStringLiteral("reprintOnNewPage"), true);
    if (b.stretch)
        j.insert(QStringLiteral("stretch"), true);
    if (!b.visible)
        j.insert(QStringLiteral("visible"), false);
    QJsonArray objects;
    for (const ReportObject& o : b.objects)
        objects.append(objectJson(o));
    j.insert(QStringLiteral("objects"), objects);
    return j;
}

ReportBand readBand(const QJsonValue& value) {
    if (!value.isObject())
        throw Damaged{tr("bant bekleniyordu")};
    const QJsonObject j = value.toObject();
    ReportBand b;
    if (!ReportBand::kindFromName(readString(j, "kind"), &b.kind))
        throw Damaged{tr("bilinmeyen bant türü: ") + readString(j, "kind")};
    b.name = readString(j, "name");
    // A missing height reads as 50; a negative height is damage, while zero is allowed.
    b.height = readNumber(j, "height", 50.0);
    if (b.height < 0)
        throw Damaged{tr("bant yüksekliği geçersiz")};
    b.beforePrint = readString(j, "beforePrint");
    b.child = readString(j, "child");
    b.dataSet = readString(j, "dataSet");
    b.condition = readString(j, "condition");
    b.group = readString(j, "group");
    b.startNewPage = readBool(j, "startNewPage", false);
    b.reprintOnNewPage = readBool(j, "reprintOnNewPage", false);
    b.stretch = readBool(j, "stretch", false);
    b.visible = readBool(j, "visible", true);
    // Objects are read in the order they were written from b.objects, so their order, and with it
    // the painting order, is kept.
    for (const QJsonValue& o : readArray(j, "objects"))
        b.objects << readObject(o);
    return b;
}

} // namespace

QByteArray ReportTemplateJson::save(const ReportTemplate& report) {
    QJsonObject root;
    root.insert(QStringLiteral("format"), kFormat);
    root.insert(QStringLiteral("version"), Version);
    root.insert(QStringLiteral("name"), report.name);
    QJsonObject page;
    page.insert(QStringLiteral("width"), report.pageWidth);
    page.insert(QStringLiteral("height"), report.pageHeight);
    page.insert(QStringLiteral("orientation"), report.orientation == QPageLayout::Landscape
                                                   ? QStringLiteral("landscape")
                                                   : QStringLiteral("portrait"));
    // Margins are saved as left, top, right, bottom, and load reads them back in that order.
    page.insert(QStringLiteral("margins"), QJsonArray{report.marginLeft, report.marginTop,
                                                      report.marginRight, report.marginBottom});
    root.insert(QStringLiteral("page"), page);
    if (!report.beforePrint.isEmpty())
        root.insert(QStringLiteral("beforePrint"), report.beforePrint);
    if (!report.onStartPage.isEmpty())
        root.insert(QStringLiteral("onStartPage"), report.onStartPage);
    QJsonObject variables;
    for (auto it = report.variables.cbegin(); it != report.variables.cend(); ++it)
        variables.insert(it.key(), QJsonValue::fromVariant(it.value()));
    root.insert(QStringLiteral("variables"), variables);
    QJsonArray bands;
    for (const ReportBand& b : report.bands)
        bands.append(bandJson(b));
    root.insert(QStringLiteral("bands"), bands);
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

bool ReportTemplateJson::load(const QByteArray& document, ReportTemplate* report, QString* error) {
    // The message is stored only when the caller passed an error pointer; the lambda always
    // returns false, so each check can return its result directly.
    auto failWith = [&](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    // Checks run from the outside in: empty input, invalid JSON or a root that is not an object, a
    // wrong format tag, then the version, each with its own message.
    if (document.trimmed().isEmpty())
        return failWith(tr("Rapor tasarımı boş; yüklenemedi."));
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(document, &parseError);
    if (doc.isNull() || !doc.isObject())
        return failWith(tr("Rapor tasarımı bozuk; yüklenemedi."));
    const QJsonObject root = doc.object();
    if (root.value(QLatin1String("format")).toString() != kFormat)
        return failWith(tr("Bu kayıt bir rapor tasarımı değil; yüklenemedi."));
    const QJsonValue version = root.value(QLatin1String("version"));
    // The version must be a JSON number with no fraction; e.g. 1.5, or the text "1", is rejected
    // before the range check.
    if (!version.isDouble() || version.toDouble() != std::floor(version.toDouble()))
        return failWith(tr("Rapor tasarımının sürümü okunamadı; yüklenemedi."));
    // Versions from 1 up to this program's Version load; a newer design asks the user to update
    // the program.
    if (version.toInt() < 1 || version.toInt() > Version)
        return failWith(tr("Rapor tasarımı bu programın tanımadığı bir sürümde (%1); yüklenemedi. "
                           "Programı güncelleyiniz.")
                            .arg(version.toInt()));
    try {
        // The template is built in a local copy and assigned only after every part has been read,
        // so on any failure *report keeps its old contents.
        ReportTemplate t;
        t.name = readString(root, "name");
        const QJsonValue pageValue = root.value(QLatin1String("page"));
        // A missing page keeps ReportTemplate's A4 portrait defaults and margins.
        if (!pageValue.isUndefined()) {
            if (!pageValue.isObject())
                throw Damaged{tr("sayfa bilgisi geçersiz")};
            const QJsonObject page = pageValue.toObject();
            t.pageWidth = readNumber(page, "width", 2100.0);
            t.pageHeight = readNumber(page, "height", 2970.0);
            // Each side must lie between 100 and 20000 units of 0.1 mm, that is from 1 cm to 2 m.
            if (t.pageWidth < 100 || t.pageHeight < 100 || t.pageWidth > 20000 ||
                t.pageHeight > 20000)
                throw Damaged{tr("sayfa boyu geçersiz")};
            // Any orientation text other than "landscape", including none, gives portrait.
            t.orientation = readString(page, "orientation") == QLatin1String("landscape")
                                ? QPageLayout::Landscape
                                : QPageLayout::Portrait;
            // Margins are optional, but when present they must be exactly four entries.
            const QJsonArray margins = readArray(page, "margins");
            if (!margins.isEmpty()) {
                if (margins.size() != 4)
                    throw Damaged{tr("kenar boşlukları dört sayı olmalı")};
                t.marginLeft = margins[0].toDouble();
                t.marginTop = margins[1].toDouble();
                t.marginRight = margins[2].toDouble();
                t.marginBottom = margins[3].toDouble();
            }
        }
        t.beforePrint = readString(root, "beforePrint");
        t.onStartPage = readString(root, "onStartPage");
        const QJsonValue vars = root.value(QLatin1String("variables"));
        // Variables may be an object, missing or null; any other type is damage.
        if (vars.isObject()) {
            const QJsonObject v = vars.toObject();
            for (auto it = v.begin(); it != v.end(); ++it)
                t.variables.insert(it.key(), it.value().toVariant());
        } else if (!vars.isUndefined() && !vars.isNull()) {
            throw Damaged{tr("değişkenler geçersiz")};
        }
        for (const QJsonValue& b : readArray(root, "bands"))
            t.bands << readBand(b);
        *report = t;
        return true;
    } catch (const Damaged& d) {
        // The helper's short message is wrapped into the full load error.
        return failWith(tr("Rapor tasarımı bozuk (") + d.message + tr("); yüklenemedi."));
    }
}
