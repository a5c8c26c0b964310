// Texts drawn ahead of time, kept as a table: for a program that carries its texts' coverage in
// itself instead of a font renderer and a font file.
#pragma once

#include <span>
#include <stdexcept>
#include <vector>

#include "render/text_source.hpp"

namespace platterun {

// Raised when a text is asked for that the table was not made with: a fault of the build.
class TMissingText : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

class TCoverageTable final : public TTextSource {
  public:
    explicit TCoverageTable(std::vector<TCoverage> texts) : Texts(std::move(texts)) {}

    const TCoverage& Text(std::string_view text, int size) override;

  private:
    std::vector<TCoverage> Texts;
};

} // namespace platterun
