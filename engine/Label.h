// A line of text in a TrueType font. Its content size is the measured size
// of the text (plus the outline on every side), which is what is drawn.
#pragma once

#include <string>

#include "engine/Node.h"

namespace engine {

class Label : public Node {
public:
    // Never null: an unreadable font gives an empty label of size 0 (one log line).
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float size);
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // The text colour tints the glyphs; it is the node's colour, alpha included.
    void setTextColor(Color4B c);
    Color4B getTextColor() const { return {color_.r, color_.g, color_.b, textAlpha_}; }
    void enableOutline(Color4B color, int width);
    void enableBold();
    bool isBold() const { return bold_; }
    int getOutlineWidth() const { return outlineWidth_; }
    Color4B getOutlineColor() const { return outlineColor_; }
    float getFontSize() const { return fontSize_; }
    const std::string& getFontFile() const { return font_; }
    uint8_t getTextAlpha() const { return textAlpha_; }

    const char* kindName() const override { return "Label"; }
    std::string dumpExtra() const override;
    // Bumped whenever what the text looks like changes (the renderer caches glyph bitmaps).
    unsigned revision() const { return revision_; }

protected:
    Label();
    void remeasure();
    std::string text_, font_;
    float fontSize_ = 12;
    uint8_t textAlpha_ = 255;
    int outlineWidth_ = 0;
    Color4B outlineColor_{0, 0, 0, 255};
    bool bold_ = false;
    unsigned revision_ = 0;
};

}  // namespace engine
