// Who reads a chat line: a line for everybody reaches every machine; a private one its sender and its
// addressee alone. The host, relaying a private line between two others, neither shows nor logs it.
#pragma once
#include <cstdint>
#include <string>

// The line from player from to to (PUBLICCHAT: everybody) is for this machine's player to read.
bool ChatIsForThisMachine(int32_t from, int32_t to);
// A message's text (kind first) or a whole frame (length byte first) as the log shows it: as LogText
// does, but a private chat line between two others by its players only.
std::string LoggedMessage(const std::string& text);
std::string LoggedFrame(const std::string& frame);
// Host: a received chat line (';' removed) to whoever reads it: every joined human, or the private
// line's sender and addressee.
void RelayChat(const std::string& body, int32_t from, int32_t to);
