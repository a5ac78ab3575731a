#include "engine/Texture.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <map>
#include <memory>

#include <stb/stb_image.h>

#include "engine/Director.h"
#include "engine/DrawList.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Prefetch.h"

namespace engine {

namespace {
// Built on first use. The map owns each Texture through a unique_ptr, so its address stays the
// same as other names are added.
std::map<std::string, std::unique_ptr<Texture>>& cache() {
    static std::map<std::string, std::unique_ptr<Texture>> c;
    return c;
}

// Read by the prefetch thread too.
std::atomic<int> pictureScale_{1};
std::atomic<int> maxPictureSize_{0};

const char kDoubleSet[] = "2x";

// Never destroyed: textures still count themselves out while the process ends.
TextureCache::Stats& counters() {
    static auto* s = new TextureCache::Stats();
    return *s;
}

// Starts at 1 while a texture's lastUse_ starts at 0, so one that was never used counts as older
// than any frame.
uint64_t& frameCount() {
    static uint64_t n = 1;
    return n;
}

// Pictures held by the renderer whose own pixels wait for their CPU use to
// grow old. Never destroyed: the cache's textures leave it while the process ends.
std::vector<Texture*>& awaitingLetGo() {
    static auto* v = new std::vector<Texture*>();
    return *v;
}

// The header's size, if the bytes start like a picture.
bool readHeader(const std::vector<unsigned char>& bytes, int& w, int& h) {
    int comp = 0;
    // stb_image takes the length as an int, so longer input is refused before the cast. On success
    // both sides are at least 1.
    return !bytes.empty() && bytes.size() <= static_cast<size_t>(INT32_MAX) &&
           stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &comp) && w > 0 && h > 0;
}

std::optional<std::vector<unsigned char>> readPictureFile(const std::string& file, std::string* why) {
    // The set is told by the path's start: "2x/apple.png" reads "apple.png" from the 2x folder,
    // and a plain "apple.png" goes through the ordinary asset read.
    const std::string prefix = std::string(kDoubleSet) + "/";
    if (file.compare(0, prefix.size(), prefix) == 0)
        return FileUtils::readFile(FileUtils::assetPathIn(kDoubleSet, file.substr(prefix.size())), FileKind::Picture, why);
    return FileUtils::readAsset(file, FileKind::Picture, why);
}
}  // namespace

TextureCache::PictureFile TextureCache::choosePictureFile(const std::string& name, std::string* why) {
    PictureFile f;
    if (pictureScale_.load() == 2) {
        // No `why` is passed here: failing to read a 2x file is no error, and only the 1x read
        // below may give the caller a reason.
        if (auto bytes = FileUtils::readFile(FileUtils::assetPathIn(kDoubleSet, name), FileKind::Picture)) {
            // The limit is loaded once, so both sides are held against the same value even if it
            // is set meanwhile.
            int w = 0, h = 0, max = maxPictureSize_.load();
            // An odd side has no exact 1x size; a side beyond the renderer's limit or the pixel budget
            // cannot be drawn: the 1x file stands in.
            if (readHeader(*bytes, w, h) && w % 2 == 0 && h % 2 == 0 && pictureFits(w, h) &&
                (max <= 0 || (w <= max && h <= max))) {
                f.file = std::string(kDoubleSet) + "/" + name;
                f.width = w;
                f.height = h;
                f.scale = 2;
                f.bytes = std::move(bytes);
                return f;
            }
        }
    }
    f.file = name;
    f.bytes = FileUtils::readAsset(name, FileKind::Picture, why);
    // get() recognises a file that is not a picture by its zero width, so a failed header read
    // must leave zeros whatever was written before.
    if (f.bytes && !readHeader(*f.bytes, f.width, f.height)) f.width = f.height = 0;
    return f;
}

void TextureCache::setMaxPictureSize(int pixels) { maxPictureSize_ = pixels; }
int TextureCache::pictureScale() { return pictureScale_.load(); }

void TextureCache::setPictureScale(int scale) {
    scale = scale >= 2 ? 2 : 1;
    if (pictureScale_.exchange(scale) == scale) return;
    for (auto& [name, t] : cache()) {
        if (!t->valid || t->isRenderTarget) continue;
        PictureFile f = choosePictureFile(name);
        // Only to a file of the same picture at the size already laid out.
        if (!f.bytes || f.file == t->file || f.width != t->width * f.scale || f.height != t->height * f.scale) continue;
        t->release();
        t->file = f.file;
        t->pixelWidth = f.width;
        t->pixelHeight = f.height;
        t->opaque = t->grey = false;
        t->serial = newTextureSerial();
        ++t->generation;
    }
    Director::getInstance()->markDirty();
}

