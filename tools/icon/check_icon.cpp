// Verifies the committed application icon against a fresh make_icon run and
// checks that it is the icon the shell expects: two 24x24 images (8-bit
// paletted and 32-bit with alpha) showing red, yellow, blue and green bars on
// a transparent ground, with AND masks that match the transparency.
//
// Usage: check_icon <generated.ico> <committed.ico>
// Exit code 0 when every check passes; otherwise each failure is printed.

#include <array>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

// All sizes follow from these values. The header is 6 bytes plus 2 entries of 16, giving 38. The
// 8-bit image is 40 + 1024 + 576 + 96 = 1736 bytes and the 32-bit image is 40 + 2304 + 96 = 2440
// bytes, so 38 + 1736 + 2440 = 4214.
constexpr int kSize = 24;
constexpr std::size_t kExpectedFileSize = 4214;
constexpr std::size_t kHeaderSize = 6;
constexpr std::size_t kEntrySize = 16;
constexpr std::size_t kInfoHeaderSize = 40;
// 24 one-bit mask pixels fill 3 bytes, and bitmap rows are padded to 4-byte boundaries, so each
// mask row takes 4.
constexpr std::size_t kMaskRowBytes = 4;

using Bytes = std::vector<std::uint8_t>;

// Every check adds to this counter and keeps going; main turns a non-zero count into exit code 1.
int failures = 0;

void fail(const std::string& what) {
    ++failures;
    std::cerr << "FAIL: " << what << "\n";
}

std::optional<Bytes> readFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // Reads the whole file in binary. nullopt means only that the open failed; an empty file gives
    // an empty buffer.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Callers make sure the range is inside the buffer before reading.
std::uint32_t le(const Bytes& b, std::size_t at, int width) {
    std::uint32_t v = 0;
    // Builds a little-endian value from the highest byte down, for example bytes 0x01 0x02 at
    // width 2 give 0x0201 = 513. Width must be 4 or less to fit the result.
    for (int i = width - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<std::size_t>(i)];
    return v;
}

struct Pixel {
    // Kept in r, g, b, a order, while the file stores each colour as b, g, r.
    std::uint8_t r, g, b, a;
};

// Decoded image in top-down order, plus the AND mask as booleans.
struct Image {
    // Indexed [y][x] with y = 0 at the top, after the bottom-up rows are turned over.
    std::array<std::array<Pixel, kSize>, kSize> px{};
    std::array<std::array<bool, kSize>, kSize> masked{};
};

void checkReproducible(const Bytes& generated, const Bytes& committed) {
    // A size mismatch is reported once and skips the byte comparison; otherwise only the first
    // differing byte is reported.
    if (generated.size() != committed.size()) {
        fail("generator wrote " + std::to_string(generated.size()) + " bytes, committed icon has " +
             std::to_string(committed.size()) + " (rerun make_icon into res/app.ico)");
        return;
    }
    for (std::size_t i = 0; i < generated.size(); ++i) {
        if (generated[i] != committed[i]) {
            fail("generator output differs from committed icon at byte " + std::to_string(i) +
                 " (rerun make_icon into res/app.ico)");
            return;
        }
    }
}

bool maskBit(const Bytes& f, std::size_t maskStart, int row, int x) {
    // Mask rows are stored bottom-up, most significant bit leftmost.
    const std::size_t at = maskStart + static_cast<std::size_t>(kSize - 1 - row) * kMaskRowBytes +
                           static_cast<std::size_t>(x / 8);
    // Row 0, the top, is the last stored row. For example row 0, x 9 reads byte maskStart + 23*4 +
    // 1, bit 7 - 1 = 6.
    return ((f[at] >> (7 - x % 8)) & 1u) != 0;
}

