/*
 * Checks a presented frame against a stored fixture. The texts the platform recorder captured
 * while drawing become one line each, and the frame's pixels become one 64-bit digest per 40 x 40
 * block, row after row. ExpectGoldenFrame either writes that measurement as the fixture (after
 * StoreGoldenFrames(true), and never where CI is set) or loads the fixture and turns each mismatch
 * into a GoogleTest failure. StartGoldenTexts has to run before drawing, and CompareGoldenFrame
 * stops the recorder, so the texts compared are exactly those drawn in between. TextBreaks and
 * ExpectBreakSeen reuse the comparison to check that deliberate text faults show up as
 * differences.
 */
#include "tests/game/support/golden.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/font.h"
#include "platform/headless.h"

namespace {

// BLOCK is the side of each digested square in pixels; SHOWN caps how many differences one
// ExpectGoldenFrame reports one by one.
enum { BLOCK = 40, SHOWN = 8 };

// The platform recorder appends each text drawn here while StartGoldenTexts's recording runs;
// Measure and TextsIn read it.
std::vector<DrawnText> drawn;
bool storing = false;
// Folder of the .golden files; SetGoldenFolder changes it, and an empty argument brings back this
// build-time default.
std::string folder = GORV_GOLDEN_DIR;

std::string Escape(const std::string& s)
{
    // Quotes a string so that it stays on one line of the fixture: newline, carriage return, quote
    // and backslash get a backslash escape, so x followed by a newline becomes "x\n" with a
    // literal backslash-n.
    std::string out = "\"";
    for (const char c : s) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '"' || c == '\\')
            out += std::string("\\") + c;
        else
            out += c;
    }
    return out + "\"";
}

// One text as the fixture stores it: rectangle, colour reference, flags, font and words.
std::string TextLine(const DrawnText& t)
{
    // Decimal rectangle, colour as six zero-padded hex digits, flags in hex and the font's cell
    // height. The line starts with the key text, so a stored line read back whole by Load compares
    // equal to this string.
    char head[128];
    snprintf(head, sizeof head, "text %d %d %d %d %06x %x %d ", t.rect.left, t.rect.top, t.rect.right,
             t.rect.bottom, t.colour, t.flags, FontCellHeight(t.font));
    return head + Escape(FontFamily(t.font)) + " " + Escape(t.text);
}

struct Fixture {
    int width = 0, height = 0;
    std::vector<std::string> texts;
    std::vector<std::string> blocks;               // each block's digest, row after row
};

// Blocks are listed row-major, and edge blocks are cut at the frame's border: a 100-pixel-wide
// frame gives columns at x 0, 40 and 80, and the last of these is 20 wide.
Fixture Measure(const uint32_t* frame, const int width, const int height)
{
    Fixture f;
    f.width = width, f.height = height;
    for (const DrawnText& t : drawn)
        f.texts.push_back(TextLine(t));
    for (int by = 0; by < height; by += BLOCK)
        for (int bx = 0; bx < width; bx += BLOCK) {
            uint64_t h = 14695981039346656037ull;   // FNV-1a over the block's pixels
            for (int y = by; y < std::min(by + BLOCK, height); y++)
                for (int x = bx; x < std::min(bx + BLOCK, width); x++) {
                    const uint32_t v = frame[(size_t)y * width + x];
                    // Each pixel feeds its four bytes into the digest, lowest first, so every
                    // channel and also the top byte can change it.
                    for (int k = 0; k < 4; k++)
                        h = (h ^ (v >> (8 * k) & 0xFF)) * 1099511628211ull;
                }
            char hex[17];
            // %016llx zero-pads to 16 hex digits, so every digest in the fixture has the same
            // width.
            snprintf(hex, sizeof hex, "%016llx", (unsigned long long)h);
            f.blocks.push_back(hex);
        }
    return f;
}

std::string FixturePath(const std::string& name)
{
    return folder + "/" + name + ".golden";
}

