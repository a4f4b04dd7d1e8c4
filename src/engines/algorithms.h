// The set of algorithm objects the workbench and the command-line tool offer.
#pragma once

#include <string>
#include <vector>

#include "base/component.h"
#include "engines/blockcipher.h"
#include "engines/hash.h"

namespace qmx {

// Creates one object of every cipher and hash class, owned by AOwner, named as on the workbench form
// (DCP_blowfish1, DCP_sha11, ...) and in the form's component order.
void CreateAlgorithmComponents(TComponent& AOwner);

// The owned components of Owner that are block ciphers / hashes, in component order.
std::vector<TDCP_blockcipher*> OwnedCiphers(const TComponent& Owner);
std::vector<TDCP_hash*> OwnedHashes(const TComponent& Owner);

// Looks up by Algorithm name, ignoring letter case; nullptr when there is none.
TDCP_blockcipher* FindCipher(const TComponent& Owner, const std::string& Name);
TDCP_hash* FindHash(const TComponent& Owner, const std::string& Name);

}  // namespace qmx
