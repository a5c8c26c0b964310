// Finds an installed face, through fontconfig, that can show every character of the given texts.
#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platterun {

inline constexpr std::string_view PreferredFamily = "IPAPGothic";
inline constexpr std::string_view FontPackage = "fonts-ipafont-gothic";

// Raised when no installed face covers the texts; its message names the package to install.
class TFontError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct TFontFile {
    std::string Path;
    int Index = 0;
};

// IPAPGothic first, then any face fontconfig knows for Japanese, that covers every character.
TFontFile FindJapaneseFont(std::span<const std::string_view> texts);

// The code points of a UTF-8 text; the texts are the game's own and well formed.
std::u32string DecodeUtf8(std::string_view text);

} // namespace platterun
