#include "screens/learning/Spelling_View.h"

#include <cctype>

#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "screens/learning/LearningContent.h"

using namespace engine;

namespace playroom {

PLAYROOM_REGISTER_SCREEN(Spelling_View)

namespace {

// The order differs from the toy computer's modes, where 2 is shapes and 3 is numbers, so the same
// Computer_Level means something else on each screen.
enum Category { kLetters = 1, kNumbers = 2, kShapes = 3, kColours = 4 };
constexpr int kCategoryCount = 4;
constexpr int kQuizScreenZ = 11;

// Bottom centres of the letter keys A to Z: rows of 5, 8, 9 and 4.
const Vec2 kLetterKeys[learning::kLetterCount] = {
    {349.77f, 242.3f},  {422.65f, 244.8f},  {498.02f, 243.3f},  {568.91f, 244.8f},  {639.79f, 242.8f},
    {243.94f, 193.38f}, {316.82f, 193.38f}, {390.7f, 192.38f},  {464.58f, 193.88f}, {539.46f, 193.38f},
    {613.83f, 193.38f}, {686.21f, 191.88f}, {760.09f, 190.88f}, {211.5f, 138.47f},  {282.88f, 138.47f},
    {356.76f, 140.47f}, {428.64f, 137.97f}, {503.52f, 140.47f}, {576.4f, 139.97f},  {651.27f, 140.47f},
    {729.14f, 139.97f}, {807.52f, 140.47f}, {393.2f, 86.06f},   {468.57f, 87.05f},  {539.46f, 88.05f},
    {620.32f, 86.06f},
};

// Category pop-up, answer, sound, previous word, next word.
const Vec2 kButtons[5] = {
    {318.32f, 116.01f}, {769.58f, 123.f}, {246.44f, 116.01f}, {277.39f, 273.25f}, {721.66f, 273.25f},
};

constexpr float kRowY = 504.87f;
constexpr float kNumberRowY = 492.87f;  // below the big numeral
constexpr float kLetterSize = 80;
constexpr int kTwentyThree = 23;

// Long words are set smaller and closer so that they fit the display.
bool isLong(int length) { return length > 8; }

// The 23 test must come before the length tests: its 11 letters would otherwise start at 300 and
// end at 300 + 10 * 57 = 870 instead of 820. In the other categories nine letters or more start at
// 240 rather than 230, since their steps are shorter: "Watermelon" ends at 240 + 9 * 57 = 753.
float firstBlankX(int category, int wordNo, int length) {
    if (category == kNumbers) {
        if (wordNo == kTwentyThree) return 250;  // "Twentythree" is the longest
        if (length <= 5) return 440;
        if (length <= 7) return 390;
        return 300;
    }
    if (length <= 5) return 280;
    if (length <= 8) return 230;
    return 240;
}

}  // namespace

// The order of the steps matters. addItem sets word_ and length_, which addAnswerRow needs, and
// fillGaps needs the blanks from that row and typedCount already at 1. A Computer_Level of 5, the
// quiz's own thumbnail number, falls outside the categories and becomes 1.
bool Spelling_View::initContent() {
    typedCount = 1;
    logNumber = 1;
    // The loading screen and the quiz itself only ever hand over a category
    // of 1 to 4 and a word of the list; anything else starts at the beginning.
    if (Computer_Level < kLetters || Computer_Level > kColours) Computer_Level = kLetters;
    addFrame();
    addItem();
    addKeyboard();
    addAnswerRow();
    fillGaps();
    addPopUp();
    addModeStrip(5);
    return true;
}

void Spelling_View::addItem() {
    Size w = Director::getInstance()->getWinSize();
    switch (Computer_Level) {
    case kLetters: words = learning::abcWords(); break;
    case kNumbers: words = learning::quizNumberWords(); break;
    case kShapes: words = learning::shapeWords(); break;
    default:
        words = learning::colourNames(learning::kQuizColourCount);
        colours = learning::colourValues(learning::kQuizColourCount);
        break;
    }
    // The lists differ in length, so a number valid in one may be too large in another: 20 is a
    // word among the numbers but not among the 14 shapes, where it becomes 1. This must precede
    // the lookups by Speling_No below.
    if (Speling_No < 1 || Speling_No > static_cast<int>(words.size())) Speling_No = 1;
    word_ = words[static_cast<size_t>(Speling_No - 1)];
    length_ = static_cast<int>(word_.size());

    switch (Computer_Level) {
    case kLetters:
        picture = addSprite(learning::abcPicture(Speling_No), {711.31f, 473}, 1, 1, kQuizScreenZ);
        picture->setAnchorPoint({0.5f, 0.2f});
        break;
    case kNumbers:
        numeral = Label::createWithTTF(format("%d", Speling_No), kFontFile, 200);
        numeral->setPosition(w.width / 2, 615.12f);
        numeral->setTextColor(kTextPink);
        numeral->enableOutline({40, 0, 159, 255}, 4);
        addChild(numeral, kQuizScreenZ);
        break;
    case kShapes: {
        picture = addSprite(learning::shapePicture(Speling_No), {711.31f, 473}, 1, 1, kQuizScreenZ);
        picture->setAnchorPoint({0.5f, 0.2f});
        // Long names push the shape right and make it smaller; the two wide
        // polygons (6 and 10) need more room still.
        if (length_ == 7 || length_ == 8) {
            // "Octagon", seven letters, moves from 711.31 to 751.31 and shrinks to 0.78; names of
            // up to six letters keep the full size.
            picture->setPositionX(picture->getPositionX() + 40);
            picture->setScale(0.78f);
        } else if (length_ >= 9) {
            picture->setPositionX(picture->getPositionX() + 50);
            picture->setScale(0.67f);
        }
        // Comes after the length rule because it replaces the scale but adds to the shift.
        // "Heptagon" has eight letters, so it ends at 711.31 + 40 + 49 = 800.31 with scale 0.65,
        // not 0.78.
        if (Speling_No == 6 || Speling_No == 10) {
            picture->setScale(0.65f);
            picture->setPositionX(picture->getPositionX() + 49);
        }
        break;
    }
    default: picture = addSwatch({750, w.height / 2 + 190}, 0.7f, colours[static_cast<size_t>(Speling_No - 1)], 0); break;
    }
}

void Spelling_View::addKeyboard() {
    for (int i = 1; i <= 5; ++i) buttons.push_back(addSprite(format("Key_Btn_%d.png", i), kButtons[i - 1], 1, 1, 0));
    deleteButton = addSprite("Delete_btn.png", {690.21f, 91.55f}, 1, 1, 0);
    deleteButton->setAnchorPoint({0.5f, 0.02f});
    for (int n = 1; n <= learning::kLetterCount; ++n) {
        Sprite* key = addSprite("Computer_btn1.png", kLetterKeys[n - 1], 1, 1, 0);
        key->setAnchorPoint({0.5f, 0.02f});
        // The tag is the character code of the capital, 65 for A to 90 for Z. typeLetter prints it
        // and Check_Spelling compares it, so it must stay a character code.
        key->setTag(64 + n);
        addCaption(key, std::string(1, static_cast<char>(64 + n)));
        letterKeys.push_back(key);
    }
}

// Makes one blank and one hint per character, spaces included, so index k means the same place in
// word_, answerBlanks and hintLetters. "Apple" starts at 280 with steps of 65 and ends at 540; a
// word of nine or more characters uses steps of 57 and scale 0.8.
void Spelling_View::addAnswerRow() {
    float x = firstBlankX(Computer_Level, Speling_No, length_);
    float step = isLong(length_) ? 57.f : 65.f;
    float scale = isLong(length_) ? 0.8f : 1.f;
    float blankY = Computer_Level == kNumbers ? kNumberRowY : kRowY;
    for (int k = 0; k < length_; ++k, x += step) {
        Label* blank = addLabel("_", kLetterSize, {x, blankY}, kTextPink, 0);
        blank->enableBold();
        blank->setScale(scale);
        answerBlanks.push_back(blank);
        // The cast to unsigned char is needed because toupper is undefined for negative values
        // other than EOF, which a plain char may hold.
        char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(word_[static_cast<size_t>(k)])));
        Label* hint = addLabel(std::string(1, upper), kLetterSize, {x, kRowY}, kTextPink, 0);
        hint->enableBold();
        hint->setScale(scale);
        hint->setVisible(false);
        hintLetters.push_back(hint);
    }
}