uint64_t newTextureSerial() {
    // Counting up before returning makes 1 the first serial, so 0 is never given out. The atomic
    // keeps numbers distinct across threads.
    static std::atomic<uint64_t> next{0};
    return ++next;
}

bool TextureCache::pictureFits(int width, int height) {
    // The product is formed as long long so that it cannot overflow an int. A 4096 x 4096 picture
    // sits exactly on both limits, with 16,777,216 pixels.
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           static_cast<long long>(width) * height <= kMaxPicturePixels;
}

bool TextureCache::decode(const std::vector<unsigned char>& bytes, int& w, int& h, std::vector<uint8_t>& rgba,
                          bool asIs) {
    // The header first: stb_image would allocate whatever size it declares.
    if (!readHeader(bytes, w, h) || !pictureFits(w, h)) return false;
    int comp = 0;
    // The final 4 asks for RGBA whatever the file holds, so the buffer has w * h * 4 bytes
    // regardless of `comp`.
    unsigned char* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &comp, 4);
    if (!data) return false;
    size_t n = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
    rgba.assign(data, data + n);
    stbi_image_free(data);
    if (asIs) return true;
    // Multiplies colour by alpha, with 127 added to round to nearest. 200 at alpha 128 gives
    // (25600 + 127) / 255 = 100; alpha 255 leaves a colour as it is and alpha 0 makes it 0.
    for (size_t i = 0; i < n; i += 4) {
        unsigned a = rgba[i + 3];
        rgba[i] = static_cast<uint8_t>((rgba[i] * a + 127) / 255);
        rgba[i + 1] = static_cast<uint8_t>((rgba[i + 1] * a + 127) / 255);
        rgba[i + 2] = static_cast<uint8_t>((rgba[i + 2] * a + 127) / 255);
    }
    return true;
}

