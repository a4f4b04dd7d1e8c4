// Base class of the hash functions (every registered one, engines/registry.h): identity, initialised flag
// and the virtual operations. The buffering and padding are written once in hash_frame.h.
#pragma once

#include <cstdint>
#include <string>

#include "base/component.h"

class TDCP_hash : public TComponent {
public:
    // Each hash's own destructor burns it when initialised (a base destructor cannot reach Burn).
    ~TDCP_hash() override = default;

    int32_t ID() const { return fID; }
    bool Initialized() const { return fInitialized; }
    const std::string& Algorithm() const { return fAlgorithm; }
    void SetAlgorithm(const std::string& Value) { fNullStr = Value; }
    int32_t HashSize() const { return fHashSize; }

    // The write side of HashSize; the base ignores it.
    virtual void SetHashSize(int32_t) {}
    virtual void Init() = 0;
    virtual void Burn() = 0;
    virtual void Update(const void* Buffer, int32_t Size) = 0;
    // Writes HashSize div 8 bytes and burns the object.
    virtual void Final(void* Digest) = 0;

    // Feeds the bytes of the string as stored, without a terminator.
    void UpdateStr(const std::string& Str);

protected:
    explicit TDCP_hash(TComponent* AOwner) : TComponent(AOwner) {}

    int32_t fID = 0;
    bool fInitialized = false;
    std::string fAlgorithm;
    int32_t fHashSize = 0;
    std::string fNullStr;
};
