#pragma once

#include "ExamFamily.h"
#include "NormalisedSheet.h"

#include <opencv2/core.hpp>
#include <utility>
#include <vector>

// Options of the scan tick's image pipeline.
struct NormaliserOptions {
    ExamFamily family = ExamFamily::Ktt;
    int contrast = 20; // "Kontrast Değeri"
    // Crop the plain frame rectangle instead of warping the quadrilateral of the four fitted
    // frame lines onto it. Both are kept so that they can be measured side by side.
    bool plainCrop = false;
    // Refuse frames whose four lines are weak (see minFrameStrength).
    bool confidenceGate = true;
    // Share of a frame line's length that must be dark for the frame to count as found.
    double minFrameStrength = 0.55;
};

// Turns a camera frame into a straightened, cropped sheet: auto-crop, the two tone steps in
// the family's order, skew detection and rotation, negative, density profiles, the peak
// search, the +-2 insets, the crop (or the refined warp), the natural-toned copy and the
// ratio windows. Cheap to construct; normalise() is const and thread-compatible.
class SheetNormaliser {
public:
    explicit SheetNormaliser(NormaliserOptions options = {});

    const NormaliserOptions& options() const { return m_options; }
    void setOptions(const NormaliserOptions& options) { m_options = options; }

    // Any 8-bit image (gray, BGR or BGRA). Never throws for bad pictures: an empty frame gives
    // NoPicture, anything unusable NoSheet.
    NormalisedSheet normalise(const cv::Mat& frame) const;

    // The peak search on one density profile: (best position, second position). Entries
    // taking part satisfy 6 < h < 255; the best peak is recorded at the entry that ended its
    // rise, the runner-up at its own entry; ties keep the earlier peak.
    //
    // `lowEntriesEndPeaks`: an entry of 6 or less ends a rise (as a fall would) and the next
    // entry above 6 starts a new one. Without it a blank stretch between two equally strong
    // lines hides the second one (its first entry is compared with the top of the first
    // line and never counts as a rise), so a clean sheet whose inside is light loses an edge.
    static std::pair<int, int> peakSearch(const std::vector<int>& profile,
                                          bool lowEntriesEndPeaks = true);

    // Steps 9 and 10 for one axis: order the two peak positions, apply the fall-back (an
    // upper position below 1 becomes `displaySize`, a lower one 0) and the +-2 insets.
    static std::pair<int, int> frameEdges(int a, int b, int displaySize);

private:
    NormaliserOptions m_options;
};
