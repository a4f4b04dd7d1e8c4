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
    ~Secret() { WipeString(fBytes); }

    const char* data() const { return fBytes.data(); }
    char* data() { return fBytes.data(); }
    const char* c_str() const { return fBytes.c_str(); }
    uint8_t* bytes() { return reinterpret_cast<uint8_t*>(fBytes.data()); }
    const uint8_t* bytes() const { return reinterpret_cast<const uint8_t*>(fBytes.data()); }
    std::size_t size() const { return fBytes.size(); }
    bool empty() const { return fBytes.empty(); }
    char operator[](std::size_t i) const { return fBytes[i]; }
    char& operator[](std::size_t i) { return fBytes[i]; }
    std::string_view view() const { return fBytes; }
    // For interfaces that take a string: the reference is to the one copy, not a new one.
    const std::string& str() const { return fBytes; }
    operator const std::string&() const { return fBytes; }

    void clear() { WipeString(fBytes); }
    void assign(std::string_view Text) {
        clear();
        Reserve(Text.size());
        fBytes.assign(Text);
    }
    void assign(std::size_t Count, char c) {
        clear();
        Reserve(Count);
        fBytes.assign(Count, c);
    }
    void append(std::string_view Text) {
        Reserve(fBytes.size() + Text.size());
        fBytes.append(Text);
    }
    void push_back(char c) {
        Reserve(fBytes.size() + 1);
        fBytes.push_back(c);
    }
    void resize(std::size_t Size) {
        Reserve(Size);
        fBytes.resize(Size);
    }
    // Exchanges the bytes with a plain string, for a reader that built them there: no copy is made.
    void swap(std::string& Other) noexcept { fBytes.swap(Other); }

    friend bool operator==(const Secret& a, std::string_view b) { return a.view() == b; }

private:
    // Wipes the whole storage, the bytes beyond the size included, and empties the string.
    static void WipeString(std::string& s) noexcept {
        wipe(s.data(), s.capacity(), 0);
        s.clear();
    }
    // Moves to larger storage itself, so no copy is left behind in the storage given up.
    void Reserve(std::size_t Size) {
        if (Size <= fBytes.capacity()) return;
        std::string Larger;
        Larger.reserve(std::max(Size, 2 * fBytes.capacity()));
        Larger.assign(fBytes);
        WipeString(fBytes);
        fBytes.swap(Larger);
    }
    void Take(Secret& Other) noexcept {
        fBytes = std::move(Other.fBytes);
        WipeString(Other.fBytes);  // a short string's bytes stay in its own storage after the move
    }

    std::string fBytes;
};

// Burns a keyed cipher or hash when the scope ends, on every way out.
template <class Component>
class ScopedBurn {
public:
    explicit ScopedBurn(Component& C) : fComponent(C) {}
    ~ScopedBurn() { fComponent.Burn(); }
    ScopedBurn(const ScopedBurn&) = delete;
    ScopedBurn& operator=(const ScopedBurn&) = delete;

private:
    Component& fComponent;
};

}  // namespace qmx