// Returns true on failure, as the caller's ASSERT_FALSE expects. The header lines begin with #,
// and Load skips them because that first word matches no key.
bool Store(const std::string& name, const Fixture& f)
{
    std::ofstream out(FixturePath(name));
    out << "# The golden frame of " << name << " (tests/game/support/golden.h): look at " << name
        << ".png in the build tree,\n# then regenerate every fixture with: make golden\n";
    out << "frame " << f.width << " " << f.height << "\n";
    for (const std::string& t : f.texts)
        out << t << "\n";
    const int columns = (f.width + BLOCK - 1) / BLOCK;
    for (size_t i = 0; i < f.blocks.size(); i++)
        out << (i % columns ? " " : "blocks ") << f.blocks[i] << ((i + 1) % columns ? "" : "\n");
    // good() is checked after all writes, so a file that could not be opened or written reports
    // failure.
    return !out.good();
}

// Unknown keys, comments and empty lines are ignored. The blocks lines are joined in file order,
// which rebuilds Measure's row-major list.
bool Load(const std::string& name, Fixture& f)
{
    std::ifstream in(FixturePath(name));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "frame")
            words >> f.width >> f.height;
        else if (key == "text")
            f.texts.push_back(line);
        else if (key == "blocks")
            for (std::string b; words >> b;)
                f.blocks.push_back(b);
    }
    // True on failure. A file that could not be opened stops getline without reaching end of file,
    // and a file read to its end without a frame line leaves width 0.
    return !in.eof() || f.width == 0;
}

// The texts whose glyphs reach into the block at (x, y), to say what a changed block holds.
std::string TextsIn(const int x, const int y)
{
    std::string in;
    for (const DrawnText& t : drawn)
        if (t.ink.left < x + BLOCK && x < t.ink.right && t.ink.top < y + BLOCK && y < t.ink.bottom)
            in += (in.empty() ? " under " : ", ") + Escape(t.text.substr(0, 40));
    return in;
}

std::vector<std::string> Differences(const Fixture& now, const Fixture& stored, const int width)
{
    std::vector<std::string> out;
    // A size change is reported on its own, because the two block grids would pair blocks at
    // different positions.
    if (now.width != stored.width || now.height != stored.height)
        return {"the frame is " + std::to_string(now.width) + " x " + std::to_string(now.height) + ", stored " +
                std::to_string(stored.width) + " x " + std::to_string(stored.height)};
    // Texts are compared by position in draw order; a text that only one side has is shown against
    // (none).
    for (size_t i = 0; i < std::max(now.texts.size(), stored.texts.size()); i++) {
        const std::string a = i < now.texts.size() ? now.texts[i] : "(none)";
        const std::string b = i < stored.texts.size() ? stored.texts[i] : "(none)";
        if (a != b)
            out.push_back("text " + std::to_string(i) + " drawn: " + a + "\n  stored:       " + b);
    }
    // Block digests are compared one to one only when both lists have the same length.
    if (now.blocks.size() != stored.blocks.size()) {
        out.push_back("the fixture holds " + std::to_string(stored.blocks.size()) + " blocks, the frame " +
                      std::to_string(now.blocks.size()));
        return out;
    }
    const int columns = (width + BLOCK - 1) / BLOCK;
    for (size_t i = 0; i < now.blocks.size(); i++)
        if (now.blocks[i] != stored.blocks[i]) {
            // Turns the list index back into the block's origin: with 3 columns, index 4 is the
            // block at (40, 40).
            const int x = (int)i % columns * BLOCK, y = (int)i / columns * BLOCK;
            out.push_back("the pixels of the block at (" + std::to_string(x) + ", " + std::to_string(y) +
                          ") changed" + TextsIn(x, y));
        }
    return out;
}

} // namespace

void StoreGoldenFrames(const bool store)
{
    storing = store;
}

void SetGoldenFolder(const std::string& to)
{
    folder = to.empty() ? GORV_GOLDEN_DIR : to;
}

void StartGoldenTexts()
{
    // The list is cleared before the recorder is pointed at it, so texts from an earlier frame are
    // not compared with this one.
    drawn.clear();
    RecordDrawnText(&drawn);
}