// Validates one directory entry and its bitmap header; decodes the pixels.
std::optional<Image> decodeEntry(const Bytes& f, std::size_t index, std::uint32_t wantBits) {
    const std::string name = "image " + std::to_string(index + 1) + ": ";
    // Directory entries follow the 6-byte header, so image 2's entry starts at 22.
    const std::size_t e = kHeaderSize + index * kEntrySize;
    bool ok = true;
    // A failed expectation is reported but does not stop the checks, so one run lists every
    // problem; ok decides whether decoding goes on.
    auto expect = [&](bool cond, const std::string& what) {
        if (!cond) {
            fail(name + what);
            ok = false;
        }
    };

    expect(f[e] == kSize && f[e + 1] == kSize, "directory size is not 24x24");
    expect(f[e + 2] == 0, "directory colour count should be 0");
    expect(le(f, e + 4, 2) == 1, "directory planes should be 1");
    expect(le(f, e + 6, 2) == wantBits, "directory bit count should be " + std::to_string(wantBits));
    const std::size_t bytes = le(f, e + 8, 4);
    const std::size_t offset = le(f, e + 12, 4);
    // For the 8-bit image this is 1024 palette bytes and 576 pixel bytes; for the 32-bit image it
    // is no palette and 2304 pixel bytes. Both have 96 mask bytes.
    const std::size_t paletteBytes = wantBits == 8 ? 256 * 4 : 0;
    const std::size_t pixelBytes = static_cast<std::size_t>(kSize) * kSize * wantBits / 8;
    const std::size_t maskBytes = kMaskRowBytes * kSize;
    const std::size_t wantBytes = kInfoHeaderSize + paletteBytes + pixelBytes + maskBytes;
    expect(bytes == wantBytes, "holds " + std::to_string(bytes) + " bytes, expected " +
                                   std::to_string(wantBytes));
    // offset <= f.size() is tested first so that f.size() - offset cannot wrap; comparing against
    // the remainder avoids overflow in offset + bytes.
    const bool fits = offset >= kHeaderSize + 2 * kEntrySize && offset <= f.size() &&
                      bytes <= f.size() - offset;
    expect(fits, "offset/size run outside the file");
    // Stops before the bitmap header is read, because the reads below rely on the range being
    // inside the file.
    if (!ok) return std::nullopt;

    expect(le(f, offset, 4) == kInfoHeaderSize, "bitmap header is not 40 bytes");
    expect(le(f, offset + 4, 4) == kSize, "bitmap width is not 24");
    // The stored height counts the colour bitmap and the AND mask stacked together, so it is twice
    // 24.
    expect(le(f, offset + 8, 4) == 2 * kSize, "bitmap height is not 48 (colour + mask)");
    expect(le(f, offset + 12, 2) == 1, "bitmap planes should be 1");
    expect(le(f, offset + 14, 2) == wantBits, "bitmap bit count disagrees with directory");
    expect(le(f, offset + 16, 4) == 0, "bitmap is compressed");
    const std::uint32_t used = le(f, offset + 32, 4);
    // A used-colour count of 0 also means a full palette for an 8-bit bitmap.
    expect(wantBits != 8 || used == 0 || used == 256, "palette is not 256 colours");
    if (!ok) return std::nullopt;

    const std::size_t palette = offset + kInfoHeaderSize;
    const std::size_t pixels = palette + paletteBytes;
    const std::size_t mask = pixels + pixelBytes;
    Image img;
    for (int y = 0; y < kSize; ++y) {
        // Rows are bottom-up. A row is 24 bytes at 8 bits and 96 at 32, both multiples of 4, so no
        // padding is skipped.
        const std::size_t row = pixels + static_cast<std::size_t>(kSize - 1 - y) * kSize * wantBits / 8;
        for (int x = 0; x < kSize; ++x) {
            Pixel& p = img.px[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            if (wantBits == 32) {
                const std::size_t at = row + static_cast<std::size_t>(x) * 4;
                // Stored as b, g, r, a.
                p = {f[at + 2], f[at + 1], f[at], f[at + 3]};
            } else {
                // The pixel byte indexes 4-byte b, g, r palette entries; the palette carries no
                // alpha, so the pixel is treated as opaque.
                const std::size_t at = palette + std::size_t{f[row + static_cast<std::size_t>(x)]} * 4;
                p = {f[at + 2], f[at + 1], f[at], 255};
            }
            img.masked[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = maskBit(f, mask, y, x);
        }
    }
    return img;
}

std::optional<std::array<Image, 2>> checkContainer(const Bytes& f) {
    // A wrong total size is reported, but the structure is still checked so the specific fault
    // shows.
    if (f.size() != kExpectedFileSize) {
        fail("icon is " + std::to_string(f.size()) + " bytes, expected " +
             std::to_string(kExpectedFileSize));
    }
    if (f.size() < kHeaderSize + 2 * kEntrySize) {
        fail("icon too short for a header and two directory entries");
        return std::nullopt;
    }
    // Reserved 0, type 1 for an icon, and a count of exactly 2.
    if (le(f, 0, 2) != 0 || le(f, 2, 2) != 1 || le(f, 4, 2) != 2) {
        fail("header is not an icon with exactly two images");
        return std::nullopt;
    }
    // The order is fixed: entry 0 must be the 8-bit image and entry 1 the 32-bit one. Both are
    // decoded before either result is used, so both report their faults.
    const auto paletted = decodeEntry(f, 0, 8);
    const auto truecolour = decodeEntry(f, 1, 32);
    if (!paletted || !truecolour) return std::nullopt;

    // Only checks that image 1 ends at or before image 2 starts, in that order.
    const std::size_t end0 = le(f, kHeaderSize + 12, 4) + std::size_t{le(f, kHeaderSize + 8, 4)};
    const std::size_t start1 = le(f, kHeaderSize + kEntrySize + 12, 4);
    if (end0 > start1) fail("image data overlap");
    return std::array<Image, 2>{*paletted, *truecolour};
}

enum Hue { kRed, kYellow, kBlue, kGreen, kHues };

std::optional<Hue> hueOf(const Pixel& p) {
    // Order matters where the ranges touch. Red and yellow both need r >= 180 and differ by green,
    // so (255, 200, 0) is yellow, while green from 101 to 159 with high red matches no hue.
    if (p.r >= 180 && p.g <= 100 && p.b <= 100) return kRed;
    if (p.r >= 180 && p.g >= 160 && p.b <= 100) return kYellow;
    if (p.b >= 180 && p.r <= 100 && p.g <= 160) return kBlue;
    if (p.g >= 140 && p.r <= 100 && p.b <= 110) return kGreen;
    return std::nullopt;
}

// The 32-bit image is the reference; main passes element 1 first.
void checkPicture(const Image& truecolour, const Image& paletted) {
    constexpr std::size_t last = kSize - 1;
    constexpr std::array<std::array<std::size_t, 2>, 4> corners = {{{0, 0}, {last, 0}, {0, last}, {last, last}}};
    for (const auto& [x, y] : corners) {
        if (truecolour.px[y][x].a != 0) {
            fail("corner (" + std::to_string(x) + "," + std::to_string(y) + ") is not transparent");
        }
    }

    // One line per kind of disagreement, naming the first pixel, keeps a
    // badly broken icon from flooding the test log.
    std::string mask32, mask8, colour8;
    auto note = [](std::string& first, std::size_t x, std::size_t y) {
        if (first.empty()) first = " (first at " + std::to_string(x) + "," + std::to_string(y) + ")";
    };

    // Leftmost column where each hue appears, to confirm the left-to-right order.
    std::array<int, kHues> firstColumn;
    // 24 cannot be a column, so it marks a hue not yet seen.
    firstColumn.fill(kSize);
    for (std::size_t y = 0; y < kSize; ++y) {
        for (std::size_t x = 0; x < kSize; ++x) {
            const Pixel& p = truecolour.px[y][x];
            const bool transparent = p.a == 0;
            // A mask bit must be set exactly where the 32-bit alpha is 0, and the 8-bit image's
            // mask is held to that same alpha.
            if (truecolour.masked[y][x] != transparent) note(mask32, x, y);
            if (paletted.masked[y][x] != transparent) note(mask8, x, y);
            // Colour and hue are checked only where the 32-bit image is fully opaque, so partly
            // transparent edge pixels are skipped.
            if (p.a != 255) continue;
            const Pixel& q = paletted.px[y][x];
            if (q.r != p.r || q.g != p.g || q.b != p.b) note(colour8, x, y);
            if (const auto hue = hueOf(p)) {
                int& first = firstColumn[*hue];
                if (static_cast<int>(x) < first) first = static_cast<int>(x);
            }
        }
    }
    if (!mask32.empty()) fail("32-bit AND mask disagrees with alpha" + mask32);
    if (!mask8.empty()) fail("8-bit AND mask disagrees with 32-bit alpha" + mask8);
    if (!colour8.empty()) fail("8-bit drawing differs in colour from 32-bit" + colour8);

    const std::array<const char*, kHues> names = {"red", "yellow", "blue", "green"};
    for (std::size_t h = 0; h < kHues; ++h) {
        // Each hue is compared only with the one before it; a missing earlier hue is already
        // reported, so its ordering check is skipped.
        if (firstColumn[h] == kSize) {
            fail(std::string("no opaque ") + names[h] + " pixel");
        } else if (h > 0 && firstColumn[h - 1] != kSize && firstColumn[h] <= firstColumn[h - 1]) {
            fail(std::string(names[h]) + " does not start right of " + names[h - 1]);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Exit code 2 means wrong usage, 1 means a failed check or unreadable file, and 0 means all
    // checks passed.
    if (argc != 3) {
        std::cerr << "usage: check_icon <generated.ico> <committed.ico>\n";
        return 2;
    }
    const auto generated = readFile(argv[1]);
    const auto committed = readFile(argv[2]);
    // Both files are read before returning, so an unreadable pair reports both paths.
    if (!generated) fail(std::string("cannot read ") + argv[1]);
    if (!committed) fail(std::string("cannot read ") + argv[2]);
    if (!generated || !committed) return 1;

    checkReproducible(*generated, *committed);
    // The byte comparison runs regardless of the structure; only the committed icon is decoded,
    // and the picture is checked only if the container decoded.
    if (const auto images = checkContainer(*committed)) checkPicture((*images)[1], (*images)[0]);

    if (failures != 0) {
        std::cerr << failures << " icon check(s) failed\n";
        return 1;
    }
    std::cout << "icon OK\n";
    return 0;
}
