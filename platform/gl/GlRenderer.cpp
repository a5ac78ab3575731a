#include "platform/gl/GlRenderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Director.h"
#include "engine/RenderTarget.h"
#include "engine/Texture.h"

namespace playroom::gl {

using engine::BlendFactor;
using engine::DrawList;
using engine::DrawQuad;
using engine::Texture;

namespace {

// Quads per draw call at most: 16-bit indices address 65536 vertices.
constexpr size_t kMaxQuads = 16384;
// Four floats take 16 bytes and the colour 4. The attribute offsets 0, 8 and 16 in drawList depend
// on this layout.
constexpr size_t kVertexBytes = 20;  // x, y, u, v as floats; r, g, b, a as bytes

// u_scale holds the scale in xy and the offset in zw. With a design width of 960, x = 0 lands at
// -1, 480 at 0 and 960 at 1; y works the same way, so y = 0 is the bottom edge.
const char* kVertexShader = R"(
attribute vec2 a_pos;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform vec4 u_scale;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_Position = vec4(a_pos * u_scale.xy + u_scale.zw, 0.0, 1.0);
    v_uv = a_uv;
    v_color = a_color;
}
)";

// Textures and vertex colours are premultiplied, so one multiply tints and fades.
const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_tex;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_tex, v_uv) * v_color;
}
)";

GLenum glFactor(BlendFactor f) {
    switch (f) {
        case BlendFactor::Zero: return GL_ZERO;
        case BlendFactor::One: return GL_ONE;
        case BlendFactor::SrcAlpha: return GL_SRC_ALPHA;
        case BlendFactor::OneMinusSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
        case BlendFactor::DstAlpha: return GL_DST_ALPHA;
        case BlendFactor::OneMinusDstAlpha: return GL_ONE_MINUS_DST_ALPHA;
        case BlendFactor::SrcColor: return GL_SRC_COLOR;
        case BlendFactor::OneMinusSrcColor: return GL_ONE_MINUS_SRC_COLOR;
        case BlendFactor::DstColor: return GL_DST_COLOR;
        case BlendFactor::OneMinusDstColor: return GL_ONE_MINUS_DST_COLOR;
    }
    // Reached only by a value that no case names.
    return GL_ONE;
}

// A shader or program that did not build: its log as the error, the object deleted.
template <class GetIv, class GetLog, class Delete>
bool built(GLuint obj, GLenum status, GetIv getIv, GetLog getLog, Delete del, const char* what, std::string& error) {
    GLint ok = 0;
    getIv(obj, status, &ok);
    if (ok) return true;
    // The zeroed buffer and the size passed as one less keep the text terminated even if GL writes
    // no log.
    char log[1024] = {};
    getLog(obj, sizeof log - 1, nullptr, log);
    error = std::string(what) + ": " + log;
    del(obj);
    return false;
}

// Returns 0 on failure; built has then already deleted the shader and filled in the error, so the
// caller has nothing to release for it.
GLuint compile(GLenum type, const char* src, std::string& error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    return built(s, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, glDeleteShader, "shader", error) ? s : 0;
}

// clip is compared as an index into the list's clips, so two equal rectangles stored at different
// indices still split a batch.
bool sameBatch(const DrawQuad& a, const DrawQuad& b) {
    return a.texture == b.texture && a.blend == b.blend && a.clip == b.clip && a.opaque == b.opaque;
}

}  // namespace

