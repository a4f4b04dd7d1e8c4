// The registered ciphers (engines/registry.h) in form order, created once per fuzzing process and
// shared by every input.
#pragma once

#include <vector>

#include "engines/algorithms.h"

inline const std::vector<TDCP_blockcipher*>& Ciphers() {
    static TComponent Owner(nullptr);
    static const std::vector<TDCP_blockcipher*> All = [] {
        qmx::CreateAlgorithmComponents(Owner);
        return qmx::OwnedCiphers(Owner);
    }();
    return All;
}