void Spelling_View::addPopUp() {
    Size w = Director::getInstance()->getWinSize();
    // The overlay's visibility doubles as the "pop-up is open" state that touchEnded reads, so it
    // has to be switched together with the pop-up.
    dimOverlay = addSprite("Black.png", {w.width / 2, w.height / 2}, 1, 1, 0);
    dimOverlay->setOpacity(150);
    dimOverlay->setVisible(false);
    // A window-sized layer scales about its centre, so the pop-up grows from the middle.
    categoryPopUp = Layer::create();
    // Starts at nothing; button 1 grows it to full size in 0.1 s. Its z of 15 puts it above the
    // item picture or numeral at 11.
    categoryPopUp->setScale(0);
    addChild(categoryPopUp, 15);
    popUpFrame = Sprite::create("Level_Frem.png");
    popUpFrame->setPosition(w.width / 2, w.height / 2);
    categoryPopUp->addChild(popUpFrame);
    for (int c = 1; c <= kCategoryCount; ++c) {
        Sprite* item = Sprite::create(format("SpeLing_Item_%d.png", c));
        // The items are children of the pop-up layer, at y 500, 420, 340 and 260, so touches must
        // be converted to that layer's space before they are compared.
        item->setPosition(w.width / 2, 500.f - 80.f * static_cast<float>(c - 1));
        categoryPopUp->addChild(item);
        categoryItems.push_back(item);
    }
}

