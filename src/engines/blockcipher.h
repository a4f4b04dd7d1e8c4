// Base class of the block ciphers (every registered one, engines/registry.h): identity, initialised flag and
// the virtual operations.
// The shared keying frame and chaining modes are written once in cipher_frame.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "base/component.h"

class TDCP_blockcipher : public TComponent {
public:
    ~TDCP_blockcipher() override = default;

    int32_t ID() const { return fID; }
    bool Initialized() const { return fInitialized; }

    // Published properties: the write side goes to a sink, so the constructor's values always stand.
    const std::string& Algorithm() const { return fAlgorithm; }
    void SetAlgorithm(const std::string& Value) { fNullStr = Value; }
    int32_t BlockSize() const { return fBlockSize; }
    void SetBlockSize(int32_t Value) { fNullInt = Value; }
    int32_t MaxKeySize() const { return fMaxKeySize; }
    void SetMaxKeySize(int32_t Value) { fNullInt = Value; }

    // Size is the key length in bits; IVector points to one block or is nullptr (IV := E(all 0xFF)).
    virtual void Init(const void* Key, int32_t Size, const void* IVector) = 0;
    virtual void Burn() = 0;
    virtual void Reset() = 0;
    virtual void EncryptECB(const void* InBlock, void* OutBlock) = 0;
    virtual void DecryptECB(const void* InBlock, void* OutBlock) = 0;
    // Size in bytes; InData and OutData may be the same buffer.
    virtual void EncryptCBC(const void* InData, void* OutData, int32_t Size) = 0;
    virtual void DecryptCBC(const void* InData, void* OutData, int32_t Size) = 0;
    virtual void EncryptCFB(const void* InData, void* OutData, int32_t Size) = 0;
    virtual void DecryptCFB(const void* InData, void* OutData, int32_t Size) = 0;

    // Our own addition: ECB over Count whole blocks in one call (the bulk path of the tool and the
    // benchmarks), so a long buffer costs one virtual call, not one per block.
    virtual void EncryptECBBlocks(const void* InData, void* OutData, std::size_t Count) = 0;
    virtual void DecryptECBBlocks(const void* InData, void* OutData, std::size_t Count) = 0;

    // The chaining blocks, read-only, for callers that must show or check them.
    virtual std::span<const uint8_t> GetIV() const = 0;
    virtual std::span<const uint8_t> GetLB() const = 0;

    // Keys the cipher from a text passphrase: SHA-1 of its bytes, min(MaxKeySize, 160) bits, IV derived.
    void InitStr(const std::string& Key);

protected:
    explicit TDCP_blockcipher(TComponent* AOwner) : TComponent(AOwner) {}

    int32_t fID = 0;
    bool fInitialized = false;
    std::string fAlgorithm;
    int32_t fBlockSize = 0;
    int32_t fMaxKeySize = 0;
    std::string fNullStr;
    int32_t fNullInt = 0;
};
