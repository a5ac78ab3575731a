/*
 * Keeps a text node's content size equal to the measured size of its text. Changes to the text,
 * outline or boldness go through remeasure(), which also bumps the revision; a new colour leaves
 * the size alone and bumps only the revision.
 */
#include "engine/Label.h"

#include "engine/Font.h"

namespace engine {

Label::Label() { anchor_ = {0.5f, 0.5f}; }

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float size) {
    auto* l = makeNode(new Label());
    l->text_ = text;
    l->font_ = fontFile;
    l->fontSize_ = size;
    l->remeasure();
    return l;
}

void Label::remeasure() {
    ++revision_;
    Font* f = Font::get(font_);
    if (!f) {
        size_ = {};
        return;
    }
    auto m = f->measure(text_, fontSize_);
    // Bold is drawn as a one-pixel dilation, so it widens the text by one on each side.
    float extra = static_cast<float>(2 * outlineWidth_ + (bold_ ? 2 : 0));
    // An outline of 2 together with bold adds 2 * 2 + 2 = 6 to both width and height.
    size_ = {m.width + extra, m.height + extra};
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    remeasure();
}

void Label::setTextColor(Color4B c) {
    color_ = {c.r, c.g, c.b};
    textAlpha_ = c.a;
    ++revision_;
}

void Label::enableOutline(Color4B color, int width) {
    outlineColor_ = color;
    outlineWidth_ = width < 0 ? 0 : width;
    remeasure();
}

void Label::enableBold() {
    bold_ = true;
    remeasure();
}

std::string Label::dumpExtra() const {
    std::string out = " text=\"";
    for (char ch : text_) {
        // Escaped so that a quote inside the text is not taken for the closing one.
        if (ch == '"' || ch == '\\') out += '\\';
        out += ch;
    }
    out += '"';
    return out;
}

}  // namespace engine
