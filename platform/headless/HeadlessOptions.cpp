#include "platform/headless/HeadlessOptions.h"

#include <climits>
#include <sstream>

#include "app/GameState.h"
#include "app/Navigation.h"
#include "engine/Log.h"
#include "engine/Numbers.h"
#include "engine/RenderTarget.h"

using namespace engine;

namespace playroom::headless {

namespace {

const char* const kUsage =
    "usage: playroom --headless [--size WxH] [--seed N] [--script FILE|-] [--assets DIR] "
    "[--data-dir DIR] [--host-lacks METHOD,...] [--start CLASS] [--set NAME=VALUE]... [--decode-sounds]\n"
    "       [--pictures 1x|2x]\n"
    "       [--draw none|every|changed|damaged] [--draw-counts FILE]\n"
    "       [--monkey EVENTS [--monkey-verbose]]\n";

std::optional<FrameDrawing::Mode> drawMode(const std::string& name) {
    if (name == "none") return FrameDrawing::Mode::None;
    if (name == "every") return FrameDrawing::Mode::Every;
    if (name == "changed") return FrameDrawing::Mode::Changed;
    if (name == "damaged") return FrameDrawing::Mode::Damaged;
    return std::nullopt;
}

}  // namespace

const char* usageText() { return kUsage; }

bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto next = [&](std::string& into) {
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            return true;
        };
        // A value that is missing gets the usage lines.
        auto value = [&](std::string& into) {
            if (next(into)) return true;
            error = usageText();
            return false;
        };
        auto fail = [&](const std::string& says) {
            error = "playroom: " + says + "\n";
            return false;
        };
        std::string v;
        if (a == "--headless") continue;
        if (a == "--size") {
            if (!next(v) || !parseSize(v, 1, RenderTarget::kMaxSide, out.width, out.height))
                return fail(format("--size wants WxH, each from 1 to %d, for example 1024x768", RenderTarget::kMaxSide));
        } else if (a == "--seed") {
            if (!next(v) || !parseWhole(v, out.seed))
                return fail(format("--seed wants a whole number from 0 to %llu", static_cast<unsigned long long>(UINT64_MAX)));
        } else if (a == "--script") {
            if (!value(out.script)) return false;
        } else if (a == "--assets") {
            if (!value(out.assets)) return false;
        } else if (a == "--data-dir") {
            if (!value(out.dataDir)) return false;
        } else if (a == "--start") {
            if (!value(out.startScreen)) return false;
            if (!isScreenRegistered(out.startScreen)) return fail("no screen class " + out.startScreen + " in this build");
        } else if (a == "--set") {
            // Applied after launch, before --start.
            size_t eq = next(v) ? v.find('=') : std::string::npos;
            int number = 0;
            if (eq == std::string::npos || !parseWhole(v.substr(eq + 1), INT_MIN, INT_MAX, number) ||
                !setGameStateVariable(v.substr(0, eq), number, true))
                return fail(format("--set wants NAME=VALUE of a shared variable, VALUE a whole number from %d to %d",
                                   INT_MIN, INT_MAX));
            out.sets.emplace_back(v.substr(0, eq), number);
        } else if (a == "--monkey") {
            if (!next(v) || !parseWhole(v, 1LL, 1000000000LL, out.monkeyEvents))
                return fail("--monkey wants a number of events from 1 to 10^9");
        } else if (a == "--monkey-verbose") {
            out.monkeyVerbose = true;
        } else if (a == "--pictures") {
            // Draw from this picture set whatever the window's size.
            if (!next(v) || (v != "1x" && v != "2x")) return fail("--pictures wants 1x or 2x");
            out.pictureScale = v == "2x" ? 2 : 1;
        } else if (a == "--draw") {
            if (!next(v) || !(out.draw = drawMode(v))) return fail("--draw wants none, every, changed or damaged");
        } else if (a == "--draw-counts") {
            if (!value(v)) return false;
            out.drawCounts = v;
        } else if (a == "--decode-sounds") {
            out.decodeSounds = true;
        } else if (a == "--host-lacks") {
            if (!value(v)) return false;
            std::stringstream ss(v);
            for (std::string m; std::getline(ss, m, ',');)
                if (!m.empty()) out.hostLacks.insert(m);
        } else {
            error = "playroom: unknown option " + a + "\n" + usageText();
            return false;
        }
    }
    return true;
}

FrameDrawing frameDrawing(const Options& options, const char* drawVariable, const char* countsVariable,
                          std::string& warning) {
    FrameDrawing d;
    if (options.draw) {
        d.mode = *options.draw;
    } else if (drawVariable && *drawVariable) {
        // "none" was never a value of the variable: it stays a wrong one there.
        std::optional<FrameDrawing::Mode> mode = drawMode(drawVariable);
        if (mode && *mode != FrameDrawing::Mode::None) d.mode = *mode;
        else warning = format("playroom: %s wants every, changed or damaged, not %s\n", kDrawVariable, drawVariable);
    }
    if (options.drawCounts) {
        d.countsFile = *options.drawCounts;
        d.countsName = "--draw-counts";
    } else if (countsVariable) {
        d.countsFile = countsVariable;
        d.countsName = kCountsVariable;
    }
    return d;
}

}  // namespace playroom::headless
