// The spelling quiz: one item of one category (Computer_Level 1 letters,
// 2 numbers, 3 shapes, 4 colours), word Speling_No of its list, a row of
// blanks to fill from an on-screen keyboard, and five buttons: categories,
// answer, sound, previous and next word. Every new word or category is a new
// screen.
#pragma once

#include <string>
#include <vector>

#include "screens/learning/LearningScreen.h"

namespace playroom {

class Spelling_View : public LearningScreen {
    PLAYROOM_SCREEN(Spelling_View)

public:
    int logNumber = 1;
    std::vector<engine::Sprite*> letterKeys;  // key n at [n - 1], tag 64 + n
    std::vector<engine::Sprite*> buttons;     // button i at [i - 1]
    engine::Sprite* picture = nullptr;        // categories 1, 3 and 4
    engine::Sprite* deleteButton = nullptr;
    engine::Label* numeral = nullptr;        // category 2
    std::vector<engine::Label*> hintLetters;  // k at [k - 1]
    std::vector<engine::Label*> answerBlanks;
    bool answerShown = false;
    // Next blank to fill; L + 1 once all are filled. Gaps (the space of
    // "Ice Cream") come filled and are stepped over.
    int typedCount = 1;
    std::vector<std::string> words;
    engine::Layer* categoryPopUp = nullptr;
    engine::Sprite* popUpFrame = nullptr;
    engine::Sprite* dimOverlay = nullptr;
    std::vector<engine::Sprite*> categoryItems;  // c at [c - 1]
    std::vector<engine::Color3B> colours;

    // Past the last word the list starts again; a new quiz screen in 0.3 s.
    void GotoNext();
    // Judges the filled blanks against the current word.
    void Check_Spelling();

protected:
    Spelling_View() = default;
    bool initContent() override;
    void touchEnded(engine::Touch* touch) override;

private:
    std::string word_;
    int length_ = 0;  // L, characters of the current word
    bool solved_ = false;  // spelled right; the next word follows shortly
    engine::Vec2 popUpPoint_;

    void addItem();
    void addKeyboard();
    void addAnswerRow();
    void addPopUp();
    void setAnswerShown(bool shown);
    void clearAnswer();
    // Fills the gaps, shown as empty places, and moves typedCount past any at it.
    void fillGaps();
    bool isGap(int k) const { return word_[static_cast<size_t>(k - 1)] == ' '; }
    void pressButton(int i);
    void typeLetter(engine::Sprite* key, int n);
    void chooseCategory(int c);
};

}  // namespace playroom
