// Why a request was refused. The host's checks of a message, the rules' own checks of a step, an
// attack or a cast, and the door that every player action passes (game/net/door.h) answer with one of
// these: REFUSED_NONE (0) when nothing refused it, so a check reads as true when it refused. The reason
// is for the caller and the tests; the log says it in words as well, and no other machine hears it.
#pragma once
#include <cstdint>

enum Refusal : int32_t {
    REFUSED_NONE = 0,
    // The message itself.
    REFUSED_FRAME,          // a frame its length byte does not fit, without its ';', or with a zero byte
    REFUSED_UNKNOWNKIND,    // its first character names no kind
    REFUSED_AFTERWIN,       // the game is won: nothing more changes it
    REFUSED_EARLY,          // a client heard it before the answer to its join
    REFUSED_SENDER,         // its source may not send that kind
    REFUSED_LENGTH,         // longer or shorter than its kind's layout
    REFUSED_FIELDS,         // a field could not be read, or lies out of its range
    // What its fields name.
    REFUSED_NOPLAYER,       // no record in p
    REFUSED_NOUNIT,         // no unit of that id (or index)
    REFUSED_OFFMAP,         // a square off the map
    REFUSED_NOSPELL,        // no spell of that index
    REFUSED_NOUNITTYPE,     // no catalogue unit type, or not of the kind asked for (a warlord's)
    REFUSED_IDINUSE,        // a new unit's id is some unit's already
    REFUSED_VERSION,        // a join from another version of the game
    // Whose it is, and when.
    REFUSED_NOTYOURS,       // the player or unit named is not the sender's
    REFUSED_NOTYOURTURN,    // the turn that runs is another player's, or nobody's
    REFUSED_NOTNOW,         // outside the time for it: the lobby, a closed warlord choice, a deployment
    REFUSED_HOSTONLY,       // only the host decides it
    REFUSED_OWNRECORD,      // the local player's, the host's or the neutral side's record may not be dropped
    REFUSED_TOOFAST,        // a player's chat beyond what everybody can bear
    REFUSED_UNEARNED,       // experience claimed for no look that could earn it
    // A step.
    REFUSED_NOMOVES,        // the unit has no moves left
    REFUSED_TOOFAR,         // more than one square away
    REFUSED_DIAGONAL,       // along neither a row nor a column
    REFUSED_FORCEFIELD,     // onto a force field
    REFUSED_OCCUPIED,       // onto a square the unit may not share
    REFUSED_FORBIDDEN,      // an on-move ability forbids it
    // An attack or a cast.
    REFUSED_OWNUNIT,        // an attack on a unit of the attacker's own side
    REFUSED_NOACTIONS,      // too few actions left (a cast: or too little mana)
    REFUSED_NOROCKS,        // no rock charge left
    REFUSED_DYING,          // the acting unit is dying
    REFUSED_TARGETDYING,    // the target is dying already: its kill is paid
    REFUSED_OUTOFRANGE,     // the target lies beyond the unit's reach
    REFUSED_UNKNOWNSPELL,   // the caster does not know the spell
    REFUSED_CASTINGPLACE,   // the caster stands where nobody casts
    REFUSED_BADTARGET,      // the spell cannot be aimed there
    // The set-up and the end.
    REFUSED_PLACEMENT,      // a deployment outside the player's area, time, purchases or gold
    REFUSED_NOROOM,         // no room for it: a full game, a unit or a map that could not be made
    REFUSED_OTHERSLEFT,     // a claim to the win while others are still on the field
    REFUSED_OUTOFGAME,      // a claim to the win by a player with no army left
};
