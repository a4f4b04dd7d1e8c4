#include "workbench/file_hash.h"

#include <cstdint>

#include "engines/exception.h"

std::string HashText(TDCP_hash& Hash, std::istream& In) {
    char Buffer[8192];
    Hash.Init();
    while (In.read(Buffer, sizeof Buffer) || In.gcount() > 0) Hash.Update(Buffer, int32_t(In.gcount()));
    if (In.bad()) {
        Hash.Burn();
        throw Exception("Read error");
    }
    uint8_t Digest[32];  // room for the largest digest, 256 bits
    Hash.Final(Digest);
    static const char Digits[] = "0123456789ABCDEF";
    std::string Text = "$";
    for (int32_t i = 0; i < Hash.HashSize() / 8; ++i) {
        Text.push_back(Digits[Digest[i] >> 4]);
        Text.push_back(Digits[Digest[i] & 15]);
    }
    return Text;
}
