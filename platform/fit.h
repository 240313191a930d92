// The frame fitted to a window of another size: scaled by the largest factor that keeps its shape,
// centred, each window pixel showing the frame pixel under its centre (nearest, never blurred).
//
// The mapping belongs to the window, not to what is drawn: a band of rows scaled alone is, pixel for
// pixel, what the whole frame scaled would put there. So a frame that changed in a few rows is shown by
// scaling those rows alone, at any size of window.
#pragma once
#include <cstdint>
#include <vector>

struct FrameFit {
    int32_t framewidth = 0, frameheight = 0;
    int32_t outwidth = 0, outheight = 0;            // the window's drawable size
    int32_t x = 0, y = 0, width = 0, height = 0;    // where the frame lies in it
    std::vector<int32_t> rowof;                     // the frame row that each shown row shows
    std::vector<int32_t> colof;                     // the frame column that each shown column shows
};

// The frame of framewidth x frameheight in a window of outwidth x outheight (a window of no size
// shows the frame pixel for pixel).
FrameFit FitFrame(int32_t framewidth, int32_t frameheight, int32_t outwidth, int32_t outheight);
// The shown rows *first..*last (inclusive) that show frame rows top..bottom; false when none does.
bool ShownRowsOf(const FrameFit& fit, int32_t top, int32_t bottom, int32_t* first, int32_t* last);
// Scales shown rows first..last of the frame into upload, pitch bytes a row, whose first row is shown
// row first.
void ScaleFrameRows(const FrameFit& fit, const uint32_t* pixels, int32_t first, int32_t last, void* upload,
                    int32_t pitch);
// The frame pixel under a window point (outside the frame when the point is in the borders).
void WindowToFrame(const FrameFit& fit, int32_t wx, int32_t wy, int32_t* fx, int32_t* fy);
// The window point at the centre of a frame pixel's place.
void FrameToWindow(const FrameFit& fit, int32_t fx, int32_t fy, int32_t* wx, int32_t* wy);
