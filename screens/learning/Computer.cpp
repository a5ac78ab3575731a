#include "screens/learning/Computer.h"

#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "screens/learning/LearningContent.h"

using namespace engine;

namespace playroom {

PLAYROOM_REGISTER_SCREEN(Computer)

namespace {

// The values are those of Computer_Level, which initContent copies into mode_.
enum Mode { kLetters = 1, kShapes = 2, kNumbers = 3, kColours = 4 };

// Letter and number keys: rows of 5, 8, 9 and 4, placed one by one.
const std::vector<Vec2> kKeyPlaces = {
    {342.78f, 274.68f}, {419.65f, 274.18f}, {496.03f, 276.18f}, {572.4f, 275.18f},  {650.27f, 275.68f},
    {229.96f, 224.76f}, {306.34f, 221.27f}, {385.21f, 221.27f}, {462.08f, 222.27f}, {539.96f, 223.27f},
    {616.83f, 221.77f}, {696.7f, 222.77f},  {773.57f, 222.77f}, {192.53f, 167.36f}, {271.9f, 166.86f},
    {347.77f, 167.36f}, {426.14f, 166.86f}, {500.52f, 169.85f}, {578.39f, 167.36f}, {658.26f, 168.36f},
    {739.63f, 165.86f}, {823.49f, 165.86f}, {384.71f, 108.95f}, {464.58f, 110.45f}, {541.95f, 110.95f},
    {622.32f, 110.45f},
};

// Shape buttons: rows of 5, 6 and 3.
const Vec2 kShapePlaces[] = {
    {287.87f, 263.28f}, {398.19f, 261.28f}, {511.f, 262.78f},  {621.32f, 262.78f}, {731.14f, 264.28f},
    {214.99f, 191.4f},  {333.3f, 192.4f},   {451.6f, 191.4f},  {570.41f, 191.4f},  {688.21f, 191.4f},
    {808.51f, 191.4f},  {388.7f, 124.01f},  {507.51f, 121.02f}, {634.3f, 122.51f},
};

// Colour keys: five in the upper row 125 apart, six in the lower row 115 apart.
std::vector<Vec2> colourKeyPlaces(int count) {
    std::vector<Vec2> out;
    Vec2 p{260, 240};
    for (int n = 1; n <= count; ++n) {
        out.push_back(p);
        p.x += n <= 5 ? 125.f : 115.f;
        // Replaces the step just made, so key 6 starts the lower row. The upper row runs from x
        // 260 to 760, and with eleven keys the lower one runs from 232 to 807.
        if (n == 5) p = {232, 151};
    }
    return out;
}

const Vec2 kLetterBig{376.72f, 615.12f};
const Vec2 kLetterWord{368.24f, 466.87f};
constexpr float kBigSize = 220;
constexpr float kWordSize = 85;
constexpr int kDisplayZ = 11;

// Long words shrink to stay on the display; the count includes the leading space.
float letterWordScale(size_t characters) {
    // An eight-letter word counts as 9 with its space and gets 0.8; a five-letter word counts as 6
    // and keeps full size.
    if (characters > 9) return 0.65f;
    if (characters == 9) return 0.8f;
    if (characters >= 7) return 0.85f;
    return 1.f;
}

}  // namespace

bool Computer::initContent() {
    // show switches on this copy, so it has to be set before any key is touched.
    mode_ = Computer_Level;
    addFrame();
    switch (mode_) {
    case kLetters: addLetters(); break;
    case kShapes: addShapes(); break;
    case kNumbers: addNumbers(); break;
    case kColours: addColours(); break;
    default: break;  // no mode: the strip alone
    }
    addModeStrip(Computer_Level);
    return true;
}

void Computer::addKeyRow(const std::vector<Vec2>& places) {
    for (const Vec2& p : places) keys.push_back(addSprite("Computer_btn1.png", p, 1, 1, 0));
}

Label* Computer::showBig(const std::string& text, Vec2 pos) {
    // Each change makes a new label, so the old one has to go first or the two would overlap.
    if (bigLabel) bigLabel->removeFromParent();
    bigLabel = addLabel(text, kBigSize, pos, kTextPink, kDisplayZ);
    return bigLabel;
}

Label* Computer::showWord(int n, Vec2 pos) {
    if (wordLabel) wordLabel->removeFromParent();
    // n counts from 1 and must lie within the mode's word list. The leading space is part of the
    // text that letterWordScale measures.
    wordLabel = addLabel(" " + words[static_cast<size_t>(n - 1)], kWordSize, pos, kTextPink, kDisplayZ);
    return wordLabel;
}

void Computer::addLetters() {
    words = learning::abcWords();
    addKeyRow(kKeyPlaces);
    // kKeyPlaces has 26 entries, so the captions run exactly from A to Z.
    for (size_t i = 0; i < keys.size(); ++i) addCaption(keys[i], std::string(1, static_cast<char>('A' + i)));
    picture = addSprite(learning::abcPicture(1), {661.31f, 475.35f}, 1, 1, kDisplayZ);
    // The picture hangs from a point a fifth of the way up its height, so pictures of different
    // heights grow mostly upwards, away from the word below.
    picture->setAnchorPoint({0.5f, 0.2f});
    showBig("A", kLetterBig);
    showWord(1, kLetterWord);
}

void Computer::addShapes() {
    words = learning::shapeWords();
    // kShapePlaces holds 14 places, so kShapeCount must not exceed that without adding more.
    for (int n = 1; n <= learning::kShapeCount; ++n)
        keys.push_back(addSprite(learning::shapeButton(n), kShapePlaces[n - 1], 1, 1, 0));
    Size w = Director::getInstance()->getWinSize();
    picture = addSprite(learning::shapePicture(1), {w.width / 2, 550}, 1, 1, kDisplayZ);
    picture->setAnchorPoint({0.5f, 0.2f});
    showWord(1, {w.width / 2, kLetterWord.y});
}

void Computer::addNumbers() {
    words = learning::computerNumberWords();
    addKeyRow(kKeyPlaces);
    // The letter keys' places serve again, giving the numbers 1 to 26.
    for (size_t i = 0; i < keys.size(); ++i) addCaption(keys[i], std::to_string(i + 1));
    Size w = Director::getInstance()->getWinSize();
    showBig("1", {w.width / 2, kLetterBig.y});
    showWord(1, {w.width / 2, kLetterWord.y});
}

void Computer::addColours() {
    words = learning::colourNames(learning::kComputerColourCount);
    colours = learning::colourValues(learning::kComputerColourCount);
    // Names, values and places are all asked for with the same count, which keeps their indexes in
    // step.
    for (const Vec2& p : colourKeyPlaces(learning::kComputerColourCount)) {
        Sprite* key = addSprite("Computer_btn1.png", p, 1.5f, 1.5f, 0);
        keys.push_back(key);
        Size k = key->getContentSize();
        Vec2 centre{k.width / 2, k.height / 2 + 8};
        Sprite* swatch = Sprite::create(learning::kSwatch);
        swatch->setPosition(centre);
        swatch->setScale(0.11f);
        // The key is already in the list here, so size() - 1 is its own index: the first key takes
        // colours[0].
        swatch->setColor(colours[keys.size() - 1]);
        swatch->setTag(5);
        key->addChild(swatch);
        Sprite* top = Sprite::create(learning::kSwatchTop);
        top->setPosition(centre);
        top->setScale(0.11f);
        top->setTag(10);
        // Added after the swatch, so that it lies over the colour.
        key->addChild(top);
    }
    Size w = Director::getInstance()->getWinSize();
    // The display starts with the first colour, matching the word shown next.
    picture = addSwatch({w.width / 2, w.height / 2 + 230}, 0.7f, colours[0], 0);
    showWord(1, {w.width / 2, 451.87f});
}

bool Computer::touchBegan(Touch*) {
    for (size_t i = 0; i < keys.size(); ++i) {
        int n = static_cast<int>(i) + 1;
        if (isTouchOn(keys[i]) && isIdle(keys[i]) && n != selected) {
            show(n);
            break;
        }
    }
    return true;
}

void Computer::show(int n) {
    // Cuts off the previous item's sound, so that quick touches do not talk over each other.
    Audio::stopAllEffects();
    Size w = Director::getInstance()->getWinSize();
    Sprite* key = keys[static_cast<size_t>(n - 1)];
    switch (mode_) {
    case kLetters: {
        Audio::playEffect(learning::abcSound(n));
        picture->setTexture(learning::abcPicture(n));
        // 64 is one below 'A' in ASCII: n = 1 gives 'A' and n = 26 gives 'Z'.
        showBig(std::string(1, static_cast<char>(64 + n)), kLetterBig);
        Label* word = showWord(n, kLetterWord);
        float s = letterWordScale(word->getString().size());
        // showWord has just made this label afresh, so no scale from an earlier long word needs
        // undoing.
        if (s != 1.f) word->setScale(s);
        break;
    }
    case kShapes:
        Audio::playEffect(learning::shapeSound(n));
        picture->setTexture(learning::shapePicture(n));
        showWord(n, {w.width / 2, kLetterWord.y});
        // The key is squashed to nine tenths of its height and back, 0.3 seconds in all, with its
        // width unchanged.
        key->runAction(Sequence::create(ScaleTo::create(0.15f, 1, 0.9f), ScaleTo::create(0.15f, 1, 1)));
        break;
    case kNumbers:
        Audio::playEffect(learning::numberSound(n));
        pressKey(key);
        showBig(std::to_string(n), {w.width / 2, kLetterBig.y});
        showWord(n, {w.width / 2, kLetterWord.y});
        break;
    case kColours:
        Audio::playEffect(learning::colourSound(n));
        showWord(n, {w.width / 2, 451.87f});
        // The display is one swatch that is tinted anew; unlike letters and shapes, colours need
        // no other texture.
        picture->setColor(colours[static_cast<size_t>(n - 1)]);
        pressKey(key);
        break;
    default: break;
    }
    // touchBegan compares against this to ignore a repeated touch.
    selected = n;
}

void Computer::touchEnded(Touch*) {
    // The strip and the home button answer when the finger lifts, while the keys answer when it
    // goes down.
    tapModeStrip();
    tapHomeButton();
}

}  // namespace playroom
