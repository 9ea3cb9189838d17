/*
 * Lays out a report template into prepared pages. run() walks the master data set row by row,
 * placing group headers, master rows, child bands, group footers and the summary, and breaks the
 * page when the next band would cross the area kept for the page footer. renderBand turns a band's
 * objects into primitives in band-local coordinates; placeRendered then shifts them to the page
 * position m_y and appends them to the last page. Expressions evaluated while rendering call back
 * into the run for fields, variables and aggregates. Accumulators and chart rows are filled after
 * each master row and cleared when their containing band prints. A progress callback can cancel
 * the run, but the last page is still closed.
 */
#include "ReportLayoutRun.h"

#include "ReportDataRegistry.h"
#include "ReportExpression.h"
#include "ReportHandlerRegistry.h"
#include "ReportText.h"
#include "ReportValueFormatter.h"

#include <QDateTime>

namespace {

// Cap on m_out.errors; the checks below drop any further message once the list holds this many.
constexpr int MaxErrors = 200;

using ReportText::tr;

// The handlers' view of the run.
class PrintContext : public ReportPrintContext {
public:
    // The band and object are held by reference and pointer, so the context must not outlive the
    // call it is made for; callers keep it on the stack for one handler call. A null visible makes
    // setVisible do nothing.
    PrintContext(ReportLayoutRun& run, const ReportBand& band, ReportObject* object, bool* visible)
        : m_run(run), m_band(band), m_object(object), m_visible(visible) {}

    QString objectName() const override { return m_object ? m_object->name : m_band.name; }
    const ReportBand& band() const override { return m_band; }
    ReportObject* object() override { return m_object; }
    void setVisible(bool visible) override {
        if (m_visible)
            *m_visible = visible;
    }
    QVariant variable(const QString& name) const override { return m_run.variable(name); }
    void setVariable(const QString& name, const QVariant& value) override {
        m_run.setVariable(name, value);
    }
    // The error text is discarded and v stays an invalid QVariant on failure, so a handler gets
    // the same result for an unknown data set or field as for an empty value.
    QVariant field(const QString& dataSet, const QString& field) const override {
        QVariant v;
        QString error;
        m_run.fieldValue(dataSet, field, &v, &error);
        return v;
    }
    ReportDataRegistry& data() override { return m_run.data(); }
    int line() const override { return m_run.line(); }
    int lineThrough() const override { return m_run.lineThrough(); }
    int page() const override { return m_run.page(); }
    // Reports the running count of master rows over the whole run, the same figure as
    // lineThrough().
    int rowsPrinted() const override { return m_run.lineThrough(); }

private:
    ReportLayoutRun& m_run;
    const ReportBand& m_band;
    ReportObject* m_object;
    bool* m_visible;
};

// A default-constructed band shared by handler calls that have no band of their own, such as the
// start-of-page handler.
const ReportBand& emptyBand() {
    static const ReportBand band;
    return band;
}

// Returns the first index where the lists differ, or a.size() when every entry of a matches.
// Example: [2023, A] against [2023, B] gives 1; two equal lists of two keys give 2.
int firstDifference(const QStringList& a, const QStringList& b) {
    for (int i = 0; i < a.size(); ++i)
        if (i >= b.size() || a[i] != b[i])
            return i;
    return int(a.size());
}

} // namespace

// Template variables go through setVariable, so their lookup keys are lowercased like any variable
// set later by a handler.
ReportLayoutRun::ReportLayoutRun(const ReportTemplate& report, ReportDataRegistry& data,
                                 const ReportPrepareOptions& options, int totalPages, int passes,
                                 int pass)
    : m_report(report), m_data(data), m_options(options), m_totalPages(totalPages),
      m_passes(passes), m_pass(pass) {
    for (auto it = report.variables.cbegin(); it != report.variables.cend(); ++it)
        setVariable(it.key(), it.value());
}

// ---------------------------------------------------------------------------------------
// Expression context

bool ReportLayoutRun::fieldValue(const QString& dataSet, const QString& field, QVariant* value,
                                 QString* error) const {
    // On failure only error is written and value is left as it was; on success error is untouched.
    ReportDataSource* source = m_data.find(dataSet);
    if (!source) {
        *error = tr("Bilinmeyen veri kümesi: ") + dataSet;
        return false;
    }
    if (!source->hasField(field)) {
        *error =
            tr("Bilinmeyen alan: ") + dataSet + QStringLiteral(".\"") + field + QLatin1Char('"');
        return false;
    }
    *value = source->value(field);
    return true;
}

