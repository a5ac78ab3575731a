#include "tests/support/Files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <utility>

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include "tests/support/Playroom.h"

namespace testsupport {

std::vector<std::string> listDir(const std::string& dir) {
    std::vector<std::string> out;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d)) {
            std::string n = e->d_name;
            if (n != "." && n != "..") out.push_back(n);
        }
        ::closedir(d);
    }
    std::sort(out.begin(), out.end());
    return out;
}

Image::Px Image::at(int x, int y) const {
    int row = height - 1 - y;
    if (x < 0 || x >= width || row < 0 || row >= height) return {-1, -1, -1, -1};
    size_t i = (static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

Image readPng(const std::string& path) {
    Image img;
    std::ifstream f(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (bytes.empty()) return img;
    int w = 0, h = 0, comp = 0;
    unsigned char* px = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &comp, 4);
    if (!px) return img;
    img.width = w;
    img.height = h;
    img.rgba.assign(px, px + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(px);
    return img;
}

int colourDistance(Image::Px a, Image::Px b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
}

BrokenAssets::BrokenAssets(const std::vector<Breakage>& changes) : dir_(tempDir()) {
    const std::string src = assetDir();
    for (const std::string& name : listDir(src)) {
        const Breakage* change = nullptr;
        for (const Breakage& b : changes)
            if (b.file == name) change = &b;
        std::string from = src + "/" + name, to = dir_ + "/" + name;
        if (!change) {
            EXPECT_EQ(::symlink(from.c_str(), to.c_str()), 0) << to;
            continue;
        }
        switch (change->kind) {
            case Breakage::Kind::Remove: continue;
            case Breakage::Kind::LinkTo: EXPECT_EQ(::symlink(change->content.c_str(), to.c_str()), 0) << to; continue;
            case Breakage::Kind::Directory: EXPECT_EQ(::mkdir(to.c_str(), 0755), 0) << to; continue;
            case Breakage::Kind::Pipe: EXPECT_EQ(::mkfifo(to.c_str(), 0644), 0) << to; continue;
            case Breakage::Kind::Sparse:
                std::ofstream(to).close();
                EXPECT_EQ(::truncate(to.c_str(), change->keepBytes), 0) << to;
                continue;
            default: break;
        }
        std::string bytes = change->content;
        if (change->kind == Breakage::Kind::Truncate) {
            std::ifstream in(from, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
            size_t keep = change->keepBytes >= 0 ? static_cast<size_t>(change->keepBytes)
                                                 : static_cast<size_t>(static_cast<double>(bytes.size()) * change->keep);
            bytes.resize(std::min(keep, bytes.size()));
        }
        std::ofstream out(to, std::ios::binary);
        out << bytes;
    }
    for (const Breakage& b : changes)
        EXPECT_TRUE(b.kind == Breakage::Kind::Replace || ::access((src + "/" + b.file).c_str(), F_OK) == 0)
            << "no packaged file " << b.file;
}

BrokenAssets::~BrokenAssets() { removeTree(dir_); }

namespace {
uint32_t crc32Of(const std::string& bytes) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) c = table[(c ^ b) & 0xff] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void be32(std::string& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out += static_cast<char>((v >> s) & 0xff);
}

// A zlib stream of `n` zero bytes: one literal, then back-references of 258
// bytes at distance 1 (13 bits each, fixed Huffman codes), so a gigabyte of
// zeros takes a few MB and no compression library.
std::string deflatedZeros(uint64_t n) {
    std::string out = "\x78\x01";
    uint64_t bits = 0;
    int count = 0;
    auto put = [&](uint32_t value, int len) {  // LSB first
        bits |= static_cast<uint64_t>(value) << count;
        count += len;
        while (count >= 8) {
            out += static_cast<char>(bits & 0xff);
            bits >>= 8;
            count -= 8;
        }
    };
    auto code = [&](uint32_t value, int len) {  // Huffman codes go MSB first
        uint32_t r = 0;
        for (int i = 0; i < len; ++i) r |= ((value >> i) & 1u) << (len - 1 - i);
        put(r, len);
    };
    put(1, 1);  // the last block
    put(1, 2);  // fixed codes
    uint64_t left = n;
    if (left > 0) {
        code(0x30, 8);  // literal 0
        --left;
    }
    for (; left >= 258; left -= 258) {
        code(0xC5, 8);  // length 258 (code 285)
        code(0, 5);     // distance 1
    }
    for (; left > 0; --left) code(0x30, 8);
    code(0, 7);  // end of block
    if (count > 0) put(0, 8 - count);
    // Adler-32 of zeros: A stays 1, B grows by 1 a byte.
    be32(out, static_cast<uint32_t>((n % 65521) << 16 | 1));
    return out;
}
}  // namespace

const std::string& blankPng(uint32_t w, uint32_t h) {
    static std::map<std::pair<uint32_t, uint32_t>, std::string> made;
    std::string& png = made[{w, h}];
    if (!png.empty()) return png;
    auto chunk = [&png](const char* type, const std::string& data) {
        be32(png, static_cast<uint32_t>(data.size()));
        std::string body = std::string(type, 4) + data;
        png += body;
        be32(png, crc32Of(body));
    };
    std::string ihdr;
    be32(ihdr, w);
    be32(ihdr, h);
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, no interlace
    png = "\x89PNG\r\n\x1a\n";
    chunk("IHDR", ihdr);
    // Each row: filter byte 0 and transparent pixels, all zeros.
    chunk("IDAT", deflatedZeros(static_cast<uint64_t>(h) * (1 + 4 * static_cast<uint64_t>(w))));
    chunk("IEND", "");
    return png;
}

}  // namespace testsupport
