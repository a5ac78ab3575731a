/*
 * Turns whole strings into bounded integers and refuses whatever does not fit exactly. The text is
 * read as unsigned digits, then sign and range are applied; the int overload and parseSize() build
 * on the long long one. Outputs are written only on success, so a failed call leaves the caller's
 * values as they were.
 */
#include "engine/Numbers.h"

namespace engine {

namespace {
// Digits only, at least one; false past 2^64 - 1.
bool parseDigits(const std::string& text, size_t from, uint64_t& out) {
    if (from >= text.size()) return false;
    uint64_t v = 0;
    for (size_t i = from; i < text.size(); ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return false;
        auto d = static_cast<uint64_t>(c - '0');
        // Checked before multiplying, since unsigned overflow wraps silently: at v =
        // 1844674407370955161 the digit 5 still passes and 6 fails.
        if (v > (UINT64_MAX - d) / 10) return false;
        v = v * 10 + d;
    }
    out = v;
    return true;
}
}  // namespace

bool parseWhole(const std::string& text, uint64_t& out) { return parseDigits(text, 0, out); }

bool parseWhole(const std::string& text, long long lo, long long hi, long long& out) {
    bool negative = !text.empty() && text[0] == '-';
    uint64_t magnitude = 0;
    if ((negative && lo >= 0) || !parseDigits(text, negative ? 1 : 0, magnitude)) return false;
    long long v;
    if (negative) {
        if (magnitude > static_cast<uint64_t>(INT64_MAX) + 1) return false;
        // The magnitude 2^63 does not fit a long long, so INT64_MIN cannot be reached by negating.
        v = magnitude == static_cast<uint64_t>(INT64_MAX) + 1 ? INT64_MIN : -static_cast<long long>(magnitude);
    } else {
        if (magnitude > static_cast<uint64_t>(INT64_MAX)) return false;
        v = static_cast<long long>(magnitude);
    }
    if (v < lo || v > hi) return false;
    out = v;
    return true;
}

bool parseWhole(const std::string& text, int lo, int hi, int& out) {
    long long v = 0;
    if (!parseWhole(text, static_cast<long long>(lo), static_cast<long long>(hi), v)) return false;
    out = static_cast<int>(v);
    return true;
}

bool parseSize(const std::string& text, int lo, int hi, int& width, int& height) {
    // Splits at the first x; a second one then fails as a non-digit, so "3x4x5" is refused.
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    if (!parseWhole(text.substr(0, x), lo, hi, w) || !parseWhole(text.substr(x + 1), lo, hi, h)) return false;
    width = w;
    height = h;
    return true;
}

}  // namespace engine
