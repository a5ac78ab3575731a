// The one strict reader of numbers given on a command line: the whole text
// is the number (digits only, a minus sign only where negatives are allowed,
// no spaces, no "+", no "0x"), and it must lie within the range asked for.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

bool parseWhole(const std::string& text, long long lo, long long hi, long long& out);
bool parseWhole(const std::string& text, int lo, int hi, int& out);
// 0 to 2^64 - 1 (random seeds).
bool parseWhole(const std::string& text, uint64_t& out);
// "WxH", each side within [lo, hi].
bool parseSize(const std::string& text, int lo, int hi, int& width, int& height);

}  // namespace engine
