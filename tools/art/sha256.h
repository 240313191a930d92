// SHA-256 of a byte string, as lower-case hex: the atlases are pinned by it.
#pragma once
#include <string>

std::string Sha256Hex(const std::string& bytes);