Texture::~Texture() {
    counters().decodedBytes -= decodedBytes_;
    if (awaitingLetGo_) {
        auto& v = awaitingLetGo();
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
}

namespace {
// Grows `box` to cover `other`, both as x0, y0, x1, y1 with the ends excluded. An empty `other`
// changes nothing, and an empty `box` is replaced outright: changedSince() starts from all zeros,
// and taking minimums with those would stretch every result to the corner at 0, 0. {0, 0, 4, 4}
// with {2, 3, 8, 6} gives {0, 0, 8, 6}.
void unite(int box[4], const int other[4]) {
    if (other[0] >= other[2] || other[1] >= other[3]) return;
    if (box[0] >= box[2] || box[1] >= box[3]) {
        std::copy(other, other + 4, box);
        return;
    }
    box[0] = std::min(box[0], other[0]);
    box[1] = std::min(box[1], other[1]);
    box[2] = std::max(box[2], other[2]);
    box[3] = std::max(box[3], other[3]);
}
}  // namespace

void Texture::noteChanged(int x0, int y0, int x1, int y1) {
    // A frame is drawn after all of its changes, so the changes of one frame
    // are one entry: a long line stamped between two frames (hundreds of
    // dabs) is still known exactly, and never makes the whole target count
    // as changed. When the list is full its older half is merged pair by
    // pair: old changes are known more coarsely, never forgotten.
    const uint64_t frame = frameCount();
    if (!changes_.empty() && changes_.back().frame == frame && changes_.back().to == generation) {
        unite(changes_.back().box, std::array<int, 4>{x0, y0, x1, y1}.data());
        changes_.back().to = ++generation;
        return;
    }
    constexpr size_t kKept = 256;
    if (changes_.size() >= kKept) {
        const size_t half = kKept / 2;
        for (size_t r = 0; r < half; r += 2) {
            Change merged = changes_[r];
            merged.to = changes_[r + 1].to;
            unite(merged.box, changes_[r + 1].box);
            changes_[r / 2] = merged;
        }
        changes_.erase(changes_.begin() + half / 2, changes_.begin() + half);
    }
    changes_.push_back({generation, generation + 1, {x0, y0, x1, y1}, frame});
    ++generation;
}

bool Texture::changedSince(unsigned gen, int box[4]) const {
    box[0] = box[1] = box[2] = box[3] = 0;
    if (gen == generation) return true;
    // Every generation after `gen` must be known.
    if (changes_.empty() || gen < changes_.front().from || gen > generation) return false;
    // With records 2 to 3, 3 to 4 and 4 to 5, asking for 3 unites the last two boxes, while asking
    // for 1 has already failed above because the step from 1 to 2 is not recorded.
    for (const Change& c : changes_)
        if (c.to > gen) unite(box, c.box);
    return true;
}

const std::vector<uint8_t>& Texture::pixels() {
    lastUse_ = lastCpuUse_ = frameCount();
    const std::vector<uint8_t>& px = load();
    // Back beside the renderer's copy: it goes again once this use is old.
    if (heldByRenderer()) awaitLetGo();
    return px;
}

void Texture::awaitLetGo() {
    if (awaitingLetGo_ || decodedBytes_ == 0 || isRenderTarget) return;
    awaitingLetGo_ = true;
    awaitingLetGo().push_back(this);
}

bool Texture::cpuUseIsOld() const { return lastCpuUse_ == 0 || lastCpuUse_ + TextureCache::kCpuUseFrames < frameCount(); }

const std::vector<uint8_t>& Texture::pixelsToUpload() {
    lastUse_ = frameCount();
    return load();
}

bool Texture::drawable() {
    lastUse_ = frameCount();
    if (valid && heldByRenderer()) return true;
    return !load().empty() && valid;
}

bool Texture::mayLetGo() const {
    return decodedBytes_ > 0 && !isRenderTarget && valid && hasOwnPixels() && heldByRenderer() && cpuUseIsOld();
}

void Texture::letGo() {
    std::vector<uint8_t>().swap(pixels_);
    pixelsLoaded_ = false;
    spans_.clear();
    spansOf_ = nullptr;
    ++counters().letGo;
}

void Texture::uploaded() {
    if (mayLetGo())
        letGo();
    else
        awaitLetGo();
}

const std::vector<uint8_t>& Texture::load() {
    if (!pixelsLoaded_) {
        pixelsLoaded_ = true;
        if (valid && !isRenderTarget) {
            int w = 0, h = 0;
            std::string why;
            bool decoded = takePrefetchedPicture(name, w, h, pixels_);
            // Decoded ahead from the other set (the scale changed meanwhile): read our own.
            if (decoded && (w != texelWidth() || h != texelHeight())) decoded = false;
            if (!decoded) {
                why = "missing";
                auto bytes = readPictureFile(file, &why);
                if (bytes) why.clear();
                decoded = bytes && TextureCache::decode(*bytes, w, h, pixels_);
            }
            if (!decoded || w != texelWidth() || h != texelHeight()) {
                // Also when it was decoded before: the renderer's copy goes with it.
                if (decodedBytes_ > 0) release();
                pixelsLoaded_ = true;
                pixels_.clear();
                valid = false;
                FileUtils::reportBrokenAsset(
                    name, why.empty() ? "picture cannot be decoded" : ("picture cannot be read: " + why).c_str());
            } else {
                // Once, here: an opaque picture is drawn without blending and hides what lies under it.
                bool all = true, same = true;
                for (size_t i = 0; i < pixels_.size() && (all || same); i += 4) {
                    all = all && pixels_[i + 3] == 255;
                    same = same && pixels_[i] == pixels_[i + 1] && pixels_[i] == pixels_[i + 2];
                }
                opaque = all;
                grey = same;
                // Decoded again beside the renderer's copy: the same bytes, counted once.
                counters().decodedBytes += pixels_.size();
                counters().decodedBytes -= decodedBytes_;
                decodedBytes_ = pixels_.size();
                ++counters().decodes;
            }
        }
    }
    return pixels_;
}

const std::vector<Texture::RowSpan>& Texture::rowSpans() {
    static const std::vector<RowSpan> none;
    if (isRenderTarget) return none;
    const std::vector<uint8_t>& px = pixels();
    const int tw = texelWidth(), th = texelHeight();
    if (!valid || tw <= 0 || th <= 0 || px.size() != static_cast<size_t>(tw) * static_cast<size_t>(th) * 4) return none;
    if (spansOf_ != px.data() || spans_.size() != static_cast<size_t>(th)) {
        spans_.assign(static_cast<size_t>(th), RowSpan{tw, 0, tw, 0});
        for (int y = 0; y < th; ++y) {
            const uint8_t* row = px.data() + static_cast<size_t>(y) * static_cast<size_t>(tw) * 4;
            auto clear = [row](int x) {
                const uint8_t* p = row + static_cast<size_t>(x) * 4;
                return (p[0] | p[1] | p[2] | p[3]) == 0;
            };
            auto solid = [row](int x) {
                const uint8_t* p = row + static_cast<size_t>(x) * 4;
                return (p[0] & p[1] & p[2] & p[3]) == 255;
            };
            RowSpan& span = spans_[static_cast<size_t>(y)];
            int first = 0, last = tw;
            while (first < tw && clear(first)) ++first;
            while (last > first && clear(last - 1)) --last;
            if (first < last) span.first = first, span.last = last;
            for (int x = first; x < last;) {
                if (!solid(x)) {
                    ++x;
                    continue;
                }
                int end = x;
                while (end < last && solid(end)) ++end;
                if (end - x > span.solidLast - span.solidFirst) span.solidFirst = x, span.solidLast = end;
                x = end;
            }
        }
        spansOf_ = px.data();
    }
    return spans_;
}

void Texture::drop() {
    release();
    ++counters().drops;
}

void Texture::release() {
    // The renderer's copy goes too; the next draw decodes and uploads afresh.
    notifyTextureReleased(*this);
    // Changed-row records describe the dropped copy: none may lead to a partial upload of the new one.
    changes_.clear();
    spans_.clear();
    spansOf_ = nullptr;
    std::vector<uint8_t>().swap(pixels_);
    pixelsLoaded_ = false;
    counters().decodedBytes -= decodedBytes_;
    decodedBytes_ = 0;
}

Texture* TextureCache::get(const std::string& name) {
    auto& c = cache();
    auto it = c.find(name);
    if (it != c.end()) return it->second.get();
    auto t = std::make_unique<Texture>();
    t->name = name;
    std::string why = "missing";
    PictureFile f = choosePictureFile(name, &why);
    t->file = f.file;
    if (!f.bytes) {
        FileUtils::reportBrokenAsset(name, why.c_str());
    } else if (f.width <= 0) {
        FileUtils::reportBrokenAsset(name, "not a picture");
    } else if (!pictureFits(f.width, f.height)) {
        FileUtils::reportBrokenAsset(name, format("picture too large (%d x %d; at most %d on a side and %lld M pixels)",
                                                  f.width, f.height, kMaxPictureSide, kMaxPicturePixels / (1024 * 1024))
                                               .c_str());
    } else {
        // The division is exact, since a 2x file is chosen only with even sides: 300 x 200 at
        // scale 2 is laid out as 150 x 100.
        t->width = f.width / f.scale;
        t->height = f.height / f.scale;
        t->pixelWidth = f.width;
        t->pixelHeight = f.height;
        t->valid = true;
    }
    Texture* raw = t.get();
    // Broken pictures are stored too, so later calls find the same invalid texture without another
    // read.
    c.emplace(name, std::move(t));
    return raw;
}

std::optional<std::vector<unsigned char>> TextureCache::readPicture(const Texture& t) { return readPictureFile(t.file, nullptr); }

void TextureCache::forEach(void (*fn)(Texture&, void*), void* user) {
    for (auto& [k, v] : cache()) fn(*v, user);
}

void TextureCache::endFrame(size_t budget, size_t idleBudget) {
    Stats& s = counters();
    const uint64_t now = frameCount()++;
    // Oldest first: over the budget any picture not used in this frame goes,
    // over the idle budget only those idle for kIdleFrames.
    if (s.decodedBytes > std::min(budget, idleBudget)) {
        std::vector<Texture*> unused;
        for (auto& [k, t] : cache())
            if (t->decodedBytes_ > 0 && t->lastUse_ < now) unused.push_back(t.get());
        std::sort(unused.begin(), unused.end(), [](const Texture* a, const Texture* b) { return a->lastUse_ < b->lastUse_; });
        for (Texture* t : unused) {
            const bool idle = t->lastUse_ + kIdleFrames < now;
            if (s.decodedBytes <= budget && !(idle && s.decodedBytes > idleBudget)) break;
            t->drop();
        }
    }
    auto& waiting = awaitingLetGo();
    for (size_t i = 0; i < waiting.size();) {
        Texture* t = waiting[i];
        if (t->heldByRenderer() && t->hasOwnPixels() && !t->cpuUseIsOld()) {
            ++i;
            continue;
        }
        if (t->mayLetGo()) t->letGo();
        t->awaitingLetGo_ = false;
        waiting[i] = waiting.back();
        waiting.pop_back();
    }
    s.peakBytes = std::max(s.peakBytes, s.decodedBytes);
}

TextureCache::Stats TextureCache::stats() { return counters(); }

}  // namespace engine
