#include "render/coverage_table.hpp"

#include <string>

namespace platterun {

const TCoverage& TCoverageTable::Text(std::string_view text, int size) {
    for (const TCoverage& drawn : Texts) {
        if (drawn.Size == size && drawn.Text == text) {
            return drawn;
        }
    }
    throw TMissingText("no text \"" + std::string(text) + "\" at " + std::to_string(size) +
                       " pt was drawn into the program");
}

} // namespace platterun
