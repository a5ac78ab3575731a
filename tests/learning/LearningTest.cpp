#include "tests/learning/LearningTest.h"

#include <cctype>
#include <cstdio>
#include <map>

namespace learningtest {

namespace {

RunResult start(const std::string& screen, const std::vector<std::string>& sets, const std::string& script,
                std::vector<std::string> args) {
    std::vector<std::string> all;
    for (auto& s : sets) {
        all.push_back("--set");
        all.push_back(s);
    }
    all.insert(all.end(), args.begin(), args.end());
    // The tests read the screen's own start too.
    return testsupport::runScreen(screen, script, all, true);
}

struct P {
    float x, y;
};
const P kComputerKeys[26] = {
    {342.78f, 274.68f}, {419.65f, 274.18f}, {496.03f, 276.18f}, {572.4f, 275.18f},  {650.27f, 275.68f},
    {229.96f, 224.76f}, {306.34f, 221.27f}, {385.21f, 221.27f}, {462.08f, 222.27f}, {539.96f, 223.27f},
    {616.83f, 221.77f}, {696.7f, 222.77f},  {773.57f, 222.77f}, {192.53f, 167.36f}, {271.9f, 166.86f},
    {347.77f, 167.36f}, {426.14f, 166.86f}, {500.52f, 169.85f}, {578.39f, 167.36f}, {658.26f, 168.36f},
    {739.63f, 165.86f}, {823.49f, 165.86f}, {384.71f, 108.95f}, {464.58f, 110.45f}, {541.95f, 110.95f},
    {622.32f, 110.45f},
};
const P kShapeButtons[14] = {
    {287.87f, 263.28f}, {398.19f, 261.28f}, {511.f, 262.78f},  {621.32f, 262.78f},  {731.14f, 264.28f},
    {214.99f, 191.4f},  {333.3f, 192.4f},   {451.6f, 191.4f},  {570.41f, 191.4f},   {688.21f, 191.4f},
    {808.51f, 191.4f},  {388.7f, 124.01f},  {507.51f, 121.02f}, {634.3f, 122.51f},
};
// The y values lie 22 below the point that is tapped; letterKeyCentre() adds the difference.
const P kLetterKeys[26] = {
    {349.77f, 242.3f},  {422.65f, 244.8f},  {498.02f, 243.3f},  {568.91f, 244.8f},  {639.79f, 242.8f},
    {243.94f, 193.38f}, {316.82f, 193.38f}, {390.7f, 192.38f},  {464.58f, 193.88f}, {539.46f, 193.38f},
    {613.83f, 193.38f}, {686.21f, 191.88f}, {760.09f, 190.88f}, {211.5f, 138.47f},  {282.88f, 138.47f},
    {356.76f, 140.47f}, {428.64f, 137.97f}, {503.52f, 140.47f}, {576.4f, 139.97f},  {651.27f, 140.47f},
    {729.14f, 139.97f}, {807.52f, 140.47f}, {393.2f, 86.06f},   {468.57f, 87.05f},  {539.46f, 88.05f},
    {620.32f, 86.06f},
};
const P kQuizButtons[5] = {
    {318.32f, 116.01f}, {769.58f, 123.f}, {246.44f, 116.01f}, {277.39f, 273.25f}, {721.66f, 273.25f},
};

}  // namespace

// `fmt` must take exactly one int. The result is cut at 63 characters.
std::string numbered(const char* fmt, int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, n);
    return buf;
}

RunResult computer(int mode, const std::string& script, std::vector<std::string> args) {
    return start("Computer", {"Computer_Level=" + std::to_string(mode)}, script, std::move(args));
}

RunResult quiz(int category, int word, const std::string& script, std::vector<std::string> args) {
    return start("Spelling_View", {"Computer_Level=" + std::to_string(category), "Speling_No=" + std::to_string(word)},
                 script, std::move(args));
}

// Keys and buttons count from 1, here and in the helpers below. The tables are indexed without a
// range check, so n must stay within 1 to 26 here and 1 to 14 for shapes.
std::string computerKey(int n) { return tap(kComputerKeys[n - 1].x, kComputerKeys[n - 1].y); }
std::string shapeButton(int n) { return tap(kShapeButtons[n - 1].x, kShapeButtons[n - 1].y); }

