/*
 * Reads XML bytes into a small tree of elements, then flattens the first dict under the plist root
 * into pairs of key and text. The parser makes one forward pass: document() takes the prolog, the
 * root element and what trails it, and element() calls itself for each child. A step that meets
 * malformed input returns false, and its callers pass that up until the whole parse has failed.
 * Text between tags goes through decode(), while CDATA is kept byte for byte. The caller's map is
 * replaced after everything has succeeded.
 */
#include "engine/Plist.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

struct Element {
    std::string name;
    std::string text;  // the first text (or CDATA) of its own that is not blank
    // A vector of the type still being defined is allowed since C++17.
    std::vector<Element> children;
};

// Deep enough for any property list; a hostile file cannot exhaust the stack.
constexpr int kMaxDepth = 64;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
// Accepts more than XML does, such as a leading digit or any non-ASCII byte. Stopping at the slash
// lets an empty element written true/ give the name true.
bool isNameChar(char c) {
    return !isSpace(c) && c != '<' && c != '>' && c != '/' && c != '=' && c != '"' && c != '\'' && c != '\0';
}

// Picks the length by the size of cp, then puts six bits in each trailing byte. U+00E9 takes two
// bytes: 0xC0 | 3 is 0xC3, and 0x80 | 0x29 is 0xA9. The caller keeps cp at or below 0x10FFFF, so
// four bytes are enough.
void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Text with its entities replaced; an entity it does not know stays as written.
std::string decode(const char* b, const char* e) {
    std::string out;
    out.reserve(static_cast<size_t>(e - b));
    while (b < e) {
        if (*b != '&') {
            out += *b++;
            continue;
        }
        // With no semicolon left, no later ampersand can be an entity either, so the rest is
        // copied in one go.
        const char* semi = static_cast<const char*>(std::memchr(b, ';', static_cast<size_t>(e - b)));
        if (!semi) {
            out.append(b, e);
            break;
        }
        std::string ent(b + 1, semi);
        static const struct {
            const char* name;
            char c;
        } named[] = {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
        bool done = false;
        for (const auto& n : named)
            if (ent == n.name) {
                out += n.c;
                done = true;
            }
        if (!done && ent.size() > 1 && ent[0] == '#') {
            bool hex = ent[1] == 'x' || ent[1] == 'X';
            const char* digits = ent.c_str() + (hex ? 2 : 1);
            char* stop = nullptr;
            unsigned long cp = std::strtoul(digits, &stop, hex ? 16 : 10);
            // The whole of the digits must be used up: #x41 gives 65, the letter A, while #x with
            // no digits and #12z are left as text. Zero is refused, as are values past the end of
            // Unicode, including those strtoul caps on overflow.
            if (*digits && stop && *stop == '\0' && cp > 0 && cp <= 0x10FFFF) {
                appendUtf8(out, static_cast<uint32_t>(cp));
                done = true;
            }
        }
        // On success the entity is stepped over and its result is not scanned again, so &amp;lt;
        // becomes &lt; and not a bare bracket. On failure just the ampersand is copied, and the
        // scan goes on right behind it, where another entity may start before that same semicolon.
        if (done) b = semi + 1;
        else out += *b++;
    }
    return out;
}

bool blank(const std::string& s) {
    for (char c : s)
        if (!isSpace(c)) return false;
    return true;
}

// Holds two pointers into the caller's bytes and copies out what it keeps, so the bytes must
// outlive the parser but not the elements it fills.
class Parser {
public:
    Parser(const char* b, const char* e) : p_(b), end_(e) {}

    bool document(Element& root) {
        // A UTF-8 byte order mark may lead.
        if (end_ - p_ >= 3 && std::memcmp(p_, "\xEF\xBB\xBF", 3) == 0) p_ += 3;
        // Empty input stops here, since at() compares the remaining length before it touches a
        // byte.
        if (!misc() || !at("<") || !element(root, 0) || !misc()) return false;
        // Anything but space, declarations and comments after the root, such as a second element,
        // leaves p_ short of the end and fails the document.
        return p_ == end_;
    }

private:
    bool at(const char* s) const {
        size_t n = std::strlen(s);
        return static_cast<size_t>(end_ - p_) >= n && std::memcmp(p_, s, n) == 0;
    }
    // On failure p_ has already moved near the end and is not put back, so callers must give up
    // and not try another reading.
    bool skipPast(const char* s) {
        size_t n = std::strlen(s);
        for (; static_cast<size_t>(end_ - p_) >= n; ++p_)
            if (std::memcmp(p_, s, n) == 0) {
                p_ += n;
                return true;
            }
        return false;
    }
    void skipSpace() {
        while (p_ < end_ && isSpace(*p_)) ++p_;
    }
    // The DOCTYPE, with an internal subset in brackets and quoted strings.
    bool doctype() {
        // The scan starts on the opening bracket of the DOCTYPE itself. A closing angle bracket
        // ends it when outside quotes and outside square brackets, so declarations in the internal
        // subset do not cut it short.
        char quote = 0;
        int brackets = 0;
        for (; p_ < end_; ++p_) {
            char c = *p_;
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '[') {
                ++brackets;
            } else if (c == ']') {
                --brackets;
            } else if (c == '>' && brackets <= 0) {
                ++p_;
                return true;
            }
        }
        return false;
    }
    // What may stand outside the root element: space, declarations, comments.
    bool misc() {
        for (;;) {
            skipSpace();
            if (at("<?")) {
                if (!skipPast("?>")) return false;
            } else if (at("<!--")) {
                if (!skipPast("-->")) return false;
            } else if (at("<!DOCTYPE")) {
                if (!doctype()) return false;
            } else {
                return true;
            }
        }
    }
    bool name(std::string& out) {
        const char* b = p_;
        while (p_ < end_ && isNameChar(*p_)) ++p_;
        out.assign(b, p_);
        return !out.empty();
    }
    // After the element's name: its attributes (read and dropped) up to > or />.
    bool attributes(bool& empty) {
        for (;;) {
            skipSpace();
            if (at("/>")) {
                p_ += 2;
                empty = true;
                return true;
            }
            if (at(">")) {
                ++p_;
                empty = false;
                return true;
            }
            std::string attr;
            if (!name(attr)) return false;
            skipSpace();
            if (!at("=")) return false;
            ++p_;
            skipSpace();
            if (p_ >= end_ || (*p_ != '"' && *p_ != '\'')) return false;
            char quote = *p_++;
            // Jumping straight to the matching quote lets a value hold angle brackets, slashes or
            // the other kind of quote without ending the tag.
            const char* close = static_cast<const char*>(std::memchr(p_, quote, static_cast<size_t>(end_ - p_)));
            if (!close) return false;
            p_ = close + 1;
        }
    }
    void addText(Element& e, std::string text) {
        // Later runs are dropped, not joined: text split by a comment keeps the part before it.
        // Surrounding space is kept.
        if (e.text.empty() && !blank(text)) e.text = std::move(text);
    }
    // Expects p_ on the opening bracket and, on success, leaves it just past the element's end.
    // The root has depth 0, so 65 levels parse and the next one fails.
    bool element(Element& e, int depth) {
        if (depth > kMaxDepth) return false;
        ++p_;  // '<'
        if (!name(e.name)) return false;
        bool empty = false;
        if (!attributes(empty)) return false;
        if (empty) return true;
        for (;;) {
            if (p_ >= end_) return false;
            // The longer openings must be tested before the plain bracket, as each of them also
            // starts with it.
            if (at("</")) {
                p_ += 2;
                std::string closing;
                if (!name(closing) || closing != e.name) return false;
                skipSpace();
                if (!at(">")) return false;
                ++p_;
                return true;
            }
            if (at("<!--")) {
                if (!skipPast("-->")) return false;
            } else if (at("<![CDATA[")) {
                p_ += 9;
                const char* b = p_;
                if (!skipPast("]]>")) return false;
                addText(e, std::string(b, p_ - 3));
            } else if (at("<?")) {
                if (!skipPast("?>")) return false;
            } else if (at("<")) {
                e.children.emplace_back();
                // The reference to the new child stays good during the call, because the recursion
                // adds to the child's own list and not to this one.
                if (!element(e.children.back(), depth + 1)) return false;
            } else {
                // The byte here is not an opening bracket, so at least one is consumed and the
                // loop moves on.
                const char* b = p_;
                while (p_ < end_ && *p_ != '<') ++p_;
                addText(e, decode(b, p_));
            }
        }
    }

    const char* p_;
    const char* end_;
};

// Looks at direct children in document order; deeper matches are not found.
const Element* firstChild(const Element& e, const char* name) {
    for (const Element& c : e.children)
        if (c.name == name) return &c;
    return nullptr;
}

}  // namespace

bool readPlistDict(const std::vector<unsigned char>& bytes, std::map<std::string, std::string>& out) {
    const char* b = reinterpret_cast<const char*>(bytes.data());
    Parser parser(b, b + bytes.size());
    Element root;
    if (!parser.document(root) || root.name != "plist") return false;
    const Element* dict = firstChild(root, "dict");
    if (!dict) return false;
    std::map<std::string, std::string> kv;
    const auto& items = dict->children;
    // The step is one, not two, so a value is itself looked at as a possible key. The sequence key
    // a, key b, integer 3 gives a = b and b = 3. A repeated key keeps its last value, and a key
    // with nothing after it is dropped.
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].name != "key") continue;
        if (i + 1 >= items.size()) break;
        kv[items[i].text] = items[i + 1].text;
    }
    out = std::move(kv);
    return true;
}

}  // namespace engine
