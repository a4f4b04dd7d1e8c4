/*
 * Fills an owner with one component per registry entry and finds the ciphers and hashes among its
 * components. The lists are rebuilt on each call by run-time type, so they follow what the owner
 * holds at that moment. The lookups walk these lists.
 */
#include "engines/algorithms.h"

#include <algorithm>
#include <cctype>

#include "engines/registry.h"

namespace qmx {

namespace {

bool SameText(const std::string& a, const std::string& b) {
    // Sizes go first: std::equal takes its length from a alone and would read past a shorter b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

void CreateAlgorithmComponents(TComponent& AOwner) {
    for (const auto& Entry : Registry) Entry.Create(&AOwner)->Name = Entry.Component;
}

std::vector<TDCP_blockcipher*> OwnedCiphers(const TComponent& Owner) {
    // The pointers remain Owner's and dangle once it is destroyed.
    std::vector<TDCP_blockcipher*> found;
    for (int i = 0; i < Owner.ComponentCount(); ++i)
        if (auto c = dynamic_cast<TDCP_blockcipher*>(Owner.Components(i))) found.push_back(c);
    return found;
}

std::vector<TDCP_hash*> OwnedHashes(const TComponent& Owner) {
    std::vector<TDCP_hash*> found;
    for (int i = 0; i < Owner.ComponentCount(); ++i)
        if (auto h = dynamic_cast<TDCP_hash*>(Owner.Components(i))) found.push_back(h);
    return found;
}

TDCP_blockcipher* FindCipher(const TComponent& Owner, const std::string& Name) {
    for (auto c : OwnedCiphers(Owner))
        if (SameText(c->Algorithm(), Name)) return c;
    return nullptr;
}

TDCP_hash* FindHash(const TComponent& Owner, const std::string& Name) {
    for (auto h : OwnedHashes(Owner))
        if (SameText(h->Algorithm(), Name)) return h;
    return nullptr;
}

}  // namespace qmx