// Every failure returns before program_ is set, which is what ok() tests. The buffers and the
// release hook then do not exist, and error_ holds the log.
GlRenderer::GlRenderer(int w, int h) : width_(w), height_(h) {
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader, error_);
    GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, kFragmentShader, error_) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        return;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    // Attribute locations take effect at link time, so they must be bound before glLinkProgram.
    // drawList relies on 0, 1 and 2.
    glBindAttribLocation(p, 0, "a_pos");
    glBindAttribLocation(p, 1, "a_uv");
    glBindAttribLocation(p, 2, "a_color");
    glLinkProgram(p);
    // An attached shader is only marked for deletion here; GL frees it together with the program,
    // whether or not the link succeeded.
    glDeleteShader(vs);
    glDeleteShader(fs);
    if (!built(p, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, glDeleteProgram, "program", error_)) return;
    program_ = p;
    locScale_ = glGetUniformLocation(p, "u_scale");
    locTex_ = glGetUniformLocation(p, "u_tex");

    // The indices never change, so one static buffer serves every draw. Quad 1 gets 4, 5, 6 and 6,
    // 5, 7: two triangles that share the edge between corners 1 and 2.
    std::vector<uint16_t> idx(kMaxQuads * 6);
    for (size_t q = 0; q < kMaxQuads; ++q) {
        // The last quad starts at 16383 * 4 = 65532 and ends at 65535, the largest 16-bit index. A
        // larger kMaxQuads would wrap around.
        auto b = static_cast<uint16_t>(q * 4);
        uint16_t tri[6] = {b, static_cast<uint16_t>(b + 1), static_cast<uint16_t>(b + 2),
                           static_cast<uint16_t>(b + 2), static_cast<uint16_t>(b + 1), static_cast<uint16_t>(b + 3)};
        std::memcpy(&idx[q * 6], tri, sizeof tri);
    }
    glGenBuffers(1, &ibo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint16_t)), idx.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &vbo_);

    // A 2x picture this GL cannot hold is drawn from its 1x file.
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    engine::TextureCache::setMaxPictureSize(maxSide);

    // Engine-made textures (render targets, label glyphs) tell us when they go.
    engine::setTextureReleaseHook([this](Texture& t) { forgetTexture(t); });
}

GlRenderer::~GlRenderer() {
    // The hook captures this, so it has to go before the object does.
    engine::setTextureReleaseHook(nullptr);
    // Textures can outlive the renderer. Clearing the handle makes a later renderer create and
    // fill a new GL texture instead of binding a deleted one.
    for (Texture* t : uploaded_) {
        GLuint h = t->rendererHandle;
        glDeleteTextures(1, &h);
        t->rendererHandle = 0;
        t->rendererGeneration = ~0u;
    }
    uploaded_.clear();
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (program_) glDeleteProgram(program_);
}

// Only stores the size. The next drawFrame sees that it differs from shownWidth_ or shownHeight_
// and draws the whole frame.
void GlRenderer::setDrawableSize(int w, int h) {
    width_ = w;
    height_ = h;
}

void GlRenderer::forgetTexture(Texture& t) {
    // A texture that was never uploaded here has no entry and is left alone. Erasing it also keeps
    // the destructor from touching a texture that is gone.
    if (!uploaded_.erase(&t)) return;
    GLuint h = t.rendererHandle;
    glDeleteTextures(1, &h);
    t.rendererHandle = 0;
    t.rendererGeneration = ~0u;
}

// Leaves the texture bound with its current pixels in GL. A handle of 0 means there is no GL
// object yet; otherwise a differing generation is what triggers another upload.
void GlRenderer::bindTexture(Texture* t) {
    bool fresh = t->rendererHandle == 0;
    if (fresh) {
        GLuint h = 0;
        glGenTextures(1, &h);
        t->rendererHandle = h;
        uploaded_.insert(t);
        glBindTexture(GL_TEXTURE_2D, h);
        // Pictures of any size: no mipmaps, clamped (what GL ES 2 allows for them).
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
        glBindTexture(GL_TEXTURE_2D, t->rendererHandle);
    }
    if (fresh || t->rendererGeneration != t->generation) upload(t, fresh);
}

