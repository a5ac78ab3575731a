#include "tests/support/Trace.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>

namespace testsupport {

namespace {

bool sameTime(double a, double b) { return std::fabs(a - b) < 1e-9; }

std::pair<float, float> pairOf(const std::string& v) {
    float a = 0, b = 0;
    std::sscanf(v.c_str(), "%f,%f", &a, &b);
    return {a, b};
}

NodeLine parseNode(const TraceLine& l) {
    NodeLine n;
    n.t = l.t;
    std::istringstream in(l.details);
    in >> n.depth >> n.kind;
    std::string rest;
    std::getline(in, rest);
    // text="..." may hold spaces: take it whole.
    auto tp = rest.find(" text=\"");
    if (tp != std::string::npos) {
        std::string q = rest.substr(tp + 7);
        std::string val;
        for (size_t i = 0; i < q.size(); ++i) {
            if (q[i] == '\\' && i + 1 < q.size()) {
                val += q[++i];
                continue;
            }
            if (q[i] == '"') break;
            val += q[i];
        }
        n.fields["text"] = val;
        rest = rest.substr(0, tp);
    }
    std::istringstream fs(rest);
    for (std::string kv; fs >> kv;) {
        auto eq = kv.find('=');
        if (eq != std::string::npos) n.fields[kv.substr(0, eq)] = kv.substr(eq + 1);
    }
    return n;
}

// A screen layer is the one depth-1 node whose KIND is not one of the engine's own.
bool isScreenLayer(const NodeLine& n) {
    static const std::set<std::string> engineKinds = {"Sprite", "Label",      "Layer", "RenderTarget", "Particles",
                                                      "Button", "ScrollView", "Node",  "Scene"};
    return n.depth == 1 && !engineKinds.count(n.kind);
}

// "play F #N" without its id.
std::string withoutId(const std::string& details) {
    return details.rfind("play ", 0) == 0 ? details.substr(0, details.rfind(" #")) : details;
}

bool isAssetLog(const TraceLine& l) { return l.kind == "log" && l.details.rfind("asset ", 0) == 0; }

}  // namespace

std::string TraceLine::text() const { return kind + " " + details; }

std::string NodeLine::get(const std::string& k) const {
    auto it = fields.find(k);
    return it == fields.end() ? std::string() : it->second;
}
float NodeLine::x() const { return pairOf(get("pos")).first; }
float NodeLine::y() const { return pairOf(get("pos")).second; }
float NodeLine::width() const { return pairOf(get("size")).first; }
float NodeLine::height() const { return pairOf(get("size")).second; }
float NodeLine::scaleX() const { return pairOf(get("scale")).first; }
float NodeLine::scaleY() const { return pairOf(get("scale")).second; }
float NodeLine::rotation() const { return std::stof(get("rot").empty() ? "0" : get("rot")); }
int NodeLine::tag() const { return std::atoi(get("tag").c_str()); }
int NodeLine::opacity() const { return std::atoi(get("opacity").c_str()); }
bool NodeLine::visible() const { return get("visible") == "1"; }
int NodeLine::actions() const { return std::atoi(get("actions").c_str()); }

std::vector<TraceLine> RunResult::find(const std::string& kind, const std::string& needle) const {
    std::vector<TraceLine> out;
    for (auto& l : lines)
        if (l.kind == kind && (needle.empty() || l.details.find(needle) != std::string::npos)) out.push_back(l);
    return out;
}

std::optional<TraceLine> RunResult::first(const std::string& kind, const std::string& needle) const {
    for (auto& l : lines)
        if (l.kind == kind && (needle.empty() || l.details.find(needle) != std::string::npos)) return l;
    return std::nullopt;
}

std::vector<std::string> RunResult::scenes() const {
    std::vector<std::string> out;
    for (auto& l : lines)
        if (l.kind == "scene") out.push_back(l.details);
    return out;
}

std::vector<Dump> dumps(const RunResult& r) {
    std::vector<Dump> out;
    const TraceLine* before = nullptr;  // the line before, if it is a node line
    bool hasScreen = false;             // the open dump has its screen layer
    for (const TraceLine& l : r.lines) {
        if (l.kind != "node") {
            before = nullptr;
            continue;
        }
        NodeLine n = parseNode(l);
        bool screen = isScreenLayer(n);
        if (!before || !sameTime(before->t, l.t) || (screen && hasScreen)) {
            out.emplace_back();
            hasScreen = false;
        }
        hasScreen = hasScreen || screen;
        out.back().push_back(std::move(n));
        before = &l;
    }
    return out;
}

Dump RunResult::dump(double t) const {
    std::vector<Dump> all = dumps(*this);
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (t < 0 || sameTime(it->front().t, t)) return *it;
    return {};
}

std::map<std::string, int> RunResult::state() const {
    std::map<std::string, int> out;
    for (auto& l : lines)
        if (l.kind == "state") {
            out.clear();
            std::istringstream in(l.details);
            for (std::string kv; in >> kv;) {
                auto eq = kv.find('=');
                if (eq != std::string::npos) out[kv.substr(0, eq)] = std::atoi(kv.c_str() + eq + 1);
            }
        }
    return out;
}

std::vector<std::string> sounds(const RunResult& r, double from) {
    std::vector<std::string> out;
    for (const TraceLine& l : r.lines)
        if (l.kind == "sound" && l.t + 1e-9 >= from) out.push_back(withoutId(l.details));
    return out;
}

std::vector<std::string> played(const RunResult& r, double from) {
    std::vector<std::string> out;
    for (const std::string& s : sounds(r, from))
        if (s.rfind("play ", 0) == 0) out.push_back(s.substr(5));
    return out;
}

size_t plays(const RunResult& r, const std::string& file) { return r.count("sound", "play " + file + " #"); }

int playId(const RunResult& r, const std::string& file, size_t nth) {
    for (auto& l : r.find("sound", "play " + file + " #"))
        if (nth-- == 0) return std::atoi(l.details.c_str() + l.details.rfind('#') + 1);
    return -1;
}

double timeOf(const RunResult& r, const std::string& kind, const std::string& needle, double from) {
    for (const TraceLine& l : r.lines)
        if (l.t + 1e-9 >= from && l.kind == kind && l.details.find(needle) != std::string::npos) return l.t;
    return -1;
}

std::vector<std::string> logs(const RunResult& r, const std::string& prefix) {
    std::vector<std::string> out;
    for (const TraceLine& l : r.lines)
        if (l.kind == "log" && !isAssetLog(l) && l.details.rfind(prefix, 0) == 0) out.push_back(l.details);
    return out;
}

std::vector<std::string> events(const RunResult& r, const std::vector<std::string>& kinds, double from) {
    std::set<std::string> wanted(kinds.begin(), kinds.end());
    std::vector<std::string> out;
    for (const TraceLine& l : r.lines) {
        if (l.t + 1e-9 < from || !wanted.count(l.kind) || isAssetLog(l)) continue;
        out.push_back(l.kind + " " + (l.kind == "sound" ? withoutId(l.details) : l.details));
    }
    return out;
}

Dump pictures(const Dump& dump, const std::string& image, Match match) {
    Dump out;
    for (const NodeLine& n : dump) {
        if (n.depth != 2) continue;
        std::string shown = n.get("image");
        if (match == Match::Exact ? shown == image : shown.rfind(image, 0) == 0) out.push_back(n);
    }
    return out;
}

std::vector<size_t> childrenOf(const Dump& dump, size_t parent) {
    std::vector<size_t> out;
    if (parent >= dump.size()) return out;
    int depth = dump[parent].depth;
    for (size_t i = parent + 1; i < dump.size() && dump[i].depth > depth; ++i)
        if (dump[i].depth == depth + 1) out.push_back(i);
    return out;
}

size_t findNode(const Dump& dump, const std::string& kind, const std::string& image, int depth) {
    for (size_t i = 0; i < dump.size(); ++i)
        if (dump[i].kind == kind && (image.empty() || dump[i].get("image") == image) &&
            (depth < 0 || dump[i].depth == depth))
            return i;
    return std::string::npos;
}

size_t countNodes(const Dump& dump, const std::string& kind, const std::string& image) {
    size_t n = 0;
    for (const NodeLine& l : dump) n += l.kind == kind && (image.empty() || l.get("image") == image);
    return n;
}

size_t findTagged(const Dump& dump, const std::string& kind, int tag) {
    for (size_t i = 0; i < dump.size(); ++i)
        if (dump[i].kind == kind && dump[i].tag() == tag) return i;
    return std::string::npos;
}

Box Box::intersect(const Box& o) const {
    return {std::max(minX, o.minX), std::max(minY, o.minY), std::min(maxX, o.maxX), std::min(maxY, o.maxY)};
}

Box boxOf(const NodeLine& n) {
    float ax = 0.5f, ay = 0.5f;
    std::sscanf(n.get("anchor").c_str(), "%f,%f", &ax, &ay);
    float w = n.width() * n.scaleX(), h = n.height() * n.scaleY();
    return {n.x() - ax * w, n.y() - ay * h, n.x() + (1 - ax) * w, n.y() + (1 - ay) * h};
}

}  // namespace testsupport
