/*
 * Each check logs the caller's error text with the offending value and returns a Refusal,
 * REFUSED_NONE when the value is accepted. A non-zero result refuses. Handlers check their fields
 * this way before any state changes, and they pass received names and chat lines through the two
 * cleaners.
 */
#include "game/net/checks.h"

#include "game/model/catalogue.h"
#include "game/model/records.h"
#include "game/model/state.h"
#include "game/shell/debuglog.h"

Refusal CheckPlayer(int32_t index, const char* error)
{
    if (IsValidPlayer(index))
        return REFUSED_NONE;
    debuglog << error << " (" << index << ")\n";
    return REFUSED_NOPLAYER;
}

Refusal CheckUnit(int32_t id, UnitRef* found, const char* error)
{
    // *found is written only when IsUnit confirms the unit, so on refusal the caller's UnitRef
    // stays as it was.
    const UnitRef unit = FindUnit(id);
    if (IsUnit(unit.player, unit.unit)) {
        *found = unit;
        return REFUSED_NONE;
    }
    debuglog << error << " (id " << id << ")\n";
    return REFUSED_NOUNIT;
}

Refusal CheckSquare(int32_t x, int32_t y, const char* error)
{
    if (InBounds(x, y))
        return REFUSED_NONE;
    debuglog << error << " (" << x << ", " << y << ")\n";
    return REFUSED_OFFMAP;
}

Refusal CheckSpell(int32_t spell, const char* error)
{
    // The index must fit both spellcount and the size of spells.
    if (spell >= 0 && spell < spellcount && (size_t)spell < spells.size())
        return REFUSED_NONE;
    debuglog << error << " (spell " << spell << ")\n";
    return REFUSED_NOSPELL;
}

Refusal CheckUnitType(int32_t type, const char* error)
{
    // Unit types count from 1, so type 0 is refused.
    if (type >= 1 && type <= unittypecount)
        return REFUSED_NONE;
    debuglog << error << " (type " << type << ")\n";
    return REFUSED_NOUNITTYPE;
}

Refusal CheckFields(bool bad, const char* kind)
{
    if (!bad)
        return REFUSED_NONE;
    debuglog << "ERROR: " << kind << " message with a field out of range; ignored.\n";
    return REFUSED_FIELDS;
}

std::string CleanName(const std::string& name)
{
    // At most PLAYERNAMESIZE - 1 bytes are kept, and every byte outside 0x20..0x7E becomes '?'.
    std::string clean = name.substr(0, PLAYERNAMESIZE - 1);
    for (char& c : clean)
        if ((unsigned char)c < 0x20 || (unsigned char)c > 0x7E)
            c = '?';
    return clean;
}

void NotBuiltYet(const char* what)
{
    debuglog << "Not built yet: " << what << "; the message changes nothing.\n";
}

std::string CleanChat(const std::string& line)
{
    std::string clean = line;
    // Unlike CleanName, there is no length cut, and bytes above 0x7F pass unchanged.
    for (char& c : clean)
        if ((unsigned char)c < 0x20 || (unsigned char)c == 0x7F)
            c = '?';
    return clean;
}
