#include "engines/algorithms.h"

#include <algorithm>
#include <cctype>

#include "engines/blowfish.h"
#include "engines/cast128.h"
#include "engines/gost.h"
#include "engines/haval.h"
#include "engines/idea.h"
#include "engines/misty1.h"
#include "engines/rijndael.h"
#include "engines/rmd160.h"
#include "engines/sha1.h"
#include "engines/twofish.h"

namespace {

template <class T>
T* Named(T* Component, const char* Name) {
    Component->Name = Name;
    return Component;
}

bool SameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

void CreateAlgorithmComponents(TComponent& AOwner) {
    // Ciphers first, then hashes, in the order of the form.
    Named(new TDCP_blowfish(&AOwner), "DCP_blowfish1");
    Named(new TDCP_cast128(&AOwner), "DCP_cast1281");
    Named(new TDCP_gost(&AOwner), "DCP_gost1");
    Named(new TDCP_rijndael(&AOwner), "DCP_rijndael1");
    Named(new TDCP_twofish(&AOwner), "DCP_twofish1");
    Named(new TDCP_misty1(&AOwner), "DCP_misty11");
    Named(new TDCP_idea(&AOwner), "DCP_idea1");
    Named(new TDCP_rmd160(&AOwner), "DCP_rmd1601");
    Named(new TDCP_sha1(&AOwner), "DCP_sha11");
    Named(new TDCP_haval(&AOwner), "DCP_haval1")->SetHashSize(256);
}

std::vector<TDCP_blockcipher*> OwnedCiphers(const TComponent& Owner) {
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
