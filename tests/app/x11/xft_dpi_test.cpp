#include <gtest/gtest.h>

#include "app/x11/xft_dpi.hpp"

namespace platterun {
namespace {

TEST(XftDpi, ReadsItFromTheResourceDatabase) {
    const std::pair<std::string_view, std::optional<double>> cases[] = {
        {"", std::nullopt},
        {"Xft.dpi:\t192\n", 192},
        {"Xft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", 144},
        {"Xft.dpi: 96", 96},                    // no final newline
        {"Xft.dpi:\t120.5\n", 120.5},           // a fraction
        {"  Xft.dpi  :  192  \n", 192},         // blanks around the name and the value
        {"Xft.dpi:\t96\nXft.dpi:\t192\n", 192}, // the later line wins
        {"Xft.dpix:\t192\n", std::nullopt},     // another resource
        {"xft.dpi:\t192\n", std::nullopt},      // resource names are case-sensitive
        {"XTerm*Xft.dpi:\t192\n", std::nullopt},
        {"Xft.dpi:\thigh\n", std::nullopt}, // not a number
        {"Xft.dpi:\t192dpi\n", std::nullopt},
        {"Xft.dpi:\n", std::nullopt},     // no value
        {"Xft.dpi\t192\n", std::nullopt}, // no colon
    };
    for (const auto& [resources, expected] : cases) {
        EXPECT_EQ(XftDpiResource(resources), expected) << resources;
    }
}

} // namespace
} // namespace platterun
