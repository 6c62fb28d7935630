#pragma once
// Reading and writing the ICO file layout, which the toolkit uses to pass an
// icon around as bytes. Pure byte work: no Windows calls.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

struct IconImage {
    int width, height, bitCount;
    std::span<const std::uint8_t> bits;  // the image's bitmap data inside the file
};

// The images of an ICO file; empty when the bytes are not a well-formed one.
std::vector<IconImage> iconFileImages(std::span<const std::uint8_t> file);

// The image that best fits the given size: the closest size, then the most colours.
std::optional<IconImage> bestIconImage(std::span<const std::uint8_t> file, int size);

// An ICO file from an icon group resource (GRPICONDIR) and a way to fetch each
// image resource by its id; empty when the group is malformed or an image is missing.
std::vector<std::uint8_t> iconFileFromGroup(
    std::span<const std::uint8_t> group,
    const std::function<std::span<const std::uint8_t>(int id)>& imageById);
