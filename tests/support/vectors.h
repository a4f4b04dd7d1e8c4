// Known-answer vectors as plain data files: records of "Name = value" lines separated by blank lines,
// "#" starting a comment. One generic reader serves every algorithm's test.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace qmxtest {

using VectorRecord = std::map<std::string, std::string>;

// Reads tests/data/vectors/<Name>; fails the calling test (via an exception) when the file is missing.
std::vector<VectorRecord> LoadVectors(const std::string& Name);

// Hexadecimal text (either case, no separators) to bytes.
std::string FromHex(const std::string& Hex);
// Bytes to upper-case hexadecimal text.
std::string ToHex(const std::string& Bytes);
std::string ToHex(const uint8_t* Bytes, std::size_t Size);

// The message of a hash vector: "(empty)", "one million 'a'", "'a' x N" (N times 'a'), "N bytes (i * 7) mod
// 256", or the literal ASCII text.
std::string MessageOf(const std::string& Text);

// Path of a file under tests/data.
std::string DataPath(const std::string& Relative);

}  // namespace qmxtest