bool ReportLayoutRun::parsedFieldValue(const QString& dataSet, const QString& field,
                                       QVariant* value, QString* error) const {
    // The cache is keyed by the address of the field name string, not its text, so it only hits
    // when the very same QString object is passed again, and it then reads the current row by
    // column index without a name lookup.
    const auto site = m_fieldSites.constFind(&field);
    if (site != m_fieldSites.cend()) {
        *value = site->source->columnValue(site->column);
        return true;
    }
    if (!fieldValue(dataSet, field, value, error))
        return false;
    ReportDataSource* source = m_data.find(dataSet);
    // A field with no column index is not cached, so every later call for it goes through
    // fieldValue by name again.
    const int column = source->column(field);
    if (column >= 0)
        m_fieldSites.insert(&field, FieldSite{source, column});
    return true;
}

bool ReportLayoutRun::variableValue(const QString& name, QVariant* value) const {
    // Names match without regard to case, and the built-in names below are checked first, so a
    // template variable called "page" or "now" can never be read back.
    const QString key = name.toLower();
    if (key == QLatin1String("line")) {
        *value = m_line;
    } else if (key == QLatin1String("line#")) {
        *value = m_lineThrough;
    } else if (key == QLatin1String("page#") || key == QLatin1String("page")) {
        *value = m_pageNo;
    } else if (key == QLatin1String("totalpages#") || key == QLatin1String("totalpages")) {
        *value = m_totalPages > 0 ? m_totalPages : m_pageNo;
    } else if (key == QLatin1String("now")) {
        *value = m_options.now.isValid() ? m_options.now : QDateTime::currentDateTime();
    } else {
        const auto it = m_variables.constFind(key);
        if (it == m_variables.cend())
            return false;
        *value = *it;
    }
    return true;
}

bool ReportLayoutRun::aggregateValue(const ReportAggregateCall* call, QVariant* value) const {
    // Only calls registered by collectAggregates have an accumulator; for any other call this
    // returns false and leaves value unchanged.
    const auto it = m_accumulatorIndex.constFind(call);
    if (it == m_accumulatorIndex.cend())
        return false;
    const Accumulator& a = m_accumulators[size_t(*it)];
    // Sum, Min and Max come back as qint64 while every counted value was Int or LongLong,
    // otherwise as double.
    auto number = [&](double v) -> QVariant {
        if (a.allIntegral)
            return qint64(v);
        return v;
    };
    switch (call->function) {
    case ReportAggregateCall::Function::Count:
        *value = a.count;
        break;
    case ReportAggregateCall::Function::Sum:
        *value = number(a.sum);
        break;
    case ReportAggregateCall::Function::Avg:
        *value = a.count > 0 ? a.sum / a.count : 0.0;
        break;
    case ReportAggregateCall::Function::Min:
        *value = a.count > 0 ? number(a.min) : QVariant(0);
        break;
    case ReportAggregateCall::Function::Max:
        *value = a.count > 0 ? number(a.max) : QVariant(0);
        break;
    }
    return true;
}

QVariant ReportLayoutRun::variable(const QString& name) const {
    QVariant v;
    variableValue(name, &v);
    return v;
}

void ReportLayoutRun::setVariable(const QString& name, const QVariant& value) {
    // The value is stored under the lowercased key, and the spelling as given is kept beside it
    // under the same key.
    m_variables.insert(name.toLower(), value);
    m_variableNames.insert(name.toLower(), name);
}

// ---------------------------------------------------------------------------------------
// Set-up

const ReportMemoText& ReportLayoutRun::memo(const QString& text) {
    // Each distinct text is parsed once. The aggregate call pointers registered by
    // collectAggregates come from these parsed memos, so the cache must keep its entries for as
    // long as the accumulators refer to them.
    auto it = m_memos.find(text);
    if (it == m_memos.end())
        it = m_memos.insert(text, ReportMemoText::parse(text));
    return *it;
}

void ReportLayoutRun::collectAggregates() {
    for (int b = 0; b < m_report.bands.size(); ++b) {
        const ReportBand& band = m_report.bands[b];
        for (int o = 0; o < band.objects.size(); ++o) {
            const ReportObject& obj = band.objects[o];
            if (obj.kind == ReportObjectKind::Text) {
                // Objects with the same text share one parsed memo, so its calls are registered
                // only once and their container is the first band, in band order, that holds that
                // text.
                for (const ReportAggregateCall* call : memo(obj.text).aggregateCalls()) {
                    if (m_accumulatorIndex.contains(call))
                        continue;
                    Accumulator a;
                    a.call = call;
                    a.container = b;
                    m_accumulatorIndex.insert(call, int(m_accumulators.size()));
                    m_accumulators.push_back(a);
                }
            } else if (obj.kind == ReportObjectKind::Chart) {
                // Each chart gets a collector holding its band and object position plus parsed
                // category and series expressions; accumulateRow adds one row of values to it per
                // master row.
                ChartCollector c;
                c.band = b;
                c.object = o;
                c.category = ReportExpression::parse(obj.categoryExpression);
                for (const QString& s : obj.seriesExpressions)
                    c.series << ReportExpression::parse(s);
                m_charts.push_back(c);
            }
        }
    }
}

