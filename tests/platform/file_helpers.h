// What the tests of the files on both systems share: the outcome of a write as a text (whole files are
// read and written with support/files.h).
#pragma once

#include <functional>
#include <string>

#include "platform/files.h"
#include "support/files.h"

namespace qmxtest {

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