void GlRenderer::upload(Texture* t, bool fresh) {
    const auto& px = t->pixelsToUpload();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Row 0 (the picture's top) goes to t = 0, where the quads put the top.
    // Change records are in texels of the texture's own pixel size.
    int box[4];
    if (t->grey) {
        // A grey picture samples the same from luminance (and alpha) as from
        // four channels: a quarter or half of the memory (the title's rays,
        // the spelling page's dimming). Picture files change only as a whole.
        // It goes over in bands of rows, so that the converted copy beside
        // the picture's own stays small (the rays: 256 KB, not 5 MB).
        const bool solid = t->opaque;
        const size_t each = solid ? 1 : 2, tw = static_cast<size_t>(t->texelWidth());
        const int th = t->texelHeight();
        const GLenum format = solid ? GL_LUMINANCE : GL_LUMINANCE_ALPHA;
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), t->texelWidth(), th, 0, format, GL_UNSIGNED_BYTE,
                     nullptr);
        constexpr size_t kBandBytes = 256 * 1024;
        const int bandRows = static_cast<int>(std::max<size_t>(1, kBandBytes / (tw * each)));
        std::vector<uint8_t> fewer(static_cast<size_t>(std::min(bandRows, th)) * tw * each);
        for (int y0 = 0; y0 < th; y0 += bandRows) {
            const int rows = std::min(bandRows, th - y0);
            const uint8_t* from = px.data() + static_cast<size_t>(y0) * tw * 4;
            const size_t n = static_cast<size_t>(rows) * tw;
            for (size_t i = 0; i < n; ++i) {
                fewer[i * each] = from[i * 4];
                if (!solid) fewer[i * each + 1] = from[i * 4 + 3];
            }
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, t->texelWidth(), rows, format, GL_UNSIGNED_BYTE, fewer.data());
        }
    } else if (fresh) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, t->texelWidth(), t->texelHeight(), 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    } else if (t->changedSince(t->rendererGeneration, box)) {
        // Only the rows that changed (GL ES 2 cannot pick columns out of a row).
        if (box[1] < box[3]) {
            size_t offset = static_cast<size_t>(box[1]) * static_cast<size_t>(t->texelWidth()) * 4;
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, box[1], t->texelWidth(), box[3] - box[1], GL_RGBA, GL_UNSIGNED_BYTE,
                            px.data() + offset);
        }
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t->texelWidth(), t->texelHeight(), GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    }
    t->rendererGeneration = t->generation;
    ++stats_.textureUploads;
    t->uploaded();
}

// Draws one run of quads; first and count are relative to the chunk now in the vertex buffer, and
// q, the run's first quad, supplies the state for all of them. Each call sets blending and scissor
// either way, because the run before may have left them different.
void GlRenderer::flush(size_t first, size_t count, const DrawQuad& q, const DrawList& list, float sx, float sy,
                       const engine::PixelRect* area) {
    bindTexture(q.texture);
    // An opaque picture at full opacity replaces what is under it: no blending
    // (the same pixels, without reading the framebuffer back).
    if (q.opaque) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(glFactor(q.blend.src), glFactor(q.blend.dst));
    }
    if (q.clip >= 0 || area) {
        // Starts from the damaged area or the whole drawable and narrows it by the clip, scaled
        // from design units to pixels. With sx = 0.5 a clip from x 100 to 301 becomes 50 to 151,
        // as lround takes 150.5 up.
        engine::PixelRect box = area ? *area : engine::PixelRect{0, 0, width_, height_};
        if (q.clip >= 0) {
            const engine::Rect& c = list.clips[static_cast<size_t>(q.clip)];
            box = box.intersected({static_cast<int>(std::lround(c.minX() * sx)), static_cast<int>(std::lround(c.minY() * sy)),
                                   static_cast<int>(std::lround(c.maxX() * sx)), static_cast<int>(std::lround(c.maxY() * sy))});
        }
        glEnable(GL_SCISSOR_TEST);
        // A clip outside the area gives a negative extent. glScissor would reject that and keep
        // the previous box, whereas a zero size draws nothing.
        glScissor(box.x0, box.y0, std::max(0, box.x1 - box.x0), std::max(0, box.y1 - box.y0));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    // With an element buffer bound, the last argument is a byte offset into it: quad 3 starts at 3
    // * 6 * 2 = 36.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT,
                   reinterpret_cast<const void*>(first * 6 * sizeof(uint16_t)));
    ++stats_.drawCalls;
}

