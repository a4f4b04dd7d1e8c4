// Holding key material: one self-wiping byte string for passphrases, keys, passwords and the buffers
// they pass through, and one scoped guard that burns a keyed cipher or hash on every way out.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "base/wipe.h"

namespace qmx {

// Bytes wiped when destroyed or cleared, before the storage grows (the old storage is wiped once the
// bytes are copied out of it), and when moved from. Copies are explicit: Secret(Other.view()).
class Secret {
public:
    Secret() = default;
    explicit Secret(std::size_t Size) { resize(Size); }
    Secret(std::string_view Text) { assign(Text); }
    Secret(const char* Text) : Secret(std::string_view(Text)) {}
    Secret(const Secret&) = delete;
    Secret& operator=(const Secret&) = delete;
    Secret(Secret&& Other) noexcept { Take(Other); }
    Secret& operator=(Secret&& Other) noexcept {
        if (this != &Other) {
            clear();
            Take(Other);
        }
        return *this;
    }
    Secret& operator=(std::string_view Text) {
        assign(Text);
        return *this;
    }
    Secret& operator=(const char* Text) { return *this = std::string_view(Text); }
    // Takes the bytes of a plain string and wipes what it leaves behind there.
    Secret& operator=(std::string&& Text) {
        assign(Text);
        WipeString(Text);
        return *this;
    }
    ~Secret() { WipeString(Bytes); }

    const char* data() const { return Bytes.data(); }
    char* data() { return Bytes.data(); }
    const char* c_str() const { return Bytes.c_str(); }
    uint8_t* bytes() { return reinterpret_cast<uint8_t*>(Bytes.data()); }
    const uint8_t* bytes() const { return reinterpret_cast<const uint8_t*>(Bytes.data()); }
    std::size_t size() const { return Bytes.size(); }
    bool empty() const { return Bytes.empty(); }
    char operator[](std::size_t i) const { return Bytes[i]; }
    char& operator[](std::size_t i) { return Bytes[i]; }
    std::string_view view() const { return Bytes; }
    // For interfaces that take a string: the reference is to the one copy, not a new one.
    const std::string& str() const { return Bytes; }
    operator const std::string&() const { return Bytes; }

    void clear() { WipeString(Bytes); }
    void assign(std::string_view Text) {
        clear();
        Reserve(Text.size());
        Bytes.assign(Text);
    }
    void assign(std::size_t Count, char c) {
        clear();
        Reserve(Count);
        Bytes.assign(Count, c);
    }
    void append(std::string_view Text) {
        Reserve(Bytes.size() + Text.size());
        Bytes.append(Text);
    }
    void push_back(char c) {
        Reserve(Bytes.size() + 1);
        Bytes.push_back(c);
    }
    void resize(std::size_t Size) {
        Reserve(Size);
        Bytes.resize(Size);
    }
    // Exchanges the bytes with a plain string, for a reader that built them there: no copy is made.
    void swap(std::string& Other) noexcept { Bytes.swap(Other); }

    friend bool operator==(const Secret& a, std::string_view b) { return a.view() == b; }

private:
    // Wipes the whole storage, the bytes beyond the size included, and empties the string.
    static void WipeString(std::string& s) noexcept {
        wipe(s.data(), s.capacity(), 0);
        s.clear();
    }
    // Moves to larger storage itself, so no copy is left behind in the storage given up.
    void Reserve(std::size_t Size) {
        if (Size <= Bytes.capacity()) return;
        std::string Larger;
        Larger.reserve(std::max(Size, 2 * Bytes.capacity()));
        Larger.assign(Bytes);
        WipeString(Bytes);
        Bytes.swap(Larger);
    }
    void Take(Secret& Other) noexcept {
        Bytes = std::move(Other.Bytes);
        WipeString(Other.Bytes);  // a short string's bytes stay in its own storage after the move
    }

    std::string Bytes;
};

// Burns a keyed cipher or hash when the scope ends, on every way out.
template <class Component>
class ScopedBurn {
public:
    explicit ScopedBurn(Component& C) : c(C) {}
    ~ScopedBurn() { c.Burn(); }
    ScopedBurn(const ScopedBurn&) = delete;
    ScopedBurn& operator=(const ScopedBurn&) = delete;

private:
    Component& c;
};

}  // namespace qmx
