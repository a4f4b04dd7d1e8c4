/*
 * Splits text by scanning for the next break character, and joins lines by appending.
 */
#include "workbench/lines.h"

namespace qmx::workbench {

std::vector<std::string> SplitLines(const std::string& Text) {
    std::vector<std::string> Lines;
    std::size_t Start = 0;
    while (Start < Text.size()) {
        const std::size_t Break = Text.find_first_of("\r\n", Start);
        if (Break == std::string::npos) {
            Lines.push_back(Text.substr(Start));
            break;
        }
        Lines.push_back(Text.substr(Start, Break - Start));
        // CRLF counts as one break, so "a\r\nb" gives two lines, while "a\n\rb" gives three, the
        // middle one empty.
        Start = Break + (Text.compare(Break, 2, "\r\n") == 0 ? 2 : 1);
    }
    return Lines;
}

std::string JoinLines(const std::vector<std::string>& Lines, const std::string& Break) {
    std::string Text;
    for (const auto& Line : Lines) Text += Line + Break;
    return Text;
}

}  // namespace qmx::workbench
