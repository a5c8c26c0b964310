// The real sheet, floor and typeface, loaded once for all composer tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "render/composer.hpp"
#include "render/sprite_sheet.hpp"

namespace platterun::testing {

class ArtFixture : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        Sheet = std::make_unique<TRaster>(LoadSheet());
        Background = std::make_unique<TRaster>(BuildBackground(*Sheet));
        Face = std::make_unique<TTextFace>(FindJapaneseFont(GameTexts), TextSizes, GameTexts);
    }
    static void TearDownTestSuite() {
        Face.reset();
        Background.reset();
        Sheet.reset();
    }

    static TArt Art() { return MakeArt(*Sheet, *Background); }

    static std::unique_ptr<TRaster> Sheet;
    static std::unique_ptr<TRaster> Background;
    static std::unique_ptr<TTextFace> Face;
};

inline std::unique_ptr<TRaster> ArtFixture::Sheet;
inline std::unique_ptr<TRaster> ArtFixture::Background;
inline std::unique_ptr<TTextFace> ArtFixture::Face;

} // namespace platterun::testing
