// The icon travels as the bytes of an ICO file: read from the program's icon
// resources, and picked apart again for the tray.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

#include "platform/icon_file.h"

namespace {

std::vector<std::uint8_t> committedIcon() {
    std::ifstream in(std::string(SOURCE_DIR) + "/res/app.ico", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The resource form of the same icon: a group directory of 14-byte entries that
// name image resources by id, as the resource compiler stores it.
struct IconResources {
    std::vector<std::uint8_t> group;
    std::map<int, std::vector<std::uint8_t>> images;
};

IconResources asResources(const std::vector<std::uint8_t>& file) {
    IconResources resources;
    resources.group.assign(file.begin(), file.begin() + 6);
    int count = file[4];
    for (int i = 0; i < count; ++i) {
        const std::uint8_t* entry = file.data() + 6 + 16 * i;
        std::uint32_t size = entry[8] | entry[9] << 8 | entry[10] << 16 | entry[11] << 24;
        std::uint32_t offset = entry[12] | entry[13] << 8 | entry[14] << 16 | entry[15] << 24;
        resources.group.insert(resources.group.end(), entry, entry + 12);
        resources.group.push_back(static_cast<std::uint8_t>(i + 1));
        resources.group.push_back(0);
        resources.images[i + 1].assign(file.begin() + offset, file.begin() + offset + size);
    }
    return resources;
}

TEST(IconFile, ReadsTheProgramsIcon) {
    std::vector<std::uint8_t> file = committedIcon();
    ASSERT_EQ(file.size(), 4214u);
    std::vector<IconImage> images = iconFileImages(file);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].width, 24);
    EXPECT_EQ(images[0].height, 24);
    EXPECT_EQ(images[0].bitCount, 8);
    EXPECT_EQ(images[1].bitCount, 32);
    EXPECT_EQ(images[1].bits.size(), 2440u);
    EXPECT_EQ(bestIconImage(file, 16)->bitCount, 32) << "same size: the one with more colours";
}

TEST(IconFile, TheResourceFormRebuildsTheSameFile) {
    std::vector<std::uint8_t> file = committedIcon();
    IconResources resources = asResources(file);
    std::vector<std::uint8_t> rebuilt = iconFileFromGroup(resources.group, [&](int id) {
        auto found = resources.images.find(id);
        return found == resources.images.end() ? std::span<const std::uint8_t>()
                                               : std::span<const std::uint8_t>(found->second);
    });
    EXPECT_EQ(rebuilt, file);
}

TEST(IconFile, AMissingImageResourceGivesNoIcon) {
    IconResources resources = asResources(committedIcon());
    std::vector<std::uint8_t> rebuilt = iconFileFromGroup(resources.group, [&](int id) {
        return id == 2 ? std::span<const std::uint8_t>() : std::span<const std::uint8_t>(resources.images[id]);
    });
    EXPECT_TRUE(rebuilt.empty());
}

TEST(IconFile, MalformedBytesGiveNoImages) {
    std::vector<std::uint8_t> file = committedIcon();
    std::vector<std::uint8_t> cut(file.begin(), file.begin() + 2000);  // the second image is cut off
    std::vector<std::uint8_t> pastTheEnd = file;
    pastTheEnd[6 + 16 + 12] = 0xFF;  // the second image's offset points beyond the file
    std::vector<std::uint8_t> cursor = file;
    cursor[2] = 2;  // a cursor file, not an icon
    std::vector<std::uint8_t> noImages = file;
    noImages[4] = 0;
    for (const auto& bytes : {std::vector<std::uint8_t>{}, cut, pastTheEnd, cursor, noImages}) {
        EXPECT_TRUE(iconFileImages(bytes).empty());
        EXPECT_FALSE(bestIconImage(bytes, 16).has_value());
    }
}

}  // namespace
