/*
 * Turns vector text files into maps of strings and converts such text to and from raw bytes.
 * LoadVectors finds its file through DataPath, trims each line and gathers names and values into
 * one record until a blank line or the end of the file. Values stay text until FromHex or
 * MessageOf makes bytes of them; ToHex goes the other way.
 */
#include "support/vectors.h"

#include <fstream>
#include <stdexcept>

namespace qmxtest {

namespace {

std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

}  // namespace

std::string DataPath(const std::string& Relative) { return std::string(QMX_TEST_DATA_DIR) + "/" + Relative; }

std::vector<VectorRecord> LoadVectors(const std::string& Name) {
    std::ifstream in(DataPath("vectors/" + Name));
    if (!in) throw std::runtime_error("missing vector file " + Name);
    std::vector<VectorRecord> records;
    VectorRecord current;
    std::string line;
    while (std::getline(in, line)) {
        const std::string t = Trim(line);
        // Tested before the blank-line case, so a comment inside a record does not end that
        // record.
        if (!t.empty() && t[0] == '#') continue;
        if (t.empty()) {
            // Several blank lines in a row add no empty records.
            if (!current.empty()) records.push_back(std::move(current));
            current.clear();
            continue;
        }
        const auto eq = t.find('=');
        if (eq == std::string::npos) throw std::runtime_error("bad vector line: " + t);
        // The split is at the first '=', so "A = b=c" stores "b=c". A name repeated within a
        // record keeps its last value.
        current[Trim(t.substr(0, eq))] = Trim(t.substr(eq + 1));
    }
    // The last record needs no blank line after it.
    if (!current.empty()) records.push_back(std::move(current));
    return records;
}

std::string FromHex(const std::string& Hex) {
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        throw std::runtime_error("bad hex digit");
    };
    if (Hex.size() % 2) throw std::runtime_error("odd hex length");
    std::string out;
    // Two digits make one byte: "4f" gives 4 << 4 | 15 = 79.
    for (std::size_t i = 0; i < Hex.size(); i += 2)
        out.push_back(char(nibble(Hex[i]) << 4 | nibble(Hex[i + 1])));
    return out;
}

std::string ToHex(const uint8_t* Bytes, std::size_t Size) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < Size; ++i) {
        out.push_back(digits[Bytes[i] >> 4]);
        out.push_back(digits[Bytes[i] & 15]);
    }
    return out;
}

std::string ToHex(const std::string& Bytes) {
    return ToHex(reinterpret_cast<const uint8_t*>(Bytes.data()), Bytes.size());
}

std::string MessageOf(const std::string& Text) {
    if (Text == "(empty)") return {};
    if (Text == "one million 'a'") return std::string(1000000, 'a');
    // The prefix is six characters long, so "'a' x 80" leaves "80" for stoul.
    if (Text.starts_with("'a' x ")) return std::string(std::stoul(Text.substr(6)), 'a');
    const std::string Sevens = " bytes (i * 7) mod 256";
    if (Text.ends_with(Sevens)) {
        std::string m(std::stoul(Text.substr(0, Text.size() - Sevens.size())), '\0');
        // The mask wraps the product: i = 37 gives 259 & 255 = 3.
        for (std::size_t i = 0; i < m.size(); ++i) m[i] = char((i * 7) & 255);
        return m;
    }
    return Text;
}

}  // namespace qmxtest
