#pragma once

#include "PreparedReport.h"
#include "ReportChartRenderer.h"
#include "ReportEngine.h"
#include "ReportExpressionContext.h"
#include "ReportMemoText.h"
#include "ReportTemplate.h"
#include "ReportTextLayout.h"

#include <QHash>
#include <QVector>
#include <vector>

class ReportDataRegistry;
class ReportDataSource;

// One layout pass of ReportEngine over a template: walks the master data set, opens and
// closes groups, collects aggregates and places bands onto pages.
class ReportLayoutRun : public ReportExpressionContext {
public:
    ReportLayoutRun(const ReportTemplate& report, ReportDataRegistry& data,
                    const ReportPrepareOptions& options, int totalPages, int passes, int pass);

    PreparedReport run();

    // ReportExpressionContext
    bool fieldValue(const QString& dataSet, const QString& field, QVariant* value,
                    QString* error) const override;
    bool parsedFieldValue(const QString& dataSet, const QString& field, QVariant* value,
                          QString* error) const override;
    bool variableValue(const QString& name, QVariant* value) const override;
    bool aggregateValue(const ReportAggregateCall* call, QVariant* value) const override;

    // Used by the handlers' print context.
    QVariant variable(const QString& name) const;
    void setVariable(const QString& name, const QVariant& value);
    ReportDataRegistry& data() { return m_data; }
    int line() const { return m_line; }
    int lineThrough() const { return m_lineThrough; }
    int page() const { return m_pageNo; }

private:
    struct Accumulator {
        const ReportAggregateCall* call = nullptr;
        int container = -1; // band index holding the call
        double sum = 0;
        double min = 0;
        double max = 0;
        int count = 0;
        bool allIntegral = true;
    };
    struct ChartCollector {
        int band = -1;
        int object = -1;
        ReportExpression category;
        QList<ReportExpression> series;
        QList<ReportChartRow> rows;
    };
    struct Group {
        int header = -1;
        int footer = -1;
        ReportExpression condition;
    };
    struct RenderedBand {
        QList<ReportPrimitive> primitives; // relative to the band's top-left
        double height = 0;
        bool visible = true;
    };

    void collectAggregates();
    void setupGroups();
    QStringList groupKeys();

    const ReportMemoText& memo(const QString& text);
    RenderedBand renderBand(int bandIndex);
    void renderObject(const ReportBand& band, const ReportObject& object, RenderedBand* out);
    void callHandlers(const ReportBand& band, ReportObject* object, bool* visible);
    // The picture stored in `bytes`, decoded once for as long as it keeps coming back (the
    // school's logo on every report card), so every card shares one image: no decoding per
    // card, and a PDF holds the picture once. A null image when the bytes are no picture.
    QImage picture(const QByteArray& bytes);

    void startPage();
    void endPage();
    bool pageHasBody() const { return m_bodyOnPage; }
    double bottomLimit() const;
    // Places a band (and its child bands), breaking the page first when it does not fit.
    void placeBand(int bandIndex, int row = -1);
    void placeRendered(int bandIndex, RenderedBand&& rendered, int row);
    double designHeight(int bandIndex) const;
    void accumulateRow();
    void resetAfter(int bandIndex);
    void progress();

    const ReportTemplate& m_report;
    ReportDataRegistry& m_data;
    const ReportPrepareOptions& m_options;
    const int m_totalPages;
    const int m_passes;
    const int m_pass;

    ReportTextLayout m_layout;
    QHash<QString, ReportMemoText> m_memos;
    QHash<QString, ReportExpression> m_expressions;
    struct DecodedPicture {
        QByteArray bytes;
        QImage image;
    };
    std::vector<DecodedPicture> m_pictures; // the few last decoded, newest last
    std::vector<Accumulator> m_accumulators;
    QHash<const ReportAggregateCall*, int> m_accumulatorIndex;
    std::vector<ChartCollector> m_charts;
    QHash<QString, QVariant> m_variables; // lower-case name
    // Field references of parsed expressions (keyed by the address of their field name,
    // which lives as long as the parsed expression) resolved to a source and a column.
    struct FieldSite {
        ReportDataSource* source = nullptr;
        int column = -1;
    };
    mutable QHash<const QString*, FieldSite> m_fieldSites;
    QHash<QString, QString> m_variableNames;

    int m_master = -1;
    int m_title = -1;
    int m_pageHeader = -1;
    int m_pageFooter = -1;
    int m_summary = -1;
    std::vector<Group> m_groups;
    int m_openGroups = 0;
    ReportDataSource* m_source = nullptr;

    PreparedReport m_out;
    PreparedPage* m_page = nullptr;
    int m_pageNo = 0;
    double m_y = 0;
    bool m_bodyOnPage = false;
    bool m_inPageFrame = false;
    int m_line = 0;
    int m_lineThrough = 0;
    int m_rowsTotal = 0;
    bool m_cancelled = false;
    int m_currentRow = -1;
};
