#include "platform/icon_file.h"

#include <cstdlib>

namespace {

unsigned read16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return bytes[at] | (bytes[at + 1] << 8);
}

std::uint32_t read32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return read16(bytes, at) | (static_cast<std::uint32_t>(read16(bytes, at + 2)) << 16);
}

void put16(std::vector<std::uint8_t>& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

constexpr std::size_t headerSize = 6;
constexpr std::size_t fileEntrySize = 16;
constexpr std::size_t groupEntrySize = 14;

bool isIconHeader(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= headerSize && read16(bytes, 0) == 0 && read16(bytes, 2) == 1;
}

int dimension(std::uint8_t stored) {
    return stored == 0 ? 256 : stored;  // 0 stands for 256
}

}  // namespace

std::vector<IconImage> iconFileImages(std::span<const std::uint8_t> file) {
    if (!isIconHeader(file)) return {};
    std::size_t count = read16(file, 4);
    if (count == 0 || file.size() < headerSize + count * fileEntrySize) return {};
    std::vector<IconImage> images;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t entry = headerSize + i * fileEntrySize;
        std::uint32_t size = read32(file, entry + 8);
        std::uint32_t offset = read32(file, entry + 12);
        if (size == 0 || offset > file.size() || size > file.size() - offset) return {};
        images.push_back({dimension(file[entry]), dimension(file[entry + 1]),
                          static_cast<int>(read16(file, entry + 6)), file.subspan(offset, size)});
    }
    return images;
}

std::optional<IconImage> bestIconImage(std::span<const std::uint8_t> file, int size) {
    std::optional<IconImage> best;
    for (const IconImage& image : iconFileImages(file)) {
        if (!best) {
            best = image;
            continue;
        }
        int distance = std::abs(image.width - size);
        int bestDistance = std::abs(best->width - size);
        if (distance < bestDistance || (distance == bestDistance && image.bitCount > best->bitCount))
            best = image;
    }
    return best;
}

std::vector<std::uint8_t> iconFileFromGroup(
    std::span<const std::uint8_t> group,
    const std::function<std::span<const std::uint8_t>(int id)>& imageById) {
    if (!isIconHeader(group)) return {};
    std::size_t count = read16(group, 4);
    if (count == 0 || group.size() < headerSize + count * groupEntrySize) return {};

    std::vector<std::span<const std::uint8_t>> images;
    for (std::size_t i = 0; i < count; ++i) {
        std::span<const std::uint8_t> image = imageById(static_cast<int>(read16(group, headerSize + i * groupEntrySize + 12)));
        if (image.empty()) return {};
        images.push_back(image);
    }

    std::vector<std::uint8_t> file;
    put16(file, 0);
    put16(file, 1);
    put16(file, static_cast<unsigned>(count));
    std::uint32_t offset = static_cast<std::uint32_t>(headerSize + count * fileEntrySize);
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t entry = headerSize + i * groupEntrySize;
        file.insert(file.end(), group.begin() + entry, group.begin() + entry + 8);  // size, colours, planes, bits
        put32(file, static_cast<std::uint32_t>(images[i].size()));
        put32(file, offset);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (std::span<const std::uint8_t> image : images) file.insert(file.end(), image.begin(), image.end());
    return file;
}
