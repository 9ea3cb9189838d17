#pragma once

#include <array>
#include <cstdint>
#include <opencv2/core.hpp>
#include <vector>

// The image operations the reading pipeline relies on, on 8-bit OpenCV images (gray or
// BGR). Geometry is exact (crop, rotation, negative); the automatic tone operations are our
// own formulas, chosen to make paper white and ink dark under uneven webcam light.
class ImageOps {
public:
    // Gray value with the usual luma weights (about 30/59/11 percent), 8-bit.
    static cv::Mat gray(const cv::Mat& image);

    // Finds the paper in the picture and returns the rectangle to keep: the bounding box of
    // the bright region grown from the brightest spot near the centre, stopping at sharp
    // steps only (a desk, a cast shadow's edge), so slow gradients of light stay inside.
    // `paperMask` (optional) receives, in the coordinates of the returned rectangle, 255 on
    // paper and 0 on background. `borderRate` is the tolerance (in gray levels per step of
    // the coarse grid) of the growth. A picture without a clear paper returns its whole area.
    static cv::Rect autoCropRect(const cv::Mat& image, double borderRate,
                                 cv::Mat* paperMask = nullptr);
    // Crops `image` in place to autoCropRect().
    static cv::Rect autoCrop2(cv::Mat& image, double borderRate);

    // Tones from low to high brightened by up to `change` at the middle, clamped at 255.
    static void intensity(cv::Mat& image, int low, int high, int change);
    // Brightness (added), contrast and saturation (percent).
    static void adjustBrightnessContrastSaturation(cv::Mat& image, int brightness, int contrast,
                                                   int saturation);
    // Angle in degrees within +-range (step `precision`) that levels the picture's dark
    // lines: the rotation rotate() must apply. `resampleWidth` 0 lets the function choose
    // its working width.
    // `exhaustive` scores every step instead of the coarse-to-fine search (for checking
    // that both agree).
    static double skewDetection(const cv::Mat& image, int resampleWidth, double range,
                                double precision, bool exhaustive = false);
    // Rotates about the picture's centre by `angle` degrees counter-clockwise (as seen on
    // screen). The canvas grows to hold the whole turned picture; new corners get
    // `background` (per channel).
    static void rotate(cv::Mat& image, double angle, const cv::Scalar& background);
    // The affine map of rotate() (source -> rotated canvas) and the rotated canvas size.
    static cv::Matx23d rotationMatrix(cv::Size size, double angle, cv::Size* canvas);
    // Every channel v becomes 255 - v.
    static void negative(cv::Mat& image);
    // Per-row and per-column sums of gray values, scaled to trunc(sum / largest x scale).
    // A window above 1 first averages each sum with its neighbours (a centred Gaussian of
    // about that width), the same as blurring the picture along the profile.
    static void calcDensityHistogram(const cv::Mat& image, std::vector<int>& rows,
                                     std::vector<int>& columns, int rowScale, int columnScale,
                                     int rowWindow = 1, int columnWindow = 1);
    // Keeps the rectangle x1 <= x < x2, y1 <= y < y2 (clipped to the picture).
    static void crop(cv::Mat& image, int x1, int y1, int x2, int y2);
    // Automatic levels: divides out the light falling on the paper (white paper stays white
    // where the light is weaker) and stretches the darkest inks to black. Throws
    // std::runtime_error for an empty picture: the camera delivered nothing.
    static void adjustGainOffset(cv::Mat& image);
    // Scales each channel so that the bright paper becomes neutral white.
    static void whiteBalanceAutoWhite(cv::Mat& image);
    // Raises contrast around the middle gray by `amount` percent.
    static void contrast(cv::Mat& image, int amount);
    // adjustGainOffset, whiteBalanceAutoWhite `whiteBalances` times and contrast(amount) in
    // one go, with the same result: the levels of every step are read from histograms carried
    // through the steps before it, and the steps' tone curves are applied as one lookup per
    // channel. The scan tick's natural-toned copy of the sheet costs one pass instead of a
    // dozen. 8-bit BGR only; throws std::runtime_error for an empty picture.
    static void naturalTones(cv::Mat& image, int whiteBalances, int amount);

    // Tone curves as lookup tables (used by the pipeline to combine steps).
    static cv::Mat intensityLut(int low, int high, int change);
    static cv::Mat brightnessContrastLut(int brightness, int contrast);
    static cv::Mat contrastLut(int amount);

    // Estimate of the paper's brightness under the light (ink removed), full size, 8-bit
    // (per channel for colour pictures).
    static cv::Mat paperLevel(const cv::Mat& image);
    // image x 255 / level per pixel, clamped (the flat-field correction).
    static void divideByLevel(cv::Mat& image, const cv::Mat& level);
    // The same on an 8-bit gray picture, only where `mask` is set (white elsewhere), into
    // `out`, in one pass that also counts the corrected values inside the mask.
    static void divideByLevelInside(const cv::Mat& image, const cv::Mat& level,
                                    const cv::Mat& mask, cv::Mat& out,
                                    std::array<std::uint32_t, 256>& histogram);
};
