// A client's join that ends without a game: the error screen says why, in the player's words, and
// the bytes a host sends first tell a Gorvanel game from some other program listening on the port.
#pragma once
#include <string>

// What an address is, in the player's words: the texts that refuse one end with it.
extern const char* const addressform;

// Ends the join to hostaddress that failed with error (a NETERR_ code; NETERR_TIMEDOUT: no answer in
// time, NETERR_PROTOCOL: the peer is no Gorvanel game): the network is cleaned up, and the error screen
// "Couldn't Connect", which returns to the address entry, says its sentence and the cause on a line of
// its own.
void FailJoin(int error);

// A join that does not start: typed, the line as typed into the address field, has a character the
// field refused and is no address. The error screen says so, and returns to the entry as it was (the
// refusal standing), not to a fresh one.
void RefuseTypedAddress(const std::string& typed);

// Whether bytes, all that a joining client has received so far, can be the start of a host's answer to
// the join: a player record or the host's version, framed as every message is.
bool CouldBeJoinAnswer(const std::string& bytes);