void ReportLayoutRun::setupGroups() {
    QList<int> headers, footers;
    for (int b = 0; b < m_report.bands.size(); ++b) {
        const ReportBand& band = m_report.bands[b];
        switch (band.kind) {
        case ReportBandKind::ReportTitle:
            // For each of these single bands only the first of its kind in band order is used;
            // later ones are ignored.
            if (m_title < 0)
                m_title = b;
            break;
        case ReportBandKind::PageHeader:
            if (m_pageHeader < 0)
                m_pageHeader = b;
            break;
        case ReportBandKind::PageFooter:
            if (m_pageFooter < 0)
                m_pageFooter = b;
            break;
        case ReportBandKind::ReportSummary:
            if (m_summary < 0)
                m_summary = b;
            break;
        case ReportBandKind::MasterData:
            if (m_master < 0)
                m_master = b;
            break;
        case ReportBandKind::GroupHeader:
            headers << b;
            break;
        case ReportBandKind::GroupFooter:
            footers << b;
            break;
        case ReportBandKind::Child:
            break;
        }
    }
    for (int h : headers) {
        Group g;
        g.header = h;
        g.condition = ReportExpression::parse(m_report.bands[h].condition);
        // A group with an invalid condition is still created, so the group count and footer
        // matching are not changed by the error.
        if (!g.condition.isValid() && m_out.errors.size() < MaxErrors)
            m_out.errors << m_report.bands[h].name + QStringLiteral(": ") + g.condition.error();
        m_groups.push_back(g);
    }
    // Footers named after their header first, the rest from the innermost group outwards.
    QList<int> unnamed;
    for (int f : footers) {
        const QString& groupName = m_report.bands[f].group;
        bool matched = false;
        if (!groupName.isEmpty()) {
            for (Group& g : m_groups) {
                if (m_report.bands[g.header].name == groupName && g.footer < 0) {
                    g.footer = f;
                    matched = true;
                    break;
                }
            }
        }
        if (!matched)
            unnamed << f;
    }
    // Example: headers A, B, C in order, a footer named A and two unnamed footers. The named one
    // goes to A; the unnamed ones go to C and then B. Unnamed footers left over once every group
    // has a footer are dropped.
    int next = int(m_groups.size()) - 1;
    for (int f : unnamed) {
        while (next >= 0 && m_groups[size_t(next)].footer >= 0)
            --next;
        if (next < 0)
            break;
        m_groups[size_t(next)].footer = f;
        --next;
    }
}

QStringList ReportLayoutRun::groupKeys() {
    QStringList keys;
    keys.reserve(qsizetype(m_groups.size()));
    for (const Group& g : m_groups) {
        // A condition that fails to evaluate yields an empty key, so rows where it fails fall into
        // one group.
        const ReportValue v = g.condition.evaluate(*this, m_options.locale);
        keys << (v.ok() ? ReportExpression::toText(v.value, m_options.locale) : QString());
    }
    return keys;
}

// ---------------------------------------------------------------------------------------
// Bands and objects

void ReportLayoutRun::callHandlers(const ReportBand& band, ReportObject* object, bool* visible) {
    if (!m_options.handlers)
        return;
    PrintContext context(*this, band, object, visible);
    // An empty handler name is skipped; an unknown one produces a single error message, however
    // many times it is met.
    auto call = [&](const QString& name) {
        if (name.isEmpty())
            return;
        if (!m_options.handlers->call(name, context)) {
            const QString message = tr("Bilinmeyen olay işleyicisi: ") + name;
            if (!m_out.errors.contains(message) && m_out.errors.size() < MaxErrors)
                m_out.errors << message;
        }
    };
    // The report-wide handler runs first, then the object's handler when an object is given,
    // otherwise the band's.
    call(m_report.beforePrint);
    call(object ? object->beforePrint : band.beforePrint);
}

