/*
 * Tests the XPM reader from three sides. Small images given as lines must come out as pixels
 * worked out by hand, and broken ones must throw TXpmError with a message that names the fault.
 * Last, the real art file is decoded by ImageMagick through a pipe and compared with the pictures
 * in the loaded sheet, so that test needs the convert command on the machine.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "render/sprite_sheet.hpp"
#include "render/xpm.hpp"

namespace platterun {
namespace {

struct TGoodImage {
    // Becomes the last part of the test's name, so it must be unique in its suite and made of
    // letters, digits or underscores.
    const char* Name;
    // The header gives width, height, number of colours and characters per pixel; the colour
    // entries and then the rows follow. "2 1 2 1" thus asks for two entries and one row of two
    // characters.
    std::vector<const char*> Lines;
    // The pixels row by row, worked out by hand from the lines.
    std::vector<TPixel> Pixels;
};

class XpmReadsGoodImages : public ::testing::TestWithParam<TGoodImage> {};

TEST_P(XpmReadsGoodImages, ToTheColoursOfTheirKeys) {
    const TGoodImage& image = GetParam();
    const TRaster raster = ReadXpm(image.Lines);
    // Must stop the test on a mismatch, since the loop below indexes Pixels by the raster's own
    // size.
    ASSERT_EQ(static_cast<std::size_t>(raster.Width() * raster.Height()), image.Pixels.size());
    for (std::int32_t y = 0; y < raster.Height(); ++y) {
        for (std::int32_t x = 0; x < raster.Width(); ++x) {
            EXPECT_EQ(raster.At(x, y),
                      image.Pixels[static_cast<std::size_t>(y * raster.Width() + x)])
                << "at " << x << ", " << y;
        }
    }
}

// In TwoCharacterKeys the row "#cc#cc" splits into "#c", "c#" and "cc", which gives the three
// colours in order. A reader that looked for a "#" or a "c" instead of counting characters would
// go wrong there.
INSTANTIATE_TEST_SUITE_P(
    Images, XpmReadsGoodImages,
    ::testing::Values(
        // A key that is itself the character colours start with.
        TGoodImage{"HashKey", {"2 1 2 1", "# c #4A2A16", "  c #FFFFFF", "# "}, {0x4A2A16, White}},
        // The key ends where chars_per_pixel says, whatever follows it.
        TGoodImage{"TwoCharacterKeys",
                   {"3 1 3 2", "#c c #010203", "c# c #A0B0C0", "cc c #0F0E0D", "#cc#cc"},
                   {0x010203, 0xA0B0C0, 0x0F0E0D}},
        // Other visuals may come before the colour one; the colour one counts.
        TGoodImage{"MonoBeforeColour",
                   {"2 1 2 1", "a m #000000 c #123456", "b s edge c #ABCDEF g #777777", "ab"},
                   {0x123456, 0xABCDEF}},
        TGoodImage{
            "LowerCaseAndTabs", {"1 2 1 1", "x\tc\t#abcdef", "x", "x"}, {0xABCDEF, 0xABCDEF}}),
    [](const ::testing::TestParamInfo<TGoodImage>& c) { return std::string(c.param.Name); });

struct TBadImage {
    const char* Name;
    std::vector<const char*> Lines;
    // What the message must say, so that the art's author finds the line.
    const char* Says;
};

class XpmRefusesBadImages : public ::testing::TestWithParam<TBadImage> {};

// Only TXpmError is caught; another type of exception leaves the body and GoogleTest reports it as
// a failure.
TEST_P(XpmRefusesBadImages, WithAMessageNamingTheFault) {
    const TBadImage& image = GetParam();
    try {
        ReadXpm(image.Lines);
        FAIL() << "read without an error";
    } catch (const TXpmError& error) {
        // Looks for a part of the message, so its other wording may change freely.
        EXPECT_NE(std::string(error.what()).find(image.Says), std::string::npos) << error.what();
    }
}

// Entries and rows are counted from 1, so the unknown key in "ab" is in row 2. In MissingRows the
// 3 lines are one colour entry and two rows, without the header. KeyTwice blames the second entry,
// the one that repeats the key.
INSTANTIATE_TEST_SUITE_P(
    Images, XpmRefusesBadImages,
    ::testing::Values(
        TBadImage{"NoLines", {}, "no header"},
        TBadImage{"ShortHeader", {"2 1 2"}, "header \"2 1 2\""},
        TBadImage{"ZeroWidth", {"0 1 1 1", "a c #000000", ""}, "header \"0 1 1 1\""},
        TBadImage{"MissingRows", {"1 2 1 1", "a c #000000", "a"}, "asks for 3 lines"},
        TBadImage{
            "NoColourField", {"1 1 1 1", "a m #000000", "a"}, "colour entry 1 \"a m #000000\""},
        TBadImage{"ColourName", {"1 1 1 1", "a c white", "a"}, "colour entry 1 \"a c white\""},
        TBadImage{"ShortColour", {"1 1 1 1", "a c #FFF", "a"}, "colour entry 1 \"a c #FFF\""},
        TBadImage{"NotHex", {"1 1 1 1", "a c #12345G", "a"}, "colour entry 1"},
        TBadImage{"TransparentNone", {"1 1 1 1", "a c None", "a"}, "colour entry 1"},
        TBadImage{"FieldWithoutValue", {"1 1 1 1", "a c", "a"}, "colour entry 1"},
        TBadImage{"KeyOnly", {"1 1 1 2", "a", "aa"}, "colour entry 1 \"a\""},
        TBadImage{"KeyTwice", {"1 1 2 1", "a c #000000", "a c #FFFFFF", "a"}, "colour entry 2"},
        TBadImage{"ShortRow", {"2 1 1 1", "a c #000000", "a"}, "row 1"},
        TBadImage{"LongRow", {"1 1 1 1", "a c #000000", "aa"}, "row 1"},
        TBadImage{"UnknownKey", {"2 2 1 1", "a c #000000", "aa", "ab"}, "row 2"}),
    [](const ::testing::TestParamInfo<TBadImage>& c) { return std::string(c.param.Name); });

// ImageMagick's reading of the art file, as a binary PPM of 8 bits a channel.
std::vector<TPixel> DecodeWithImageMagick(const std::string& path, std::int32_t& width,
                                          std::int32_t& height) {
    const std::string command = "convert '" + path + "' -depth 8 ppm:-";
    // The deleter closes the pipe on each return below.
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) {
        return {};
    }
    int maxValue = 0;
    // A missing convert still gives a pipe, as popen only starts a shell; the header then fails to
    // parse. The single fgetc takes the one whitespace byte after the maximum value. A space in
    // the format would also swallow first pixel bytes that happen to equal whitespace, such as
    // 0x20.
    if (std::fscanf(pipe.get(), "P6 %d %d %d", &width, &height, &maxValue) != 3 ||
        maxValue != 255 || std::fgetc(pipe.get()) == EOF) {
        return {};
    }
    std::vector<TPixel> pixels;
    // Multiplied in 64 bits, so that a large width and height cannot overflow.
    for (std::int64_t i = 0; i < static_cast<std::int64_t>(width) * height; ++i) {
        unsigned char rgb[3];
        // Output that ends early counts as unreadable, so the caller never compares a partial
        // picture.
        if (std::fread(rgb, 1, 3, pipe.get()) != 3) {
            return {};
        }
        pixels.push_back(Rgb(rgb[0], rgb[1], rgb[2]));
    }
    return pixels;
}

// The sheet's pictures as the game loads them, against another program's reading of the file.
TEST(SpriteSheetArt, EveryPictureMatchesImageMagicksReadingOfTheFile) {
    std::int32_t width = 0;
    std::int32_t height = 0;
    const std::vector<TPixel> expected = DecodeWithImageMagick(SPRITES_XPM, width, height);
    ASSERT_FALSE(expected.empty())
        << "ImageMagick's convert could not read " << SPRITES_XPM
        << " (it comes with the test packages: scripts/install-deps test)";
    // The file is one cell wide where the loaded sheet is two: it holds the pictures without their
    // masks. Both sizes must match before the loops, which use them to index the sheet.
    ASSERT_EQ(width, SpriteSize);
    ASSERT_EQ(height, SheetHeight);
    const TRaster sheet = LoadSheet();
    std::int32_t wrong = 0;
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            const TPixel want = expected[static_cast<std::size_t>(y * width + x)];
            // The count goes up only on a mismatch, because && skips it otherwise. The first five
            // are printed and the rest only counted, which keeps a wholly wrong sheet readable.
            if (sheet.At(PictureColumn + x, y) != want && ++wrong <= 5) {
                ADD_FAILURE() << "at " << x << ", " << y << ": " << std::hex
                              << sheet.At(PictureColumn + x, y) << " where ImageMagick reads "
                              << want;
            }
        }
    }
    EXPECT_EQ(wrong, 0) << "pixels that differ";
}

} // namespace
} // namespace platterun
