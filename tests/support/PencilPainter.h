#pragma once

#include "PencilMark.h"

#include <QList>
#include <functional>
#include <opencv2/core.hpp>

// Draws pencil marks onto a raster of a sheet with OpenCV, independently of the sheet
// renderer's own mark drawing: each mark is drawn four times oversampled in a small patch and
// blended multiplicatively, as graphite darkens the paper under it.
class PencilPainter {
public:
    // Centre of a bubble in raster pixels.
    using CentreOf = std::function<cv::Point2d(const QString& field, int item, int choice)>;

    // `bubbleDiameter`: printed bubble diameter in raster pixels.
    PencilPainter(CentreOf centreOf, double bubbleDiameter);

    // `raster`: 8-bit BGR, painted in place.
    void paint(cv::Mat& raster, const QList<PencilMark>& marks) const;

private:
    void paintOne(cv::Mat& raster, const PencilMark& mark) const;

    CentreOf m_centreOf;
    double m_diameter;
};