ReportLayoutRun::RenderedBand ReportLayoutRun::renderBand(int bandIndex) {
    const ReportBand& band = m_report.bands[bandIndex];
    RenderedBand out;
    out.height = band.height;
    out.visible = band.visible;
    if (!out.visible)
        return out;
    const bool handlers = m_options.handlers != nullptr;
    // The handler path runs only when a handler name is set, so bands without one skip building a
    // PrintContext.
    if (handlers && (!m_report.beforePrint.isEmpty() || !band.beforePrint.isEmpty())) {
        callHandlers(band, nullptr, &out.visible);
        if (!out.visible)
            return out;
    }
    for (int i = 0; i < band.objects.size(); ++i) {
        const ReportObject& design = band.objects[i];
        const size_t before = size_t(out.primitives.size());
        if (handlers && (!m_report.beforePrint.isEmpty() || !design.beforePrint.isEmpty())) {
            // Handlers get a copy, so any change they make affects this rendering only and never
            // the template.
            ReportObject copy = design;
            bool visible = true;
            callHandlers(band, &copy, &visible);
            // A hidden object also skips its chart drawing and its share of band stretching below.
            if (!visible)
                continue;
            renderObject(band, copy, &out);
        } else {
            renderObject(band, design, &out);
        }
        if (design.kind == ReportObjectKind::Chart) {
            for (const ChartCollector& c : m_charts) {
                // Charts are drawn from the rows gathered since the band was last reset, after the
                // object's own primitives.
                if (c.band == bandIndex && c.object == i) {
                    const QList<ReportPrimitive> prims =
                        ReportChartRenderer::render(design, design.rect, c.rows, m_options.locale);
                    for (ReportPrimitive p : prims) {
                        p.objectName = design.name;
                        out.primitives << p;
                    }
                }
            }
        }
        // A stretching band grows to the lowest bottom of the primitives added for this object,
        // measured in band-local coordinates.
        if (band.stretch) {
            for (size_t k = before; k < size_t(out.primitives.size()); ++k)
                out.height = qMax(out.height, out.primitives[qsizetype(k)].rect.bottom());
        }
    }
    return out;
}

QImage ReportLayoutRun::picture(const QByteArray& bytes) {
    // Pictures are matched by comparing the full byte contents; data that fails to decode is not
    // kept, so it is decoded again each time it is met.
    for (const DecodedPicture& p : m_pictures)
        if (p.bytes == bytes)
            return p.image;
    QImage image;
    if (!image.loadFromData(bytes))
        return QImage();
    // A handful is enough for the pictures that repeat on a page; each student's photo is new
    // anyway and would only fill the list.
    constexpr size_t kKeptPictures = 4;
    // When the list is full the oldest entry is evicted, so at most kKeptPictures decoded images
    // are held.
    if (m_pictures.size() >= kKeptPictures)
        m_pictures.erase(m_pictures.begin());
    m_pictures.push_back({bytes, image});
    return image;
}

