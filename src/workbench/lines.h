// Text to lines and back. A line never holds its line break; byte values are kept as they are.
#pragma once

#include <string>
#include <vector>

namespace qmx::workbench {

// Splits at CRLF, LF or CR. A final line break adds no empty line, so "" gives no lines and "a\n" one.
std::vector<std::string> SplitLines(const std::string& Text);

// Every line followed by Break (so a non-empty list always ends with it).
std::string JoinLines(const std::vector<std::string>& Lines, const std::string& Break);

}  // namespace qmx::workbench