void GlRenderer::drawList(const DrawList& list, float dw, float dh, bool clearFirst, const engine::PixelRect* area) {
    // Every call starts the counts afresh, so a caller that draws several areas has to add them up
    // itself.
    stats_ = {};
    if (!ok() || width_ <= 0 || height_ <= 0 || dw <= 0 || dh <= 0) return;
    glViewport(0, 0, width_, height_);
    if (area) {
        // glClear obeys the scissor, so setting it first limits the clearing to the area and keeps
        // the rest of the earlier frame. The area goes to GL unchanged, so its y counts from the
        // bottom.
        glEnable(GL_SCISSOR_TEST);
        glScissor(area->x0, area->y0, std::max(0, area->x1 - area->x0), std::max(0, area->y1 - area->y0));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    if (clearFirst) {
        glClearColor(clear_.r / 255.f, clear_.g / 255.f, clear_.b / 255.f, clear_.a / 255.f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    if (list.quads.empty()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glUseProgram(program_);
    glUniform4f(locScale_, 2.f / dw, 2.f / dh, -1.f, -1.f);
    glUniform1i(locTex_, 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    // Drawable pixels per design unit; drawFrame passes the drawable size as the design size,
    // which makes both 1.
    const float sx = static_cast<float>(width_) / dw, sy = static_cast<float>(height_) / dh;

    // 20000 quads go out as chunks of 16384 and 3616. Each chunk refills the vertex buffer from
    // its start, so the index buffer fits all of them.
    for (size_t chunk = 0; chunk < list.quads.size(); chunk += kMaxQuads) {
        size_t n = std::min(kMaxQuads, list.quads.size() - chunk);
        vertices_.resize(n * 4 * kVertexBytes);
        uint8_t* v = vertices_.data();
        for (size_t i = 0; i < n; ++i) {
            const DrawQuad& q = list.quads[chunk + i];
            for (int c = 0; c < 4; ++c, v += kVertexBytes) {
                float f[4] = {q.pos[c].x, q.pos[c].y, q.uv[c].x, q.uv[c].y};
                std::memcpy(v, f, sizeof f);
                v[16] = q.color.r;
                v[17] = q.color.g;
                v[18] = q.color.b;
                v[19] = q.color.a;
            }
        }
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size()), vertices_.data(), GL_STREAM_DRAW);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, kVertexBytes, reinterpret_cast<const void*>(0));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kVertexBytes, reinterpret_cast<const void*>(8));
        // GL_TRUE normalises the colour bytes, so 255 reaches the shader as 1.0.
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, kVertexBytes, reinterpret_cast<const void*>(16));
        size_t start = 0;
        // Runs one step past the last quad so that the final run is flushed too. For quads A, A, B
        // it flushes two from 0 at i = 2 and one from 2 at i = 3. The order of the quads is kept,
        // since they blend over each other.
        for (size_t i = 1; i <= n; ++i) {
            if (i < n && sameBatch(list.quads[chunk + i], list.quads[chunk + start])) continue;
            flush(start, i - start, list.quads[chunk + start], list, sx, sy, area);
            start = i;
        }
        for (size_t i = 0; i < n; ++i) {
            const DrawQuad& q = list.quads[chunk + i];
            // What the quad fills inside the drawable, its clip and the area drawn (design units).
            float x0 = 0, y0 = 0, x1 = dw, y1 = dh;
            if (q.clip >= 0) {
                const engine::Rect& c = list.clips[static_cast<size_t>(q.clip)];
                x0 = std::max(x0, c.minX()), y0 = std::max(y0, c.minY());
                x1 = std::min(x1, c.maxX()), y1 = std::min(y1, c.maxY());
            }
            if (area) {
                x0 = std::max(x0, static_cast<float>(area->x0) / sx), y0 = std::max(y0, static_cast<float>(area->y0) / sy);
                x1 = std::min(x1, static_cast<float>(area->x1) / sx), y1 = std::min(y1, static_cast<float>(area->y1) / sy);
            }
            engine::Rect inside(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
            // coveredArea works in design units; sx * sy turns the result into pixels. This only
            // feeds the statistics.
            stats_.pixels += static_cast<double>(engine::coveredArea(q, inside)) * sx * sy;
        }
        stats_.quads += static_cast<unsigned>(n);
    }
    // Left on, the scissor would also limit the next clear made by other code on this context.
    glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::setDamageDrawing(BufferAge age) {
    bufferAge_ = std::move(age);
    // What the buffer holds can no longer be relied on for comparison, so the next frame is
    // neither skipped nor drawn in part.
    shown_ = false;
}

void GlRenderer::drawFrame() {
    engine::Director* director = engine::Director::getInstance();
    // In drawable pixels, so culling works on whole pixels.
    frame_.clear();
    engine::collectFrame(frame_, director->designToPixels(static_cast<float>(width_), static_cast<float>(height_)));
    // Taken before the conditions so that the request is used up even when skipping is off or the
    // frame differs.
    const bool forced = director->consumeDirty();
    const bool same = shown_ && shownWidth_ == width_ && shownHeight_ == height_ && shownClear_ == clear_;
    // Nothing is recorded for a skipped frame: shownFrame_ and history_ still describe the last
    // one drawn.
    if (skipping_ && !forced && same && engine::sameFrame(frame_, shownFrame_)) {
        stats_ = {};
        stats_.skipped = true;
        drawn_ = false;
        return;
    }
    if (bufferAge_ && same) {
        damage_ = engine::frameDamage(shownFrame_, frame_, width_, height_);
        // The buffer may be several frames old, so the history adds what changed in between to
        // this frame's damage. This frame is pushed only further down, so the lookup sees earlier
        // frames alone.
        const engine::Damage redraw = history_.forBufferAge(bufferAge_(), damage_);
        FrameStats sum;
        for (const engine::PixelRect& r : redraw.rects()) {
            engine::quadsTouching(frame_, r, part_);
            drawList(part_, static_cast<float>(width_), static_cast<float>(height_), true, &r);
            sum.drawCalls += stats_.drawCalls;
            sum.quads += stats_.quads;
            sum.textureUploads += stats_.textureUploads;
            sum.pixels += stats_.pixels;
        }
        stats_ = sum;
        stats_.damagedPixels = static_cast<double>(redraw.area());
        stats_.damageRects = static_cast<unsigned>(redraw.rects().size());
    } else {
        damage_ = engine::Damage::whole(width_, height_);
        // Cleared before the push below, so the history restarts with one entry that covers the
        // whole drawable.
        history_.clear();
        drawList(frame_, static_cast<float>(width_), static_cast<float>(height_));
        stats_.damagedPixels = static_cast<double>(width_) * height_;
        stats_.damageRects = 1;
    }
    history_.push(damage_);
    drawn_ = true;
    // Without a program drawList returns early, so the frame must not count as shown.
    shown_ = ok();
    shownWidth_ = width_;
    shownHeight_ = height_;
    shownClear_ = clear_;
    // Swapping keeps the drawn list for the next comparison without copying it; the older list is
    // cleared when the next frame is collected.
    std::swap(frame_, shownFrame_);
}

std::vector<uint8_t> GlRenderer::readPixels() {
    std::vector<uint8_t> px(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    // Also keeps height_ - 1 below from wrapping around at height 0.
    if (px.empty()) return px;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // GL's first row is the bottom one.
    size_t stride = static_cast<size_t>(width_) * 4;
    std::vector<uint8_t> row(stride);
    // Swaps rows from both ends inwards: with 4 rows, 0 with 3 and 1 with 2. An odd middle row
    // stays in place.
    for (size_t top = 0, bottom = static_cast<size_t>(height_) - 1; top < bottom; ++top, --bottom) {
        std::memcpy(row.data(), &px[top * stride], stride);
        std::memcpy(&px[top * stride], &px[bottom * stride], stride);
        std::memcpy(&px[bottom * stride], row.data(), stride);
    }
    return px;
}

bool GlRenderer::screenshot(const std::string& path, std::string& error) {
    if (!ok()) {
        error = error_.empty() ? "no GL renderer" : error_;
        return false;
    }
    // Drawn whatever the last frame was; what the window shows is then unknown.
    frame_.clear();
    engine::collectFrame(frame_, engine::Director::getInstance()->designToPixels(static_cast<float>(width_),
                                                                                 static_cast<float>(height_)));
    // Always the full drawable, straight through drawList, so neither skipping nor damage drawing
    // can leave parts of it out.
    drawList(frame_, static_cast<float>(width_), static_cast<float>(height_));
    shown_ = false;
    auto px = readPixels();
    // The screen shows no transparency.
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    if (!engine::writePremultipliedPng(path, px.data(), width_, height_)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace playroom::gl