void ReportLayoutRun::renderObject(const ReportBand& band, const ReportObject& o,
                                   RenderedBand* out) {
    Q_UNUSED(band);
    const QLocale& locale = m_options.locale;
    // Errors are prefixed with the object name and not repeated, so a failing object prints one
    // message, however many rows it fails on.
    auto note = [&](const QString& error) {
        const QString message = o.name + QStringLiteral(": ") + error;
        if (m_out.errors.size() < MaxErrors && !m_out.errors.contains(message))
            m_out.errors << message;
    };
    // Besides recording the error, this draws the error marker in red in the object's rectangle,
    // so the failure shows on the page.
    auto errorText = [&](const QString& error) {
        note(error);
        ReportPrimitive p;
        p.kind = ReportPrimitive::Kind::Text;
        p.objectName = o.name;
        p.rect = o.rect;
        p.text = ReportMemoText::errorMarker();
        p.font = o.font;
        p.textColor = Qt::red;
        p.error = true;
        p.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        p.lines =
            m_layout.layout(p.text, p.font, o.rect.size(), Qt::AlignLeft | Qt::AlignVCenter, false);
        out->primitives << p;
    };
    // Parsed expressions are cached by their text for the whole run, so each bar or picture
    // expression is parsed once.
    auto expression = [&](const QString& text) -> const ReportExpression& {
        auto it = m_expressions.find(text);
        if (it == m_expressions.end())
            it = m_expressions.insert(text, ReportExpression::parse(text));
        return *it;
    };

    switch (o.kind) {
    case ReportObjectKind::Text: {
        const ReportMemoText::Result r =
            memo(o.text).evaluate(*this, o.displayFormat, o.hideZeros, locale);
        if (r.hasError)
            note(r.error);
        ReportPrimitive p;
        p.kind = ReportPrimitive::Kind::Text;
        p.objectName = o.name;
        p.rect = o.rect;
        p.text = r.text;
        p.font = o.font;
        p.textColor = r.hasError ? QColor(Qt::red) : o.textColor;
        p.alignment = int(o.alignment);
        // Only 0 and 90 degrees are kept; any other rotation is drawn unrotated.
        p.rotation = o.rotation == 90 ? 90 : 0;
        p.error = r.hasError;
        p.value = r.soleValue;
        // The rounding is applied only when shownDecimals returns a non-negative count; otherwise
        // the number is passed on unrounded.
        if (ReportExpression::isNumber(p.value)) {
            // The exports carry the number as printed: rounded the same way, with the same
            // places.
            p.decimals = ReportValueFormatter::shownDecimals(o.displayFormat, &p.grouping);
            if (p.decimals >= 0)
                p.value = ReportValueFormatter::roundHalfAway(ReportExpression::toNumber(p.value),
                                                              p.decimals);
        }
        // Only unrotated text can stretch, and only downward: the rectangle grows to the height
        // the text needs, never shrinks.
        if (o.stretch && p.rotation == 0) {
            const double need = m_layout.neededHeight(r.text, o.font, o.rect.width(), o.wordWrap);
            if (need > p.rect.height())
                p.rect.setHeight(need);
        }
        // Rotated text is laid out in a box with width and height swapped: a 20 wide by 100 high
        // rectangle gives a 100 by 20 line box.
        const QSizeF box =
            p.rotation == 90 ? QSizeF(p.rect.height(), p.rect.width()) : p.rect.size();
        p.lines = m_layout.layoutWhole(r.text, &p.font, box, o.alignment, o.wordWrap);
        p.frameLeft = o.frame.left;
        p.frameTop = o.frame.top;
        p.frameRight = o.frame.right;
        p.frameBottom = o.frame.bottom;
        p.lineColor = o.frame.color;
        p.lineWidth = o.frame.width;
        p.lineStyle = o.frame.style;
        p.fill = o.fill;
        out->primitives << p;
        break;
    }
    case ReportObjectKind::Picture: {
        QImage image = o.image;
        // With a blob expression set the design image is ignored. An evaluation error or data that
        // fails to decode shows the error marker; empty data just prints nothing.
        if (!o.blobExpression.trimmed().isEmpty()) {
            const ReportExpression& e = expression(o.blobExpression);
            const ReportValue v = e.evaluate(*this, locale);
            if (!v.ok()) {
                errorText(v.error);
                break;
            }
            const QByteArray bytes = v.value.toByteArray();
            image = QImage();
            if (!bytes.isEmpty()) {
                image = picture(bytes);
                if (image.isNull()) {
                    errorText(tr("Resim okunamadı"));
                    break;
                }
            }
        }
        if (image.isNull())
            break;
        QRectF r = o.rect;
        // The image is scaled by the smaller ratio so it fits entirely: a 400 by 100 image in a
        // 200 by 100 rectangle scales by 0.5 to 200 by 50, and centering moves its top down by 25.
        if (o.keepAspect && image.width() > 0 && image.height() > 0) {
            const double scale = qMin(r.width() / image.width(), r.height() / image.height());
            const QSizeF s(image.width() * scale, image.height() * scale);
            const QPointF topLeft = o.centerImage ? QPointF(r.left() + (r.width() - s.width()) / 2,
                                                            r.top() + (r.height() - s.height()) / 2)
                                                  : r.topLeft();
            r = QRectF(topLeft, s);
        }
        ReportPrimitive p;
        p.kind = ReportPrimitive::Kind::Image;
        p.objectName = o.name;
        p.rect = r;
        p.image = image;
        out->primitives << p;
        break;
    }
    case ReportObjectKind::Line: {
        ReportPrimitive p;
        p.kind = ReportPrimitive::Kind::Line;
        p.objectName = o.name;
        p.rect = o.rect;
        p.lineColor = o.lineColor;
        p.lineWidth = o.lineWidth;
        p.lineStyle = o.lineStyle;
        out->primitives << p;
        break;
    }
    case ReportObjectKind::Rectangle: {
        ReportPrimitive p;
        p.kind = ReportPrimitive::Kind::Rect;
        p.objectName = o.name;
        p.rect = o.rect;
        p.lineColor = o.lineColor;
        p.lineWidth = o.lineWidth;
        p.lineStyle = o.lineStyle;
        p.fill = o.fill;
        out->primitives << p;
        break;
    }
    case ReportObjectKind::Bar: {
        const ReportValue v = expression(o.valueExpression).evaluate(*this, locale);
        if (!v.ok()) {
            errorText(v.error);
            break;
        }
        bool ok = false;
        const double value = ReportExpression::toNumber(v.value, &ok);
        // A value that is not a number, zero or negative, or a full value of zero or below, draws
        // no bar and records no error.
        if (!ok || value <= 0 || o.barFullValue <= 0)
            break;
        // Length is the value's share of the full value, capped at the whole width: value 30, full
        // 120, width 200 gives 50; value 300 gives 200.
        const double length = qMin(1.0, value / o.barFullValue) * o.rect.width();
        ReportPrimitive p;
        p.kind = ReportPrimitive::Kind::Bar;
        p.objectName = o.name;
        p.rect = QRectF(o.rect.left(), o.rect.top(), length, o.rect.height());
        p.fill = o.barColor;
        if (o.gradient)
            p.fill2 = o.barColor2;
        p.lineColor = o.lineColor;
        p.lineWidth = 0;
        p.value = value;
        out->primitives << p;
        break;
    }
    case ReportObjectKind::Chart:
        break; // drawn by renderBand from the rows collected for it
    }
}

// ---------------------------------------------------------------------------------------
// Pages

