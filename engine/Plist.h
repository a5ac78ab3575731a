// A small reader for XML property lists: the top-level dictionary as key ->
// text of its value. Particle descriptions need no more, and it builds where
// no XML library does (the browser build).
#pragma once

#include <map>
#include <string>
#include <vector>

namespace engine {

// Fills `out` with each <key> of <plist><dict> and the text of the element
// after it ("" for an empty element such as <true/>, a nested <dict> or
// <array>). Entities and CDATA are decoded; comments, the XML declaration and
// the DOCTYPE are skipped. False when the bytes are not well-formed XML or
// hold no <plist><dict>; `out` is then left as it was.
bool readPlistDict(const std::vector<unsigned char>& bytes, std::map<std::string, std::string>& out);

}  // namespace engine
