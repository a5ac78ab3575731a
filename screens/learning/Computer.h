// The toy computer: keys below a display that shows the item of the last key
// tapped. Computer_Level picks the mode when the screen is made: 1 letters,
// 2 shapes, 3 numbers, 4 colours. The mode strip switches modes (and opens
// the spelling quiz) through the loading screen.
#pragma once

#include <string>
#include <vector>

#include "screens/learning/LearningScreen.h"

namespace playroom {

class Computer : public LearningScreen {
    PLAYROOM_SCREEN(Computer)

public:
    engine::Sprite* picture = nullptr;  // item picture or colour swatch; none for numbers
    engine::Label* bigLabel = nullptr;  // letters and numbers
    engine::Label* wordLabel = nullptr;
    std::vector<engine::Color3B> colours;
    std::vector<std::string> words;
    std::vector<engine::Sprite*> keys;  // key n at [n - 1]
    int selected = 0;                   // item of the last accepted tap

protected:
    Computer() = default;
    bool initContent() override;
    bool touchBegan(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;

private:
    int mode_ = 0;
    void addLetters();
    void addShapes();
    void addNumbers();
    void addColours();
    void addKeyRow(const std::vector<engine::Vec2>& places);
    engine::Label* showBig(const std::string& text, engine::Vec2 pos);
    engine::Label* showWord(int n, engine::Vec2 pos);
    void show(int n);
};

}  // namespace playroom