double ReportLayoutRun::designHeight(int bandIndex) const {
    // Gives the band's height as designed, not as rendered: zero for no band or a hidden band,
    // plus the height of every Child band carrying the name in child.
    if (bandIndex < 0)
        return 0;
    const ReportBand& b = m_report.bands[bandIndex];
    if (!b.visible)
        return 0;
    double h = b.height;
    if (!b.child.isEmpty()) {
        for (int i = 0; i < m_report.bands.size(); ++i)
            if (m_report.bands[i].name == b.child && i != bandIndex &&
                m_report.bands[i].kind == ReportBandKind::Child)
                h += m_report.bands[i].height;
    }
    return h;
}

double ReportLayoutRun::bottomLimit() const {
    // The body of a page may reach this far; the rest, down to the printable bottom, is kept for
    // the page footer.
    return m_report.printableRect().bottom() - designHeight(m_pageFooter);
}

void ReportLayoutRun::placeRendered(int bandIndex, RenderedBand&& rendered, int row) {
    const ReportBand& band = m_report.bands[bandIndex];
    const QRectF area = m_report.printableRect();
    PreparedPage& page = m_out.pages.back();
    PreparedBand pb;
    pb.kind = band.kind;
    pb.name = band.name;
    // The band spans the full printable width at the current position, and its height is the
    // rendered one, so stretching pushes later bands down.
    pb.rect = QRectF(area.left(), m_y, area.width(), rendered.height);
    pb.row = row;
    const int index = int(page.bands.size());
    page.bands << pb;
    for (ReportPrimitive& p : rendered.primitives) {
        // Primitives arrive in band-local coordinates; shifting them by the printable area's left
        // edge and m_y places them on the page.
        p.rect.translate(area.left(), m_y);
        p.band = index;
        page.primitives.append(std::move(p));
    }
    m_y += rendered.height;
}

void ReportLayoutRun::placeBand(int bandIndex, int row) {
    if (bandIndex < 0 || m_cancelled)
        return;
    RenderedBand rendered = renderBand(bandIndex);
    const ReportBand& band = m_report.bands[bandIndex];
    if (rendered.visible) {
        // A page break happens only when the page already carries body bands, so a band taller
        // than the whole page is placed once instead of breaking again and again. The 0.01 margin
        // absorbs floating-point rounding.
        if (m_y + rendered.height > bottomLimit() + 0.01 && pageHasBody()) {
            endPage();
            startPage();
        }
        placeRendered(bandIndex, std::move(rendered), row);
        m_bodyOnPage = true;
    }
    // Aggregates contained in this band start again after it prints, hidden or not; master bands
    // are excluded so their running figures go on across rows.
    if (band.kind != ReportBandKind::MasterData)
        resetAfter(bandIndex);
    // Only the first Child band with the matching name is placed, with the same row number as its
    // parent.
    if (rendered.visible && !band.child.isEmpty()) {
        for (int i = 0; i < m_report.bands.size(); ++i) {
            if (i != bandIndex && m_report.bands[i].name == band.child &&
                m_report.bands[i].kind == ReportBandKind::Child) {
                placeBand(i, row);
                break;
            }
        }
    }
}

void ReportLayoutRun::startPage() {
    PreparedPage page;
    page.size = m_report.pageSize();
    page.margins = QMarginsF(m_report.marginLeft, m_report.marginTop, m_report.marginRight,
                             m_report.marginBottom);
    m_out.pages.push_back(page);
    // The page number goes up before any handler or band renders, so they see the new page's
    // number.
    ++m_pageNo;
    m_y = m_report.printableRect().top();
    m_bodyOnPage = false;
    if (m_options.handlers && !m_report.onStartPage.isEmpty()) {
        bool visible = true;
        PrintContext context(*this, emptyBand(), nullptr, &visible);
        m_options.handlers->call(m_report.onStartPage, context);
    }
    // The report title opens the first page, above the page header.
    if (m_pageNo == 1 && m_title >= 0) {
        RenderedBand title = renderBand(m_title);
        if (title.visible)
            placeRendered(m_title, std::move(title), -1);
        // Accumulators in the title reset whether or not the title was visible.
        resetAfter(m_title);
    }
    if (m_pageHeader >= 0) {
        RenderedBand header = renderBand(m_pageHeader);
        if (header.visible)
            placeRendered(m_pageHeader, std::move(header), -1);
        resetAfter(m_pageHeader);
    }
    // Headers of the groups still open that repeat at the top of every page.
    for (int g = 0; g < m_openGroups && g < int(m_groups.size()); ++g) {
        const int h = m_groups[size_t(g)].header;
        if (m_report.bands[h].reprintOnNewPage) {
            RenderedBand header = renderBand(h);
            if (header.visible)
                placeRendered(h, std::move(header), m_currentRow);
        }
    }
}

