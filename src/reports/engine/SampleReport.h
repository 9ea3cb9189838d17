#pragma once

#include "ReportTemplate.h"

#include <QByteArray>

class ReportDataRegistry;
class ReportHandlerRegistry;

// A complete report used by tests, benchmarks and the preview's demonstration: results of
// a class grouped by branch, with a title, page header and footer ([Page#] /
// [TotalPages#]), rows with a bar, group totals and a chart, a summary and a photo from a
// JPEG blob.
class SampleReport {
public:
    // User name of its data set ("Sorgu") and of the one-record photo set.
    static ReportTemplate makeTemplate();
    // `rows` results spread over branches A, B, C...; photo: a small JPEG.
    static void fillData(ReportDataRegistry& data, int rows);
    static QByteArray samplePhotoJpeg();

    // A plain list of `columns` text columns with group totals (benchmarks).
    static ReportTemplate makeListTemplate(int columns);
    static void fillListData(ReportDataRegistry& data, int rows, int columns, int groupSize);
};
