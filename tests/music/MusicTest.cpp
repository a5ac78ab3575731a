#include "tests/music/MusicTest.h"

#include <cmath>
#include <cstdio>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace musictest {

RunResult play(const std::string& screen, const std::string& script, std::vector<std::string> args) {
    return testsupport::runScreen(screen, script, std::move(args));
}

std::string pos(float x, float y) {
    std::string s = at(x, y);
    s[s.find(' ')] = ',';
    return s;
}

std::pair<float, float> loggedPoint(const std::string& details) {
    // NAN stays when the text does not match, so a comparison with a real coordinate fails.
    float x = NAN, y = NAN;
    std::sscanf(details.c_str(), "Vec2(%f,%f)", &x, &y);
    return {x, y};
}

void expectPlays(const std::string& screen, const std::vector<PlayCase>& cases, const std::string& end) {
    for (auto& c : cases) {
        // Each case is a fresh run, so no pulse carries over. The script must end in a newline,
        // because `end` is appended directly.
        auto r = play(screen, "wait 0.1\n" + c.script + end);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(played(r), c.sounds) << screen << ": " << c.what;
    }
}

std::optional<NodeLine> pictureAt(const std::vector<NodeLine>& dump, const std::string& image, float x, float y) {
    for (auto& n : pictures(dump, image))
        if (std::abs(n.x() - x) < 0.01f && std::abs(n.y() - y) < 0.01f) return n;
    return std::nullopt;
}

std::vector<NodeLine> notes(const std::vector<NodeLine>& dump) {
    return pictures(dump, "Music_Nota", testsupport::Match::Prefix);
}

std::vector<testsupport::Breakage> plainPictures(const std::map<std::string, std::pair<int, int>>& sizes) {
    std::vector<testsupport::Breakage> changes;
    auto append = [](void* to, void* data, int n) {
        static_cast<std::string*>(to)->append(static_cast<const char*>(data), static_cast<size_t>(n));
    };
    for (auto& [name, size] : sizes) {
        auto [w, h] = size;
        std::vector<unsigned char> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 200);
        std::string png;
        stbi_write_png_to_func(append, &png, w, h, 4, rgba.data(), w * 4);
        changes.push_back({name, testsupport::Breakage::Kind::Replace, 0, -1, png});
    }
    return changes;
}

std::pair<float, float> squeezed(float x, float y, float sx, float sy) {
    // With scale (0.75, 1), (304, 483) lands at (356, 483), since 512 - 208 * 0.75 = 356.
    return {512 + (x - 512) * sx, 384 + (y - 384) * sy};
}

}  // namespace musictest