// Hints and blanks take turns in the same row. Hidden blanks keep their typed letters, so typing
// can go on where it stopped.
void Spelling_View::setAnswerShown(bool shown) {
    answerShown = shown;
    for (Label* h : hintLetters) h->setVisible(shown);
    for (Label* b : answerBlanks) b->setVisible(!shown);
}

// Resets the text before fillGaps, which turns the "_" at a space back into an empty place and
// moves typedCount on if the word were to start with one. The old tags of letter blanks may stay:
// the check runs after every place has been filled again, which overwrites them.
void Spelling_View::clearAnswer() {
    Audio::playEffect(kClickSound);
    typedCount = 1;
    setAnswerShown(false);
    for (Label* b : answerBlanks) {
        b->setString("_");
        b->setTextColor(kTextPink);
    }
    fillGaps();
}

// In "Ice Cream" place 4 is the gap, so after the third letter typedCount goes from 4 straight to
// 5. The length is tested before isGap, which keeps the loop from reading past the word. Running
// this again after each letter is harmless, as it writes the same values.
void Spelling_View::fillGaps() {
    // No key types a space, so the space of a word is given: an empty place
    // in the row that already matches.
    for (int k = 1; k <= length_; ++k) {
        if (!isGap(k)) continue;
        Label* gap = answerBlanks[static_cast<size_t>(k - 1)];
        gap->setString(" ");
        // The tag equals the character in word_, so Check_Spelling gets a difference of 0 and
        // counts the gap as a match.
        gap->setTag(' ');
    }
    while (typedCount <= length_ && isGap(typedCount)) ++typedCount;
}

void Spelling_View::touchEnded(Touch* touch) {
    popUpPoint_ = categoryPopUp->convertToNodeSpace(touch->getLocation());
    log("Keys_Btn[%d]->setPosition(Vec2(%0.2f,%0.2f));", logNumber, static_cast<double>(deleteButton->getPositionX()),
        static_cast<double>(deleteButton->getPositionY()));
    if (!dimOverlay->isVisible()) {
        if (isTouchOn(deleteButton)) clearAnswer();
        for (int i = 1; i <= 5; ++i) {
            Sprite* b = buttons[static_cast<size_t>(i - 1)];
            if (isTouchOn(b) && isIdle(b)) pressButton(i);
            if (tapModeThumb(i)) break;
        }
        for (int n = 1; n <= learning::kLetterCount; ++n) {
            Sprite* key = letterKeys[static_cast<size_t>(n - 1)];
            if (isTouchOn(key) && isIdle(key) && typedCount <= length_) {
                typeLetter(key, n);
                break;
            }
        }
    } else {
        for (int c = 1; c <= kCategoryCount; ++c) {
            if (hits(categoryItems[static_cast<size_t>(c - 1)], popUpPoint_)) {
                chooseCategory(c);
                break;
            }
        }
    }
    tapHomeButton();
}

