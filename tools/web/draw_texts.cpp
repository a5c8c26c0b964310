// Draws the game's texts with the desktop's own text face and writes their coverage as C++
// source, so that the page, which has no font renderer, shows exactly the desktop's pixels:
//   draw_texts OUTPUT.cpp
#include <fstream>
#include <iostream>
#include <sstream>

#include "render/composer.hpp"
#include "render/text_face.hpp"

namespace {

using namespace platterun;

// Coverage values on each line of the written source.
constexpr std::size_t ValuesPerLine = 24;

std::string Source(TTextFace& face) {
    std::ostringstream out;
    out << "// Made at build time by tools/web/draw_texts from the installed font; do not edit.\n"
           "#include \"web/drawn_texts.hpp\"\n\n"
           "namespace platterun {\n\n"
           "std::vector<TCoverage> DrawnTexts() {\n"
           "    std::vector<TCoverage> texts;\n";
    for (const int size : TextSizes) {
        for (const std::string_view text : GameTexts) {
            const TCoverage& drawn = face.Text(text, size);
            out << "    texts.push_back({\"" << drawn.Text << "\", " << drawn.Size << ", "
                << drawn.Width << ", " << drawn.Height << ", " << drawn.Baseline << ", {";
            for (std::size_t i = 0; i < drawn.Alpha.size(); ++i) {
                out << (i % ValuesPerLine == 0 ? "\n        " : " ") << int{drawn.Alpha[i]} << ',';
            }
            out << "}});\n";
        }
    }
    out << "    return texts;\n}\n\n} // namespace platterun\n";
    return out.str();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: draw_texts OUTPUT.cpp\n";
        return 2;
    }
    try {
        TTextFace face(FindJapaneseFont(GameTexts), TextSizes, GameTexts);
        const std::string source = Source(face);
        std::ofstream out(argv[1]);
        out << source;
        if (!out.flush()) {
            std::cerr << "draw_texts: cannot write " << argv[1] << '\n';
            return 1;
        }
    } catch (const std::exception& error) {
        std::cerr << "draw_texts: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
