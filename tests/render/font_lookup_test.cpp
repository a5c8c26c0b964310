#include <gtest/gtest.h>

#include "render/composer.hpp"
#include "render/font_lookup.hpp"

namespace platterun {
namespace {

TEST(FontLookup, DecodesTheGameTexts) {
    EXPECT_EQ(DecodeUtf8("Push"), U"Push");
    EXPECT_EQ(DecodeUtf8(GameOverText), U"オーダー通しまーす");
    EXPECT_EQ(DecodeUtf8("\xC3\xA9\xF0\x9F\x8D\x9B"), U"\u00E9\U0001F35B");
}

TEST(FontLookup, PrefersIpaPGothic) {
    const TFontFile file = FindJapaneseFont(GameTexts);
    EXPECT_NE(file.Path.find("ipagp"), std::string::npos) << file.Path;
}

// Only meaningful with fontconfig pointed at an empty font directory: ctest runs it that way
// alone, and leaves it out of the ordinary list.
TEST(FontLookupWithoutFonts, NamesThePackageWhenNoFaceCoversJapanese) {
    try {
        FindJapaneseFont(GameTexts);
        FAIL() << "a face was found with no fonts installed";
    } catch (const TFontError& error) {
        EXPECT_NE(std::string(error.what()).find("fonts-ipafont-gothic"), std::string::npos)
            << error.what();
    }
}

} // namespace
} // namespace platterun
