// What the tests of the files on both systems share: whole files read and written, and the outcome of a
// write as a text.
#pragma once

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/files.h"

namespace qmxtest {

inline std::string Read(const std::string& Name) {
    std::ifstream In(Name, std::ios::binary);
    std::ostringstream S;
    S << In.rdbuf();
    return S.str();
}

inline void Write(const std::string& Name, const std::string& Bytes) {
    std::ofstream(Name, std::ios::binary | std::ios::trunc) << Bytes;
}

// What writing gave: "written" or the error's text.
inline std::string Outcome(const std::function<void()>& Body) {
    try {
        Body();
        return "written";
    } catch (const qmx::FileError& E) {
        return E.what();
    }
}

}  // namespace qmxtest
