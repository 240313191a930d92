// The validator of the shipped manual: every page of Lumeth.dll in the game directory is checked
// against what the help screen reads (the number scheme, the text limit, the picture cell) and shows
// (the title, tab and text boxes in the game's own fonts), and its figures against the catalogue.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "game/model/catalogue.h"
#include "game/model/records.h"
#include "game/model/strids.h"
#include "game/model/strings.h"
#include "game/screens/help.h"
#include "game/shell/display.h"
#include "game/shell/fonts.h"
#include "platform/files.h"
#include "platform/font.h"
#include "platform/gdi.h"
#include "platform/window.h"
#include "tests/game/support/testscreen.h"
#include "media.h"
#include "shipped.h"

namespace {

// Indexes into the game's fonts table: folder names and page bodies are measured in
// fonts[FONT_HELP], page titles in fonts[FONT_HELPTITLE].
enum : int32_t { FONT_HELP = 3, FONT_HELPTITLE = 5 };

// One page as the help module holds it: its folder's index into helpfolders, its index within that
// folder, the title and body strings, the picture's cell and sheet numbers, and whether its NEXT
// number says another page follows.
struct Page {
    int32_t folder, page;
    std::string title, body;
    int32_t cell, sheet;
    bool next;
};

class Manual : public Shipped {
protected:
    void SetUp() override
    {
        Shipped::SetUp();
        // Both calls return true on failure, so either failure stops the fixture. The screen is
        // opened first, in the game directory, and olddir keeps the directory that TearDown
        // returns to.
        ASSERT_FALSE(OpenTestScreen(GORV_DIST_DIR, &olddir));
        ASSERT_FALSE(LumethGo());
        for (int32_t f = 0; f < (int32_t)helpfolders.size(); f++)
            for (int32_t p = 0; p < MAXHELPPAGES; p++) {
                // Each field's resource number is the folder base plus the page plus that field's
                // offset. For example, folder 2 page 3 is read at 2 * HELP_FOLDERSTRIDE + 3 +
                // HELP_TITLE.
                const uint32_t n = HELP_FOLDERSTRIDE * (uint32_t)f + (uint32_t)p;
                pages.push_back(Page{ f, p, LoadHelpString(n + HELP_TITLE), LoadHelpString(n + HELP_BODY),
                                      LoadHelpNumber(n + HELP_PICTURE), LoadHelpNumber(n + HELP_SHEET),
                                      LoadHelpNumber(n + HELP_NEXT) != 0 });
                // The page whose NEXT is zero is still kept, but the pages after it are never
                // read. A folder whose pages all say next is cut at MAXHELPPAGES.
                if (!pages.back().next)
                    break;
            }
        // The DC is only for measuring and drawing into the back buffer, and it must stay open
        // until TearDown closes it.
        dc = OpenSurfaceDC(backbuffer);
    }
    void TearDown() override
    {
        CloseDC(dc);
        // TearDown undoes SetUp in reverse order: the DC first, then the help module, and last the
        // screen, which restores olddir.
        UnloadHelpModule();
        CloseTestScreen(olddir);
    }
    // The pages of the folder of that name.
    std::vector<const Page*> Folder(const std::string& name) const
    {
        // The pointers are into pages, in load order, so they stay valid only while pages is not
        // changed. An unknown folder name gives an empty list.
        std::vector<const Page*> out;
        for (const Page& p : pages)
            if (helpfolders[p.folder].name == name)
                out.push_back(&p);
        return out;
    }
    const Page* Titled(const std::string& folder, const std::string& title) const
    {
        // If two pages in the folder share a title, the first one found is returned.
        for (const Page* p : Folder(folder))
            if (p->title == title)
                return p;
        return nullptr;
    }
    std::vector<Page> pages;
    GdiDC* dc = nullptr;
    std::string olddir;
};

TEST_F(Manual, EveryFolderHasPagesAndANameThatFitsItsTab)
{
    ASSERT_GE(helpfolders.size(), 1u);
    ASSERT_LE(helpfolders.size(), (size_t)MAXHELPFOLDERS);
    SelectDCFont(dc, fonts[FONT_HELP]);
    for (const HelpFolder& folder : helpfolders) {
        EXPECT_FALSE(folder.name.empty());
        const GdiSize size = MeasureDCText(dc, folder.name);
        // A folder name may be at most 80 pixels wide in the help font and no taller than the tab.
        EXPECT_LE(size.width, 80) << folder.name;
        EXPECT_LE(size.height, helptabheight) << folder.name;
    }
}

TEST_F(Manual, EveryPageHasItsFieldsWithinWhatTheScreenReads)
{
    for (const Page& p : pages) {
        const std::string where = helpfolders[p.folder].name + " page " + std::to_string(p.page) + " \"" + p.title + "\"";
        EXPECT_FALSE(p.title.empty()) << where;
        EXPECT_FALSE(p.body.empty()) << where;
        // A text the buffer cut would end exactly at its limit.
        EXPECT_LT(p.body.size(), (size_t)HELPBUFFERSIZE - 1) << where;
        EXPECT_GE(p.cell, 0) << where;
        EXPECT_LT(p.cell, HELPSHEETCELLS) << where;
        EXPECT_TRUE(p.sheet == HELPSHEET_UNITS || p.sheet == HELPSHEET_SPELLS || p.sheet == HELPSHEET_TERRAIN) << where;
        EXPECT_LT(p.page, MAXHELPPAGES) << where;
    }
}

TEST_F(Manual, EveryPictureIsADrawnCellOfItsSheet)
{
    // p.sheet indexes this array directly, so its order must follow the sheet numbers. ReadPicture
    // returns an empty string on success and a message otherwise.
    const char* const sheets[] = { "units.bmp", "spellicon.bmp", "terrain.bmp" };
    Picture pictures[3];
    for (int i = 0; i < 3; i++)
        ASSERT_EQ(ReadPicture("Brackwel.dll", sheets[i], pictures[i]), "") << sheets[i];
    for (const Page& p : pages) {
        // A sheet outside 0..2 is already reported by the fields test. Skipping it here keeps
        // pictures[p.sheet] in bounds.
        if (p.sheet < 0 || p.sheet > 2)
            continue;
        EXPECT_TRUE(CellDrawn(pictures[p.sheet], p.cell))
            << helpfolders[p.folder].name << " page " << p.page << " \"" << p.title << "\": cell " << p.cell << " of "
            << sheets[p.sheet] << " is empty";
    }
}

TEST_F(Manual, EveryTitleAndTextFitsItsBox)
{
    for (const Page& p : pages) {
        const std::string where = helpfolders[p.folder].name + " page " + std::to_string(p.page) + " \"" + p.title + "\"";
        SelectDCFont(dc, fonts[FONT_HELPTITLE]);
        EXPECT_LE(MeasureDCText(dc, p.title).width, 520) << where;
        SelectDCFont(dc, fonts[FONT_HELP]);
        // The body is word-wrapped in the 600-pixel-wide box from (140,140) to (740,500). The
        // value returned must not exceed 360, the box's height.
        EXPECT_LE(DrawDCText(dc, p.body, { 140, 140, 740, 500 }, TEXT_WORDBREAK), 360) << where;
    }
}

TEST_F(Manual, TheCatalogueHasItsPagesWithItsOwnFigures)
{
    // A spell's page is its place in the table; a name too long for the title's line is shortened.
    const std::vector<const Page*> spellpages = Folder("Spells");
    // Spell pages are matched by position, so spellpages[i] must be spell i, and the two counts
    // must be equal.
    ASSERT_EQ(spellpages.size(), spells.size());
    for (size_t i = 0; i < spells.size(); i++) {
        const std::string name = GetString(STR_SPELLTITLE + (uint32_t)spells[i].number);
        const Page* p = spellpages[i];
        // The spell's name must start with the page title. A page titled "Flame" passes for the
        // name "Flame Wall", but a page titled "Flame Wall" fails for the name "Flame".
        EXPECT_EQ(name.rfind(p->title, 0), 0u) << name << " is titled " << p->title;
        EXPECT_NE(p->body.find("Mana " + std::to_string(spells[i].mana) + ", range " + std::to_string(spells[i].range)),
                  std::string::npos) << name;
        EXPECT_EQ(p->cell, spells[i].picture) << name;
        EXPECT_EQ(p->sheet, HELPSHEET_SPELLS) << name;
    }
    for (size_t i = 0; i < abilities.size(); i++) {
        const std::string name = GetString(STR_ABILITYTITLE + (uint32_t)abilities[i].number);
        const Page* p = Titled("Abilities", name);
        ASSERT_NE(p, nullptr) << name;
        // The ability's help string must open the page body, not merely appear somewhere in it.
        EXPECT_EQ(p->body.find(GetString(STR_ABILITYHELP + (uint32_t)abilities[i].number)), 0u) << name;
        EXPECT_EQ(p->cell, abilities[i].picture) << name;
    }
    const struct {
        TypeKind kind;
        const char* folder;
    } kinds[] = { { KIND_BUYABLE, "Units" }, { KIND_SETUPFORM, "Units" }, { KIND_WARLORD, "Warlords" },
                  { KIND_NEUTRAL, "Guards" }, { KIND_SUMMONED, "Summons" } };
    int32_t typepages = 0;
    for (const auto& k : kinds)
        for (const int32_t t : RealTypes()) {
            if (KindOfType(t) != k.kind)
                continue;
            const std::string name = GetString(STR_UNITNAME + (uint32_t)t);
            const Page* p = Titled(k.folder, name);
            ASSERT_NE(p, nullptr) << name << " in " << k.folder;
            typepages++;
            // The four figures sit 100 apart. For type 4: attack at STR_UNITSTAT + 4, life at
            // +104, moves at +204 and range at +304.
            std::string stats = "Attack " + std::to_string(GetResNumber(STR_UNITSTAT + (uint32_t)t)) + ", life "
                + std::to_string(GetResNumber(STR_UNITSTAT + (uint32_t)t + 100)) + ", moves "
                + std::to_string(GetResNumber(STR_UNITSTAT + (uint32_t)t + 200)) + ", range "
                + std::to_string(GetResNumber(STR_UNITSTAT + (uint32_t)t + 300));
            EXPECT_NE(p->body.find(stats), std::string::npos) << name;
            EXPECT_EQ(p->cell, GetResNumber(STR_UNITPICTURE + (uint32_t)t)) << name;
            EXPECT_EQ(p->sheet, HELPSHEET_UNITS) << name;
            if (k.kind == KIND_BUYABLE) {
                EXPECT_NE(p->body.find("Price: " + std::to_string(GetResNumber(STR_UNITCOST + (uint32_t)t)) + " gold."),
                          std::string::npos) << name;
            }
        }
    // Each type found adds one, so equality means the four folders hold no page beyond one for
    // each type. Buyable and setup-form types share the Units folder.
    EXPECT_EQ(typepages, (int32_t)(Folder("Units").size() + Folder("Warlords").size() + Folder("Guards").size()
                                   + Folder("Summons").size()));
}

// A warlord's page speaks of the warlord as its description does: a woman's page never says he.
TEST_F(Manual, EveryWarlordsPageKeepsToOnePronoun)
{
    const std::set<std::string> hers = { "she", "her", "hers", "herself" };
    const std::set<std::string> his = { "he", "his", "him", "himself" };
    const std::vector<const Page*> warlords = Folder("Warlords");
    ASSERT_FALSE(warlords.empty());
    for (const Page* p : warlords) {
        bool she = false, he = false;
        std::string word;
        // The trailing space flushes the last word. Any non-letter ends a word, so "he's" yields
        // "he" and then "s".
        for (const char c : p->body + " ") {
            if (std::isalpha(static_cast<unsigned char>(c))) {
                word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                continue;
            }
            // Once a pronoun is seen the flag stays set, so a single "he" anywhere in a body that
            // also says "she" fails the page.
            she = she || hers.count(word) != 0;
            he = he || his.count(word) != 0;
            word.clear();
        }
        EXPECT_FALSE(she && he) << p->title << ": " << p->body;
        if (p->title == "Tactician") {
            EXPECT_TRUE(she) << "the Tactician is drawn as a woman";
        }
    }
}

// The rules pages must quote the mine income and the network port from the same numbers the
// catalogue holds, not figures written separately.
TEST_F(Manual, TheFiguresTheRulesPagesQuoteAreTheCataloguesOwn)
{
    const Page* mines = Titled("Basics", "Gold and Mines");
    ASSERT_NE(mines, nullptr);
    EXPECT_NE(mines->body.find("pays " + std::to_string(GetResNumber(STR_MINEINCOME)) + " gold"), std::string::npos);
    const Page* hosting = Titled("Network", "Hosting a Game");
    ASSERT_NE(hosting, nullptr);
    EXPECT_NE(hosting->body.find("TCP port " + std::to_string(GetResNumber(STR_PORT))), std::string::npos);
}

} // namespace