void ReportLayoutRun::endPage() {
    if (m_pageFooter >= 0) {
        RenderedBand footer = renderBand(m_pageFooter);
        if (footer.visible) {
            const double saved = m_y;
            // The footer is pinned to the bottom of the printable area, lifted by its rendered
            // height when that exceeds the design height; m_y is restored afterwards, so the
            // footer takes no room from the body.
            m_y =
                m_report.printableRect().bottom() - qMax(designHeight(m_pageFooter), footer.height);
            placeRendered(m_pageFooter, std::move(footer), -1);
            m_y = saved;
        }
        resetAfter(m_pageFooter);
    }
    progress();
}

void ReportLayoutRun::accumulateRow() {
    for (Accumulator& a : m_accumulators) {
        // Count counts every master row, whatever its argument evaluates to.
        if (a.call->function == ReportAggregateCall::Function::Count) {
            ++a.count;
            continue;
        }
        if (!a.call->argument)
            continue;
        const ReportValue v = a.call->argument->evaluate(*this, m_options.locale);
        // Failed, null and non-numeric values are skipped entirely, so they count toward neither
        // Avg nor Min and Max.
        if (!v.ok() || v.value.isNull())
            continue;
        bool ok = false;
        const double d = ReportExpression::toNumber(v.value, &ok);
        if (!ok)
            continue;
        // A single value of any other type makes the result a double from then on: 2 and 3 sum to
        // 5 as qint64, 2 and 3.5 to 5.5 as double.
        if (!(v.value.typeId() == QMetaType::Int || v.value.typeId() == QMetaType::LongLong))
            a.allIntegral = false;
        if (a.count == 0) {
            a.min = d;
            a.max = d;
        } else {
            a.min = qMin(a.min, d);
            a.max = qMax(a.max, d);
        }
        a.sum += d;
        ++a.count;
    }
    // Every chart gets one row per master row; a failed category shows the error marker and a
    // failed series value counts as 0.
    for (ChartCollector& c : m_charts) {
        ReportChartRow row;
        const ReportValue cat = c.category.evaluate(*this, m_options.locale);
        row.category = cat.ok() ? ReportExpression::toText(cat.value, m_options.locale)
                                : ReportMemoText::errorMarker();
        for (const ReportExpression& s : c.series) {
            const ReportValue v = s.evaluate(*this, m_options.locale);
            row.values << (v.ok() ? ReportExpression::toNumber(v.value) : 0.0);
        }
        c.rows << row;
    }
}

void ReportLayoutRun::resetAfter(int bandIndex) {
    for (Accumulator& a : m_accumulators) {
        // Running aggregates are never reset; the others restart from zero with allIntegral set
        // again.
        if (a.container != bandIndex || a.call->running())
            continue;
        a.sum = a.min = a.max = 0;
        a.count = 0;
        a.allIntegral = true;
    }
    for (ChartCollector& c : m_charts)
        if (c.band == bandIndex)
            c.rows.clear();
}

void ReportLayoutRun::progress() {
    if (!m_options.progress || m_cancelled)
        return;
    // Each pass is credited with an equal share of the total: 50 rows over 2 passes give a total
    // of 100, so row 20 of pass 1 reports 50 + 20 = 70. A false return from the callback cancels
    // the run.
    const int done = m_pass * (m_rowsTotal / qMax(1, m_passes)) + m_lineThrough;
    if (!m_options.progress(int(m_out.pages.size()), done, m_rowsTotal))
        m_cancelled = true;
}

// ---------------------------------------------------------------------------------------

