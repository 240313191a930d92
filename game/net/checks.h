// Checks of received field values, shared by the handlers: each answers why the value is refused
// (REFUSED_NONE when it is not, so a check reads as true when it refused) and logs its "ERROR: " line.
#pragma once
#include <cstdint>
#include <string>

#include "game/model/queries.h"
#include "game/model/refusals.h"

Refusal CheckPlayer(int32_t index, const char* error);             // index names no record in p
Refusal CheckUnit(int32_t id, UnitRef* found, const char* error);  // no unit has that id
Refusal CheckSquare(int32_t x, int32_t y, const char* error);      // (x, y) lies off the map
Refusal CheckSpell(int32_t spell, const char* error);              // spell indexes no spell of the table
Refusal CheckUnitType(int32_t type, const char* error);            // type is no catalogue unit type
Refusal CheckFields(bool bad, const char* kind);                   // some field could not be read
std::string CleanName(const std::string& name);                    // cut to a record's name field, unprintables as '?'
void NotBuiltYet(const char* what);                                // logs that the rule a message needs is still to come
std::string CleanChat(const std::string& line);                    // control characters as '?'
