// What the readability tests share: the play-screen fixture with the text layer's recorder, and the
// judgement of every text a frame drew. Each text must stand out from what lay under it (4.5:1 up to
// 16 pixels, 3:1 above and for button captions, in the normal and the hovered look), with no exception;
// keep off the frame lines and ornaments of the screen's background, off every other text and off the
// screen's edges.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "tests/game/screens/playscreen.h"

class Readability : public PlayScreenTest {
protected:
    // The colours of the gold frames, rules and corner ornaments of the shared background and the shop,
    // and of the help book's page frames.
    static const std::vector<uint32_t> framecolours;
    static const std::vector<uint32_t> pagecolours;
    // How near the screen's edges a text's glyphs may come.
    static constexpr int32_t SCREENMARGIN = 2;

    static bool IsCaption(const DrawnText& t);
    // The contrast a text must reach.
    static double Goal(const DrawnText& t);
    // Texts whose glyph box lies on a unit's square of the board, where the unit's picture shows under
    // them rather than a band of the text's own (nothing there brighter than a quarter).
    static std::vector<std::string> TextsOnUnits(const std::vector<DrawnText>& drawn);

    // Runs a frame with the recorder on and checks what it heard; then, for every button caption in
    // it, a frame with the mouse over that button, checking the caption in its hovered look.
    void Check(const std::string& screen);
    std::vector<DrawnText> Record() { return RecordFrame(); }
    // The screen made afresh by setup, three frames on, the mouse away from every button.
    void Fresh(const std::function<void()>& setup);
    // Every check on the texts drawn, each failure named after screen.
    void Judge(const std::string& screen, const std::vector<DrawnText>& drawn);
    // Away from every button.
    void Park() { MoveTo(2, 598); }
};
