// The SDL back end's full-screen window on SDL's dummy video driver, whose desktop is not 800 x 600: the
// frame is shown scaled, a changed band as the whole frame would show, and the pointer is read in the
// frame's own pixels. In windows of other shapes than the frame's the frame lies between black borders,
// and every band is shown where the whole frame would put it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/fit.h"
#include "platform/input.h"
#include "platform/window.h"

namespace {

constexpr int FW = 800;
constexpr int FH = 600;

class ScaledWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_FALSE(StartPlatform(BACKEND_SDL)) << "SDL's dummy video driver must start";
        ASSERT_FALSE(CreateMainWindow("Gorvanel", DefaultWindowProc));
        for (Uint32 id = 1; id < 256 && !window; id++)
            window = SDL_GetWindowFromID(id);
        ASSERT_NE(window, nullptr);
        renderer = SDL_GetRenderer(window);
        ASSERT_NE(renderer, nullptr);
        ASSERT_EQ(SDL_GetRendererOutputSize(renderer, &outwidth, &outheight), 0);
        ASSERT_NE(outwidth, FW) << "the dummy desktop must scale the frame for these tests to mean anything";
    }

    // Makes the window width x height, out of full screen (the dummy desktop has the frame's shape), and
    // lets the game hear of it as the window would tell it.
    void Resize(int width, int height)
    {
        SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowSize(window, width, height);
        SysMsg m;
        while (PeekSysMessage(&m))
            ;
        ASSERT_EQ(SDL_GetRendererOutputSize(renderer, &outwidth, &outheight), 0);
        ASSERT_EQ(outwidth, width);
        ASSERT_EQ(outheight, height);
    }
    void TearDown() override
    {
        StopPlatform();
        unsetenv("SDL_VIDEODRIVER");
    }

    // What the window shows, top byte cleared.
    std::vector<uint32_t> Screen() const
    {
        std::vector<uint32_t> pixels((size_t)outwidth * outheight);
        EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), outwidth * 4), 0);
        for (uint32_t& p : pixels)
            p &= 0xFFFFFF;
        return pixels;
    }

    // The window as it shows frame whole: black borders round the frame scaled.
    std::vector<uint32_t> Expected(const std::vector<uint32_t>& frame) const
    {
        const FrameFit fit = FitFrame(FW, FH, outwidth, outheight);
        std::vector<uint32_t> screen((size_t)outwidth * outheight, 0);
        for (int32_t r = 0; r < fit.height; r++)
            for (int32_t c = 0; c < fit.width; c++)
                screen[(size_t)(fit.y + r) * outwidth + fit.x + c] =
                    frame[(size_t)fit.rowof[r] * FW + fit.colof[c]] & 0xFFFFFF;
        return screen;
    }

    static std::vector<uint32_t> Frame()
    {
        std::vector<uint32_t> pixels((size_t)FW * FH);
        for (size_t i = 0; i < pixels.size(); i++)
            pixels[i] = (uint32_t)(i * 2654435761u) & 0xFFFFFF;
        return pixels;
    }

    // A frame shown whole, then bands of it changed, each shown alone: a title's rows, a single row,
    // the first and the last rows. The window shows what the whole frame would each time.
    void ShowBands()
    {
        std::vector<uint32_t> frame = Frame();
        ASSERT_TRUE(PresentFrame(frame.data(), FW, FH));
        ASSERT_EQ(Screen(), Expected(frame));
        struct Band {
            int top, bottom;
        } const bands[] = {{12, 50}, {301, 301}, {0, 3}, {590, 599}};
        for (const Band& b : bands) {
            for (int r = b.top; r <= b.bottom; r++)
                for (int c = 0; c < FW; c++)
                    frame[(size_t)r * FW + c] ^= 0x00A5A5A5;
            ASSERT_TRUE(PresentFrameRows(frame.data(), FW, FH, b.top, b.bottom + 1));
            ASSERT_EQ(Screen(), Expected(frame)) << "rows " << b.top << "-" << b.bottom;
        }
    }

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    int outwidth = 0;
    int outheight = 0;
};


TEST_F(ScaledWindowTest, ABandShowsWhatTheWholeFrameWould)
{
    ShowBands();
}

// On a desktop wider than the frame's shape the borders stand left and right of it, on a taller one
// above and below: each band is shown moved by them, and they stay black.
TEST_F(ScaledWindowTest, ABandShowsWhatTheWholeFrameWouldBetweenBorders)
{
    const struct {
        int width, height;
    } desktops[] = {{1920, 1080}, {1366, 768}, {1280, 1024}};
    for (const auto& d : desktops) {
        SCOPED_TRACE(testing::Message() << d.width << " x " << d.height);
        Resize(d.width, d.height);
        if (HasFatalFailure())
            return;
        const FrameFit fit = FitFrame(FW, FH, outwidth, outheight);
        ASSERT_TRUE(fit.x > 0 || fit.y > 0) << "a desktop of the frame's shape has no borders";
        ShowBands();
    }
}

TEST_F(ScaledWindowTest, ThePointerIsReadInFramePixels)
{
    ASSERT_FALSE(OpenInput());
    const Uint32 id = SDL_GetWindowID(window);
    const FrameFit fit = FitFrame(FW, FH, outwidth, outheight);
    auto motion = [id](int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = id;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    };
    // Where the frame's pixel (100, 50) is shown, then (700, 550).
    int wx = 0;
    int wy = 0;
    FrameToWindow(fit, 100, 50, &wx, &wy);
    motion(wx, wy);
    MouseState m;
    ASSERT_FALSE(ReadMouse(&m));
    FrameToWindow(fit, 700, 550, &wx, &wy);
    motion(wx, wy);
    ASSERT_FALSE(ReadMouse(&m));
    EXPECT_EQ(m.x, 600);
    EXPECT_EQ(m.y, 500);
    CloseInput();
}

} // namespace
