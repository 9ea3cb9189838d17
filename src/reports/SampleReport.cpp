/*
 * Every builder returns a default-constructed value, and both data fillers leave the registry as
 * it is.
 */
#include "SampleReport.h"

#include "ReportDataRegistry.h"

ReportTemplate SampleReport::makeTemplate() { return {}; }
void SampleReport::fillData(ReportDataRegistry&, int) {}
QByteArray SampleReport::samplePhotoJpeg() { return {}; }
ReportTemplate SampleReport::makeListTemplate(int) { return {}; }
void SampleReport::fillListData(ReportDataRegistry&, int, int, int) {}
