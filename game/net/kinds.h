// The 31 message kinds: the character that starts each body, who may send it, how long it may be, and
// the handler that obeys it (dispatch.cpp holds the table).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/model/refusals.h"

enum : char {
    MSG_CONNECT = '{',
    MSG_VERSION = '$',
    MSG_CREATEPLAYER = '*',
    MSG_DROPPLAYER = '}',
    MSG_CHAT = 'a',
    MSG_SETGS = 'q',
    MSG_STOP = 'z',
    MSG_MAPDATA = '@',
    MSG_WORLDTYPE = '-',
    MSG_WARLORDSELECTED = 'w',
    MSG_CREATEUNIT = '/',
    MSG_DEPLOYUNIT = '_',
    MSG_BEGINNEXTTURN = '^',
    MSG_NEXTTURN = 'n',
    MSG_ADVANCEDAY = 'b',
    MSG_MOVEREQUEST = 'f',
    MSG_MOVE = '#',
    MSG_NEXTUNIT = '.',
    MSG_UPGRADEUNIT = '!',
    MSG_ATTACKREQUEST = '?',
    MSG_ATTACK = 'k',
    MSG_SPELLREQUEST = 'i',
    MSG_CASTSPELL = '[',
    MSG_RESIST = 'x',
    MSG_GAMESETTING = '1',
    MSG_KILLUNIT = '`',
    MSG_ADDEXPERIENCE = '%',
    MSG_DONESHOPPING = '&',
    MSG_WINNER = '(',
    MSG_SETMONEY = ')',
    MSG_FORCESETMONEY = 'e',
};

// Where a message came from; each kind lists the sources it is taken from.
enum : uint8_t {
    FROM_HOST = 1,          // a client hears it from the host
    FROM_CLIENT = 2,        // the host hears it from a joined player
    FROM_PENDING = 4,       // the host hears it from a connection that has not joined yet
    FROM_SELF = 8,          // the host's own door: its player's or the neutral side's action (door.h)
};

// A received message: its text from the kind character on (length byte and ';' removed) and its source.
struct Incoming {
    const std::string& text;
    int32_t socket;         // the connection it came on; NO_SOCKET through the host's door
    int32_t sender;         // host: index of the sending (or acting) player, -1 for a pending connection; client: -1
    uint8_t source;         // the FROM_ source it came from
};

// A kind's handler: why it refused the message, REFUSED_NONE when it did what the message asks.
typedef Refusal (*MessageHandler)(const Incoming& in);

// One row per kind: who may send it, how long it may be, and the handler that obeys it.
struct KindRule {
    char kind;
    const char* name;       // for the log
    uint8_t from;           // FROM_ sources taken
    uint8_t minlength;      // text length, kind character included
    uint8_t maxlength;
    MessageHandler handler;
};

extern const KindRule kindrules[];
extern const size_t kindrulecount;          // 31
const KindRule* FindKindRule(char kind);    // null for a character that names no kind
