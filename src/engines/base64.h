// Base64 of byte strings: the RFC 4648 encoder (standard alphabet, "=" padding, no line breaks) and a
// lenient decoder that checks only the length.
#pragma once

#include <string>

std::string B64Encode(const std::string& S);

// Raises Exception("Base64: Incorrect string format") when the length is not a multiple of 4. Any other
// text decodes: characters outside "A-Za-z0-9+" count as 63, and "=" pads only in the last group's
// third or fourth place.
std::string B64Decode(const std::string& S);
