// The real sheet, floor and typeface, loaded once for all composer tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "render/art_set.hpp"

namespace platterun::testing {

class ArtFixture : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        Loaded = std::make_unique<TArtSet>();
        Sheet = &Loaded->Sheet;
        Background = &Loaded->Background;
        Face = &Loaded->Face;
    }
    static void TearDownTestSuite() { Loaded.reset(); }

    static const TArt& Art() { return Loaded->Art; }

    static inline std::unique_ptr<TArtSet> Loaded;
    static inline const TRaster* Sheet = nullptr;
    static inline const TRaster* Background = nullptr;
    static inline TTextFace* Face = nullptr;
};

} // namespace platterun::testing