PreparedReport ReportLayoutRun::run() {
    m_out.name = m_report.name;
    // Group set-up must run before the page loop, since startPage and the row loop read m_groups
    // and the band indexes found here.
    setupGroups();
    collectAggregates();

    int rows = 0;
    int originalRow = -1;
    if (m_master >= 0) {
        const QString& setName = m_report.bands[m_master].dataSet;
        m_source = m_data.find(setName);
        // Without a data set there are no rows; the title, page bands and summary are still laid
        // out.
        if (!m_source) {
            m_out.errors << tr("Veri kümesi bulunamadı: ") + setName;
        } else {
            rows = m_source->rowCount();
            originalRow = m_source->currentRow();
        }
    }
    m_rowsTotal = rows * m_passes;

    // The group values of every row, known in advance so that the layout can see where a
    // group ends before it prints the group's last row.
    std::vector<QStringList> keys;
    if (!m_groups.empty() && rows > 0) {
        keys.reserve(size_t(rows));
        for (int r = 0; r < rows; ++r) {
            // This walk moves the data set's cursor over every row; the loop below moves it again,
            // and the original row is restored at the end.
            m_source->moveTo(r);
            keys.push_back(groupKeys());
        }
    }
    const int groupCount = int(m_groups.size());
    // A return of groupCount means no group key changed, so no group closes or opens at this row.
    auto changeLevel = [&](int r) { // first group level that changes at row r
        if (groupCount == 0)
            return 0;
        if (r <= 0 || r >= rows)
            return 0;
        return firstDifference(keys[size_t(r)], keys[size_t(r - 1)]);
    };
    // Example with groups Year and Month: if row r+1 changes only Month, this adds the Month
    // footer's height; after the last row it adds both footers and the summary.
    auto closingHeight = [&](int r) { // footers (and summary) printed right after row r
        double h = 0;
        const int level = r + 1 >= rows ? 0 : changeLevel(r + 1);
        for (int g = groupCount - 1; g >= level; --g)
            h += designHeight(m_groups[size_t(g)].footer);
        if (r + 1 >= rows)
            h += designHeight(m_summary);
        return h;
    };
    // Room on a fresh page below the page header; a block needing more than this can't be kept
    // together anyway, so it is not forced onto a new page.
    const double freshRoom =
        bottomLimit() - m_report.printableRect().top() - designHeight(m_pageHeader);

    startPage();

    for (int r = 0; r < rows && !m_cancelled; ++r) {
        m_source->moveTo(r);
        m_currentRow = r;
        // Row 0 opens every group, since level 0 closes and reopens all of them.
        const int level = r == 0 ? 0 : changeLevel(r);
        if (r > 0 && level < groupCount) {
            // Footers print while the data set still stands on their group's last row.
            m_source->moveTo(r - 1);
            m_currentRow = r - 1;
            for (int g = groupCount - 1; g >= level; --g) {
                placeBand(m_groups[size_t(g)].footer, r - 1);
                // Closing each footer lowers the count of open groups, so a page started by a
                // footer break does not reprint that group's header.
                m_openGroups = g;
            }
            m_source->moveTo(r);
            m_currentRow = r;
        }
        if (level < groupCount) {
            // need counts the new headers, the first row and any footers that follow it, so that
            // the header is not left alone at the foot of a page.
            double need = designHeight(m_master) + closingHeight(r);
            for (int g = level; g < groupCount; ++g)
                need += designHeight(m_groups[size_t(g)].header);
            for (int g = level; g < groupCount; ++g) {
                const int h = m_groups[size_t(g)].header;
                // A group asking for a new page gets one, except on the first row or on a page
                // with no body bands yet.
                if (r > 0 && m_report.bands[h].startNewPage && pageHasBody()) {
                    endPage();
                    startPage();
                } else if (g == level && pageHasBody() && m_y + need > bottomLimit() + 0.01 &&
                           need <= freshRoom) {
                    // A group header never stays alone at the foot of a page.
                    endPage();
                    startPage();
                }
                placeBand(h, r);
                m_openGroups = g + 1;
            }
            m_line = 0;
        }
        ++m_line;
        ++m_lineThrough;
        // The row renders before accumulateRow adds it, so aggregates shown in the master band
        // cover the rows before this one.
        RenderedBand row = renderBand(m_master);
        if (row.visible) {
            const double closing = closingHeight(r);
            const bool rowFits = m_y + row.height <= bottomLimit() + 0.01;
            // The last row of a group goes with its totals, so no page holds totals only.
            const bool withTotals = m_y + row.height + closing <= bottomLimit() + 0.01 ||
                                    row.height + closing > freshRoom;
            // No break on an empty page, so a row that fits nowhere is still printed.
            if (pageHasBody() && (!rowFits || !withTotals)) {
                endPage();
                startPage();
            }
            placeRendered(m_master, std::move(row), r);
            m_bodyOnPage = true;
            const ReportBand& master = m_report.bands[m_master];
            if (!master.child.isEmpty()) {
                for (int i = 0; i < m_report.bands.size(); ++i)
                    if (m_report.bands[i].name == master.child &&
                        m_report.bands[i].kind == ReportBandKind::Child) {
                        placeBand(i, r);
                        break;
                    }
            }
        }
        // Accumulating after placement lets footers printed at the next group change include this
        // row.
        accumulateRow();
        // Progress is reported every 100 rows, as well as at each page end.
        if (m_lineThrough % 100 == 0)
            progress();
    }
    if (rows > 0 && !m_cancelled) {
        // After the last row every group closes, innermost first, with the cursor still on the
        // last row.
        for (int g = groupCount - 1; g >= 0; --g) {
            placeBand(m_groups[size_t(g)].footer, rows - 1);
            m_openGroups = g;
        }
    }
    placeBand(m_summary);
    const bool cancelled = m_cancelled;
    m_cancelled = false; // the last page gets its footer either way
    endPage();
    // Cancelling inside the final endPage still counts as cancelled.
    m_out.cancelled = cancelled || m_cancelled;

    // The cursor goes back to where the caller left it, when that row still exists.
    if (m_source && originalRow >= 0 && originalRow < m_source->rowCount())
        m_source->moveTo(originalRow);
    return m_out;
}
