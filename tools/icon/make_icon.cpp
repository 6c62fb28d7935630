// Writes the application icon: a small rising 3D bar chart (red, yellow, blue,
// green) on a transparent ground, stored as one ICO with two 24x24 images:
// an 8-bit paletted one for old shells and a 32-bit one with alpha.
//
// The icon is generated rather than hand-drawn so that it can be reviewed as
// code and rebuilt byte for byte; check_icon compares the output against the
// copy kept in res/app.ico.
//
// Usage: make_icon <output.ico>

#include <array>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <vector>

namespace {

constexpr int kSize = 24;

struct Rgb {
    std::uint8_t r, g, b;
};

// Each bar owns kShades consecutive palette entries after the ground at 0.
enum Shade : int { kTop, kFront, kEdge, kSide, kShades };

constexpr int kBars = 4;
constexpr std::uint8_t kGround = 0;

// The light comes from the upper left: top faces are brightest, fronts carry
// the plain hue with a lit left edge, and sides fall into shade.
constexpr std::array<std::array<Rgb, kShades>, kBars> kColours = {{
    // red
    {{{255, 140, 120}, {232, 52, 44}, {255, 96, 80}, {140, 20, 22}}},
    // yellow
    {{{255, 240, 150}, {252, 200, 24}, {255, 222, 90}, {176, 124, 0}}},
    // blue
    {{{140, 196, 255}, {36, 112, 228}, {96, 156, 248}, {16, 56, 144}}},
    // green
    {{{150, 232, 140}, {48, 176, 64}, {104, 208, 104}, {20, 104, 36}}},
}};

constexpr std::uint8_t paletteIndex(int bar, Shade shade) {
    return static_cast<std::uint8_t>(1 + bar * kShades + shade);
}

// Oblique projection: depth goes one pixel right and one up per step, which
// keeps every slanted edge a clean 45-degree staircase at this size.
constexpr int kFrontWidth = 4;
constexpr int kDepth = 2;
constexpr int kStride = kFrontWidth + kDepth;  // bars touch: 4 * 6 == 24
constexpr int kBottom = 22;                    // last row of every front face
constexpr std::array<int, kBars> kTops = {15, 11, 7, 3};

// Row 0 is the top of the picture; the writers flip to bottom-up.
using Canvas = std::array<std::array<std::uint8_t, kSize>, kSize>;

void put(Canvas& canvas, int x, int y, std::uint8_t index) {
    if (x >= 0 && x < kSize && y >= 0 && y < kSize) {
        canvas[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = index;
    }
}

void drawBar(Canvas& canvas, int bar) {
    const int left = bar * kStride;
    const int top = kTops[static_cast<std::size_t>(bar)];
    const int right = left + kFrontWidth - 1;

    for (int y = top; y <= kBottom; ++y) {
        for (int x = left; x <= right; ++x) {
            put(canvas, x, y, paletteIndex(bar, x == left ? kEdge : kFront));
        }
    }
    for (int step = 1; step <= kDepth; ++step) {
        // Top face: the front's top edge pushed back one step per row.
        for (int x = left + step; x <= right + step; ++x) {
            put(canvas, x, top - step, paletteIndex(bar, kTop));
        }
        // Side face: one column per depth step, slanted like the top.
        for (int y = top - step + 1; y <= kBottom - step; ++y) {
            put(canvas, right + step, y, paletteIndex(bar, kSide));
        }
    }
}

Canvas drawChart() {
    Canvas canvas{};
    for (auto& row : canvas) row.fill(kGround);
    for (int bar = 0; bar < kBars; ++bar) drawBar(canvas, bar);
    return canvas;
}

std::array<Rgb, 256> makePalette() {
    std::array<Rgb, 256> palette{};  // unused entries stay black
    for (int bar = 0; bar < kBars; ++bar) {
        for (int shade = 0; shade < kShades; ++shade) {
            palette[paletteIndex(bar, static_cast<Shade>(shade))] =
                kColours[static_cast<std::size_t>(bar)][static_cast<std::size_t>(shade)];
        }
    }
    return palette;
}

// Explicit little-endian output, independent of host byte order and padding.
class Writer {
public:
    void u8(std::uint32_t v) { bytes_.push_back(static_cast<std::uint8_t>(v & 0xFFu)); }
    void u16(std::uint32_t v) {
        u8(v);
        u8(v >> 8);
    }
    void u32(std::uint32_t v) {
        u16(v & 0xFFFFu);
        u16(v >> 16);
    }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::size_t size() const { return bytes_.size(); }

private:
    std::vector<std::uint8_t> bytes_;
};

constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kMaskRowBytes = (kSize + 31) / 32 * 4;
constexpr std::uint32_t kMaskBytes = kMaskRowBytes * kSize;

void writeInfoHeader(Writer& w, std::uint32_t bitCount, std::uint32_t pixelBytes) {
    w.u32(kInfoHeaderSize);
    w.u32(kSize);
    w.u32(kSize * 2);  // colour rows plus mask rows
    w.u16(1);          // planes
    w.u16(bitCount);
    w.u32(0);  // BI_RGB
    w.u32(pixelBytes + kMaskBytes);
    w.u32(0);  // horizontal resolution
    w.u32(0);  // vertical resolution
    w.u32(0);  // colours used: 0 means the full 2^bitCount palette
    w.u32(0);  // important colours
}

// Mask bit 1 lets the background show through; rows are padded to 32 bits.
void writeMask(Writer& w, const Canvas& canvas) {
    for (int y = kSize - 1; y >= 0; --y) {
        const auto& row = canvas[static_cast<std::size_t>(y)];
        for (std::uint32_t byte = 0; byte < kMaskRowBytes; ++byte) {
            std::uint32_t bits = 0;
            for (std::uint32_t bit = 0; bit < 8; ++bit) {
                const std::uint32_t x = byte * 8 + bit;
                if (x < kSize && row[x] == kGround) bits |= 0x80u >> bit;
            }
            w.u8(bits);
        }
    }
}

std::vector<std::uint8_t> paletted(const Canvas& canvas, const std::array<Rgb, 256>& palette) {
    static_assert(kSize % 4 == 0, "8-bit rows would need padding");
    Writer w;
    writeInfoHeader(w, 8, kSize * kSize);
    for (const Rgb& c : palette) {
        w.u8(c.b);
        w.u8(c.g);
        w.u8(c.r);
        w.u8(0);
    }
    for (int y = kSize - 1; y >= 0; --y) {
        for (std::uint8_t index : canvas[static_cast<std::size_t>(y)]) w.u8(index);
    }
    writeMask(w, canvas);
    return w.bytes();
}

std::vector<std::uint8_t> truecolour(const Canvas& canvas, const std::array<Rgb, 256>& palette) {
    Writer w;
    writeInfoHeader(w, 32, kSize * kSize * 4);
    for (int y = kSize - 1; y >= 0; --y) {
        for (std::uint8_t index : canvas[static_cast<std::size_t>(y)]) {
            if (index == kGround) {
                w.u32(0);  // transparent pixels carry no colour
                continue;
            }
            const Rgb& c = palette[index];
            w.u8(c.b);
            w.u8(c.g);
            w.u8(c.r);
            w.u8(255);
        }
    }
    writeMask(w, canvas);
    return w.bytes();
}

std::vector<std::uint8_t> buildIcon() {
    const Canvas canvas = drawChart();
    const auto palette = makePalette();
    const std::array<std::vector<std::uint8_t>, 2> images = {paletted(canvas, palette),
                                                            truecolour(canvas, palette)};
    const std::array<std::uint32_t, 2> bitCounts = {8, 32};

    Writer w;
    w.u16(0);  // reserved
    w.u16(1);  // resource type: icon
    w.u16(static_cast<std::uint32_t>(images.size()));
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        w.u8(kSize);
        w.u8(kSize);
        w.u8(0);  // colour count: 0 for 256 colours or more
        w.u8(0);  // reserved
        w.u16(1);  // planes
        w.u16(bitCounts[i]);
        w.u32(static_cast<std::uint32_t>(images[i].size()));
        w.u32(offset);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    std::vector<std::uint8_t> out = w.bytes();
    for (const auto& image : images) out.insert(out.end(), image.begin(), image.end());
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_icon <output.ico>\n";
        return 2;
    }
    const std::vector<std::uint8_t> icon = buildIcon();
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(icon.data()), static_cast<std::streamsize>(icon.size()));
    out.close();
    if (!out) {
        std::cerr << "make_icon: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