std::vector<std::string> CompareGoldenFrame(const std::string& name)
{
    // Recording stops first, so anything drawn after this call cannot change the texts compared or
    // those named by TextsIn.
    RecordDrawnText(nullptr);
    int width = 0, height = 0;
    const uint32_t* const frame = LastPresentedFrame(&width, &height);
    if (!frame)
        return {"no frame was presented"};
    Fixture stored;
    // Load returns true on failure.
    if (Load(name, stored))
        return {"no fixture at " + FixturePath(name)};
    return Differences(Measure(frame, width, height), stored, width);
}

void ExpectGoldenFrame(const std::string& name, const std::string& pngdir)
{
    const std::string png = pngdir + "/" + name + ".png";
    // The PNG is written in both modes, so a stored frame or a failing one can be looked at;
    // SaveLastFramePng is expected to return false on success.
    EXPECT_FALSE(SaveLastFramePng(png.c_str())) << png;
    if (storing) {
        // The recorder is stopped here too, because this branch never reaches CompareGoldenFrame.
        RecordDrawnText(nullptr);
        // A run that stores passes whatever it draws: a machine that checks the code must compare.
        if (std::getenv("CI")) {
            ADD_FAILURE() << name << ": golden frames are never stored where CI is set";
            return;
        }
        int width = 0, height = 0;
        const uint32_t* const frame = LastPresentedFrame(&width, &height);
        ASSERT_NE(frame, nullptr) << name << ": no frame was presented";
        // Store returns true on failure, which ends the test here before the stored message is
        // printed.
        ASSERT_FALSE(Store(name, Measure(frame, width, height))) << FixturePath(name);
        printf("stored %s\n", FixturePath(name).c_str());
        return;
    }
    const std::vector<std::string> differences = CompareGoldenFrame(name);
    // At most SHOWN failures each name one difference: 11 differences give 8 such failures and one
    // more saying and 3 differences more.
    for (size_t i = 0; i < std::min<size_t>(differences.size(), SHOWN); i++)
        ADD_FAILURE() << name << ": look at " << png << "; if the change is meant, make golden\n  " << differences[i];
    if (differences.size() > SHOWN)
        ADD_FAILURE() << name << ": and " << differences.size() - SHOWN << " differences more";
}

// GoogleTest calls this to print a test parameter, so a row shows up by its name.
void PrintTo(const TextBreak& row, std::ostream* const out)
{
    *out << row.name;
}

std::vector<TextBreak> TextBreaks(const bool shadows)
{
    // Each as small as a fault can be: a pixel, a rounding step, 8 of 255 in one channel.
    const std::vector<TextBreak> all = {
        //                 aliased  rounding  lower  tint      shadowless
        {"none",          {false,   0,        0,     0,        false}, false},
        {"aliased",       {true,    0,        0,     0,        false}, false},
        {"roundingup",    {false,   1,        0,     0,        false}, false},
        {"roundingdown",  {false,   -1,       0,     0,        false}, false},
        {"onepixellower", {false,   0,        1,     0,        false}, false},
        {"greenby8",      {false,   0,        0,     0x000800, false}, false},
        {"shadowless",    {false,   0,        0,     0,        true},  true},
    };
    // Without shadows the shadowless row is dropped, leaving 6 of the 7 rows.
    std::vector<TextBreak> rows;
    for (const TextBreak& row : all)
        if (shadows || !row.shadows)
            rows.push_back(row);
    return rows;
}

void ExpectBreakSeen(const std::string& name, const TextBreak& row, const std::string& pngdir)
{
    const std::string png = pngdir + "/" + name + "-" + row.name + ".png";
    EXPECT_FALSE(SaveLastFramePng(png.c_str())) << png;
    const std::vector<std::string> differences = CompareGoldenFrame(name);
    // Any set fault field makes the row one that must produce a difference; only the row none,
    // with no field set, must match exactly.
    if (row.faults.aliased || row.faults.rounding || row.faults.lower || row.faults.tint || row.faults.shadowless)
        EXPECT_FALSE(differences.empty()) << name << " drawn " << row.name << " (" << png << ") passes as golden";
    else
        EXPECT_TRUE(differences.empty()) << name << " drawn with the fault path but no fault: "
                                         << differences.front();
}
