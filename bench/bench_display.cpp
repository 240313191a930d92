// Display and drawing costs, each next to the frame copy every benchmark program measures (benchmain.cpp).
// Goal: a full-screen keyed copy within 2x the frame copy.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/fit.h"
#include "platform/font.h"
#include "platform/gdi.h"
#include "platform/surface.h"

namespace {

// The screen size, used for every back buffer and for the full-screen copy.
constexpr int WIDTH = 800;
constexpr int HEIGHT = 600;

// A picture like the game's: colours with about a third of the pixels the key (transparent).
SysSurface* Picture(int width, int height)
{
    // A linear congruential step per pixel: when bits 16 and up of the seed are divisible by 3
    // (about one pixel in three) the pixel is 0, the key; otherwise it takes the seed's low 24
    // bits.
    SysSurface* const s = CreateSysSurface(width, height, 0);
    uint32_t seed = 12345;
    for (int i = 0; i < width * height; i++) {
        seed = seed * 1103515245 + 12345;
        // OR-ing in 0x040404 keeps every channel at 4 or more, so a coloured pixel is never 0 and
        // never counts as the key.
        s->pixels[i] = (seed >> 16) % 3 == 0 ? 0 : (seed & 0xFFFFFF) | 0x040404;
    }
    return s;
}

void KeyedTile(benchmark::State& state)
{
    // 657 is 1 + 16 * 41: a 16 by 16 grid of 40-pixel cells, each with a 1-pixel border.
    SysSurface* const sheet = Picture(657, 657);
    SysSurface* const back = CreateSysSurface(WIDTH, HEIGHT, 0);
    int cell = 0;
    for (auto _ : state) {
        // Cell 17, for example, is read from (42, 42) and written to (680, 0). The destination is
        // a 20 by 13 grid of 40-pixel cells, 800 by 520, inside the back buffer.
        const int x = 1 + 41 * (cell % 16);
        const int y = 1 + 41 * (cell / 16 % 16);
        CopySurface(back, 40 * (cell % 20), 40 * (cell / 20 % 13), sheet, {x, y, x + 40, y + 40}, true);
        cell++;
        // Keeps the compiler from treating the copy's writes as unused.
        benchmark::ClobberMemory();
    }
    DestroySysSurface(sheet);
    DestroySysSurface(back);
}

void KeyedFullScreen(benchmark::State& state)
{
    SysSurface* const picture = Picture(WIDTH, HEIGHT);
    SysSurface* const back = CreateSysSurface(WIDTH, HEIGHT, 0);
    for (auto _ : state) {
        // The whole picture is copied each iteration with the key honoured (true).
        CopySurface(back, 0, 0, picture, SurfaceRect(picture), true);
        benchmark::ClobberMemory();
    }
    DestroySysSurface(picture);
    DestroySysSurface(back);
}

// The present path: back buffer to the front buffer, then into the texture's upload buffer, pixel for
// pixel.
void PresentPath(benchmark::State& state)
{
    SysSurface* const back = Picture(WIDTH, HEIGHT);
    SysSurface* const front = CreateSysSurface(WIDTH, HEIGHT, 0);
    const FrameFit fit = FitFrame(WIDTH, HEIGHT, WIDTH, HEIGHT);
    // Each upload row is 64 bytes wider than the pixels it holds. The buffer has room for HEIGHT
    // rows at that pitch, the pitch passed below.
    std::vector<uint8_t> upload(WIDTH * HEIGHT * 4 + 64 * HEIGHT);
    for (auto _ : state) {
        // This copy ignores the key (false), as the present does.
        CopySurface(front, 0, 0, back, SurfaceRect(back), false);
        ScaleFrameRows(fit, front->pixels, 0, HEIGHT - 1, upload.data(), WIDTH * 4 + 64);
        benchmark::ClobberMemory();
    }
    DestroySysSurface(back);
    DestroySysSurface(front);
}

void TextLines(benchmark::State& state)
{
    // GORV_DIST_DIR is given at build time.
    AddFontFile(GORV_DIST_DIR "/Font.ttf");
    GdiFont* const font = MakeFont(-12, "Averia Serif GWF");
    SysSurface* const back = CreateSysSurface(WIDTH, HEIGHT, 0);
    GdiDC* const dc = OpenSurfaceDC(back);
    SelectDCFont(dc, font);
    SetDCBackMode(dc, BACK_TRANSPARENT);
    SetDCTextColour(dc, MakeColour(255, 255, 255));
    for (auto _ : state) {
        for (int i = 0; i < 100; i++) {
            // 5 * 99 is 495, under HEIGHT - 20, so the 20-pixel lines never wrap. They overlap, 5
            // pixels apart, and their x shifts between 10 and 16.
            const int y = 5 * i % (HEIGHT - 20);
            DrawDCText(dc, "Pikeman 12/12 hp, 3 moves", {10 + i % 7, y, 400, y + 20}, TEXT_LEFT | TEXT_SINGLELINE);
        }
        benchmark::ClobberMemory();
    }
    CloseDC(dc);
    DestroySysSurface(back);
    FreeFont(font);
}

} // namespace

// Seven runs each; only the mean, median and spread are reported.
BENCHMARK(KeyedTile)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(KeyedFullScreen)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(PresentPath)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(TextLines)->Repetitions(7)->ReportAggregatesOnly(true);
