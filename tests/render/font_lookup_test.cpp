#include <gtest/gtest.h>

#include <cstdlib>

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
    if (std::getenv("PLATTERUN_EXPECT_NO_FONT") != nullptr) {
        GTEST_SKIP() << "fonts are hidden in this run";
    }
    const TFontFile file = FindJapaneseFont(GameTexts);
    EXPECT_NE(file.Path.find("ipagp"), std::string::npos) << file.Path;
}

// Run by ctest with fontconfig pointed at an empty font directory.
TEST(FontLookup, NamesThePackageWhenNoFaceCoversJapanese) {
    if (std::getenv("PLATTERUN_EXPECT_NO_FONT") == nullptr) {
        GTEST_SKIP() << "only meaningful with the fonts hidden";
    }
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