// The fade lasts 0.2 s and keeps the button busy, so touchEnded ignores a second tap during that
// time.
void Spelling_View::pressButton(int i) {
    Audio::playEffect(kClickSound);
    Sprite* b = buttons[static_cast<size_t>(i - 1)];
    b->runAction(Sequence::create(FadeTo::create(0.1f, 190), FadeTo::create(0.1f, 255)));
    int count = static_cast<int>(words.size());
    switch (i) {
    case 1:
        dimOverlay->setVisible(true);
        categoryPopUp->runAction(ScaleTo::create(0.1f, 1));
        break;
    case 2: setAnswerShown(true); break;
    case 3: Audio::playEffect(learning::abcSound(Speling_No)); break;
    case 4:
        // Going back from word 1 reaches 0 and wraps to the last word, for example 14 among the
        // shapes. The number is settled before GotoNext, because the new screen reads it.
        if (--Speling_No == 0) Speling_No = count;
        GotoNext();
        break;
    case 5:
        if (++Speling_No > count) Speling_No = 1;
        GotoNext();
        break;
    default: break;
    }
}

// Hides a shown answer first, since the letter would otherwise land in an invisible blank.
// typedCount moves past the new letter before fillGaps steps over a following space, and the check
// comes last so that it sees a complete row.
void Spelling_View::typeLetter(Sprite* key, int n) {
    if (answerShown) setAnswerShown(false);
    pressKey(key);
    Audio::playEffect(learning::letterSound(n));
    Label* blank = answerBlanks[static_cast<size_t>(typedCount - 1)];
    blank->setString(format("%c", key->getTag()));
    blank->setTag(key->getTag());
    blank->setScale(0);
    // The end scale has to match the one addAnswerRow gave the blank, 0.8 for words of more than
    // eight characters, or the typed letter would differ in size from its neighbours.
    blank->runAction(ScaleTo::create(0.15f, isLong(length_) ? 0.8f : 1.f));
    ++typedCount;
    fillGaps();
    if (typedCount > length_) Check_Spelling();
}

void Spelling_View::Check_Spelling() {
    // The blanks belong to the word this screen shows. After a success
    // Speling_No already names the next word for the 0.4 s until the screen
    // changes, and a delete lets the child type again meanwhile.
    int matches = 0;
    for (int p = 0; p < length_; ++p) {
        char ch = word_[static_cast<size_t>(p)];
        log("Star %c", ch);
        Label* blank = answerBlanks[static_cast<size_t>(p)];
        // A lower-case letter of the word matches its upper-case key.
        int diff = static_cast<int>(ch) - blank->getTag();
        // For "Apple" the A gives 65 - 65 = 0 and a p gives 112 - 80 = 32. The colour names are
        // all capitals, so a right letter there gives 0.
        if (diff == 0 || diff == 32) ++matches;
        blank->setTextColor(kTextPink);
    }
    if (matches == length_) {
        // A word spelled twice before the screen changes still moves on by one.
        if (solved_) return;
        solved_ = true;
        // May run one past the list, 27 after the 26th word; GotoNext brings that back to 1 when
        // the timer fires.
        ++Speling_No;
        scheduleOnce([this](float) { GotoNext(); }, 0.4f, "GotoNext");
    } else {
        // The wrong letters stay in place and typedCount stays past the end, so letter keys do
        // nothing until the delete button clears the row.
        Audio::playEffect("Fail_Sound.mp3");
        log("Sorry....try Gain");
    }
}

// The arrow buttons have already wrapped the number, so the test here serves the step made by
// Check_Spelling. Asking for the screen by its own name starts a new question, built from
// Speling_No and Computer_Level.
void Spelling_View::GotoNext() {
    if (Speling_No > static_cast<int>(words.size())) Speling_No = 1;
    goToScreen("Spelling_View", 0.3f);
}

// Restarts at word 1 because a position in one list means nothing in another. Both values are set
// before the new screen is requested.
void Spelling_View::chooseCategory(int c) {
    Audio::playEffect(kClickSound);
    Speling_No = 1;
    Computer_Level = c;
    // The relative tint is undone by the absolute one back to white. Together they take 0.3 + 0.2
    // = 0.5 s, the same time that is given to goToScreen.
    categoryItems[static_cast<size_t>(c - 1)]->runAction(
        Sequence::create(TintBy::create(0.3f, 15, 50, 10), TintTo::create(0.2f, 255, 255, 255)));
    goToScreen("Spelling_View", 0.5f);
}

}  // namespace playroom
