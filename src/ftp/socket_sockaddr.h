// The members of Address over the socket API's sockaddr, which POSIX and Winsock 2 lay out alike: each
// platform's socket file includes this once, after its own socket headers.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ftp/error.h"
#include "ftp/socket_platform.h"

namespace qmx::ftp {

namespace {

static_assert(sizeof(sockaddr_storage) <= sizeof(Address::Storage));

const sockaddr* Raw(const Address& A) { return reinterpret_cast<const sockaddr*>(A.Storage); }
int Family(const Address& A) { return Raw(A)->sa_family; }

// The IPv4 and IPv6 addresses of a name lookup's list, which this frees; none is a failure naming Host.
std::vector<Address> TakeAddresses(addrinfo* List, const std::string& Host) {
    std::vector<Address> Out;
    for (addrinfo* A = List; A; A = A->ai_next) {
        if (A->ai_family != AF_INET && A->ai_family != AF_INET6) continue;
        Address Entry;
        std::memcpy(Entry.Storage, A->ai_addr, A->ai_addrlen);
        Entry.Length = std::uint32_t(A->ai_addrlen);
        Out.push_back(Entry);
    }
    ::freeaddrinfo(List);
    if (Out.empty()) throw FtpError("Host not found: " + Host);
    return Out;
}

}  // namespace

bool Address::IsV6() const { return Family(*this) == AF_INET6; }

std::string Address::Numeric() const {
    char Text[INET6_ADDRSTRLEN] = {};
    const void* Bytes =
        IsV6() ? static_cast<const void*>(&reinterpret_cast<const sockaddr_in6*>(Storage)->sin6_addr)
               : static_cast<const void*>(&reinterpret_cast<const sockaddr_in*>(Storage)->sin_addr);
    ::inet_ntop(Family(*this), Bytes, Text, sizeof Text);
    return Text;
}

int Address::Port() const {
    return ntohs(IsV6() ? reinterpret_cast<const sockaddr_in6*>(Storage)->sin6_port
                        : reinterpret_cast<const sockaddr_in*>(Storage)->sin_port);
}

void Address::SetPort(int P) {
    if (IsV6())
        reinterpret_cast<sockaddr_in6*>(Storage)->sin6_port = htons(uint16_t(P));
    else
        reinterpret_cast<sockaddr_in*>(Storage)->sin_port = htons(uint16_t(P));
}

}  // namespace qmx::ftp
