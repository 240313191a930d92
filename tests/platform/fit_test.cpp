// The frame fitted to windows of other sizes: where it lies, which frame pixel each window pixel shows,
// and that a band scaled alone is what the whole frame scaled puts there.
#include <gtest/gtest.h>

#include <vector>

#include "platform/fit.h"

namespace {

constexpr int32_t FW = 800;
constexpr int32_t FH = 600;

// A frame whose every pixel differs from its neighbours.
std::vector<uint32_t> Frame(const uint32_t seed)
{
    std::vector<uint32_t> pixels((size_t)FW * FH);
    for (size_t i = 0; i < pixels.size(); i++)
        pixels[i] = (uint32_t)(i * 2654435761u) ^ seed;
    return pixels;
}

// The whole frame scaled, as the window shows it.
std::vector<uint32_t> Shown(const FrameFit& fit, const std::vector<uint32_t>& frame)
{
    std::vector<uint32_t> shown((size_t)fit.width * fit.height);
    ScaleFrameRows(fit, frame.data(), 0, fit.height - 1, shown.data(), fit.width * 4);
    return shown;
}

TEST(FrameFit, LiesCentredAtTheLargestSizeThatKeepsItsShape)
{
    struct Row {
        int32_t outwidth, outheight;
        int32_t x, y, width, height;
    } const rows[] = {
        {800, 600, 0, 0, 800, 600},         // pixel for pixel
        {1600, 1200, 0, 0, 1600, 1200},     // twice
        {1024, 768, 0, 0, 1024, 768},
        {1920, 1080, 240, 0, 1440, 1080},   // wider: borders left and right
        {1366, 768, 171, 0, 1024, 768},
        {1280, 1024, 0, 32, 1280, 960},     // taller: borders above and below
        {0, 0, 0, 0, 800, 600},             // a window of no size yet
    };
    for (const Row& r : rows) {
        const FrameFit fit = FitFrame(FW, FH, r.outwidth, r.outheight);
        EXPECT_EQ(fit.x, r.x) << r.outwidth << "x" << r.outheight;
        EXPECT_EQ(fit.y, r.y) << r.outwidth << "x" << r.outheight;
        EXPECT_EQ(fit.width, r.width) << r.outwidth << "x" << r.outheight;
        EXPECT_EQ(fit.height, r.height) << r.outwidth << "x" << r.outheight;
        // Every frame row and column is shown, in order, each as often as its neighbours within one.
        ASSERT_EQ(fit.rowof.front(), 0);
        ASSERT_EQ(fit.rowof.back(), FH - 1);
        ASSERT_EQ(fit.colof.back(), FW - 1);
        for (size_t i = 1; i < fit.rowof.size(); i++)
            ASSERT_LE(fit.rowof[i] - fit.rowof[i - 1], 1) << r.outwidth << "x" << r.outheight << " row " << i;
    }
    // At a whole factor each frame pixel is a square of that many.
    const FrameFit twice = FitFrame(FW, FH, 1600, 1200);
    EXPECT_EQ(twice.rowof[0], 0);
    EXPECT_EQ(twice.rowof[1], 0);
    EXPECT_EQ(twice.rowof[2], 1);
    EXPECT_EQ(twice.colof[1599], 799);
}

TEST(FrameFit, ABandScaledAloneIsWhatTheWholeFrameScaledPutsThere)
{
    const std::vector<uint32_t> before = Frame(0);
    struct Band {
        int32_t top, bottom;
    } const bands[] = {{0, 0}, {10, 55}, {299, 301}, {598, 599}, {0, 599}};
    for (const int32_t outwidth : {800, 1024, 1366, 1920, 2560}) {
        const FrameFit fit = FitFrame(FW, FH, outwidth, outwidth * 9 / 16);
        for (const Band& b : bands) {
            // The next frame differs in the band's rows alone.
            std::vector<uint32_t> after = before;
            for (int32_t r = b.top; r <= b.bottom; r++)
                for (int32_t c = 0; c < FW; c++)
                    after[(size_t)r * FW + c] ^= 0x00FFFFFF;
            std::vector<uint32_t> shown = Shown(fit, before);
            int32_t first = 0;
            int32_t last = 0;
            ASSERT_TRUE(ShownRowsOf(fit, b.top, b.bottom, &first, &last));
            ScaleFrameRows(fit, after.data(), first, last, shown.data() + (size_t)first * fit.width, fit.width * 4);
            ASSERT_EQ(shown, Shown(fit, after)) << "rows " << b.top << "-" << b.bottom << " at " << outwidth;
        }
    }
}

TEST(FrameFit, APointerOverAWindowPixelIsOnTheFramePixelItShows)
{
    const FrameFit fit = FitFrame(FW, FH, 1920, 1080);
    for (int32_t c = 0; c < fit.width; c += 7) {
        int32_t fx = -1;
        int32_t fy = -1;
        WindowToFrame(fit, fit.x + c, fit.y + c * fit.height / fit.width, &fx, &fy);
        ASSERT_EQ(fx, fit.colof[c]) << "column " << c;
        ASSERT_EQ(fy, fit.rowof[c * fit.height / fit.width]) << "column " << c;
    }
    // The borders lie outside the frame, on its side.
    int32_t fx = 0;
    int32_t fy = 0;
    WindowToFrame(fit, 10, 500, &fx, &fy);
    EXPECT_LT(fx, 0);
    WindowToFrame(fit, 1910, 500, &fx, &fy);
    EXPECT_GE(fx, FW);
    // The frame's centre and back.
    int32_t wx = 0;
    int32_t wy = 0;
    FrameToWindow(fit, 400, 300, &wx, &wy);
    EXPECT_EQ(wx, 960);
    EXPECT_EQ(wy, 540);
    WindowToFrame(fit, wx, wy, &fx, &fy);
    EXPECT_EQ(fx, 400);
    EXPECT_EQ(fy, 300);
}

} // namespace