// Two rows with different spacing: 1 to 5 lie at y = 240, 125 apart, and from 6 on at y = 151, 115
// apart. Key 5 is at x = 760 and key 7 at x = 347.
std::string colourKey(int n) {
    float x = n <= 5 ? 260.f + 125.f * static_cast<float>(n - 1) : 232.f + 115.f * static_cast<float>(n - 6);
    return tap(x, n <= 5 ? 240.f : 151.f);
}

std::pair<float, float> letterKeyCentre(int n) { return {kLetterKeys[n - 1].x, kLetterKeys[n - 1].y + 22}; }

std::string letterKey(int n) {
    auto [x, y] = letterKeyCentre(n);
    return tap(x, y);
}

// Takes capitals only: 'A' gives key 1 and 'C' key 3.
std::string letter(char upper) { return letterKey(upper - 'A' + 1); }
std::string quizButton(int i) { return tap(kQuizButtons[i - 1].x, kQuizButtons[i - 1].y); }
std::string deleteButton() { return tap(690.21f, 91.55f + 22); }
// Items run downwards, 80 apart: item 3 is at y = 500 - 160 = 340.
std::string categoryItem(int c) { return tap(512, 500.f - 80.f * static_cast<float>(c - 1)); }
std::string modeThumb(int i) { return tap(75, 680.f - 95.f * static_cast<float>(i - 1)); }
std::string homeButton() { return tap(965, 710); }

// `t` estimates the script's running time, and lastTap holds when each key was last pressed, so
// only a repeat that comes too soon is delayed. `spaceAs` is used as given and must be a capital
// letter.
std::string typeWord(const std::string& word, char spaceAs) {
    std::string out;
    std::map<char, double> lastTap;
    double t = 0;
    for (char ch : word) {
        char key = ch == ' ' ? spaceAs : static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        auto it = lastTap.find(key);
        // A key is busy for the 0.3 s of its press animation.
        if (it != lastTap.end() && t - it->second < 0.32) {
            // For "LL" the second tap would come at about 0.067, so a wait of about 0.253 is put
            // in first. The 0.32 leaves a little room beyond the animation.
            double gap = 0.32 - (t - it->second);
            out += "wait " + std::to_string(gap) + "\n";
            t += gap;
        }
        out += letter(key);
        lastTap[key] = t;
        out += "wait 0.05\n";
        // The clock moves by the wait just written plus a sixtieth of a second, one frame, for
        // each letter.
        t += 0.05 + 1.0 / 60;
    }
    return out;
}

// Depth 2 is directly below the root; anything nested deeper is left out, also for the lookups
// built on this.
std::vector<NodeLine> children(const std::vector<NodeLine>& dump, const std::string& kind) {
    std::vector<NodeLine> out;
    for (auto& n : dump)
        if (n.depth == 2 && n.kind == kind) out.push_back(n);
    return out;
}

// Empty both when no label is there and when two are, so a result is never an arbitrary pick
// between overlapping labels.
std::optional<NodeLine> labelAt(const std::vector<NodeLine>& dump, float x, float y) {
    std::optional<NodeLine> found;
    for (auto& n : children(dump, "Label")) {
        if (std::abs(n.x() - x) < 0.01f && std::abs(n.y() - y) < 0.01f) {
            if (found) return std::nullopt;
            found = n;
        }
    }
    return found;
}

AnswerRow answerRow(const std::vector<NodeLine>& dump) {
    AnswerRow row;
    // The blank and hint labels are the quiz's only labels of z-order 0, added in pairs.
    bool blank = true;
    for (auto& n : children(dump, "Label")) {
        // Skipped labels do not flip `blank`, so others in between leave the pairing intact: the
        // first and third of z-order 0 are blanks, the second and fourth hints.
        if (n.get("z") != "0") continue;
        (blank ? row.blanks : row.hints).push_back(n);
        blank = !blank;
    }
    return row;
}

std::string starredLetters(const RunResult& r) {
    std::string out;
    for (auto& l : r.find("log", "Star ")) {
        // Five characters of "Star " plus exactly one more: "Star A" adds A, while a longer line
        // such as "Star 10" is passed over.
        if (l.details.rfind("Star ", 0) == 0 && l.details.size() == 6) out += l.details[5];
    }
    return out;
}

}  // namespace learningtest
