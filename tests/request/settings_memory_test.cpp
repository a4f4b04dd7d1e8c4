// Secrets left in freed memory: every allocation of this test binary goes through the operator new
// below, and while a test watches, each block given back is searched for the secrets first.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "base/cp1252.h"
#include "request/settings_file.h"
#include "support/files.h"

using namespace qmx;
using namespace qmx::request;

namespace {

constexpr std::size_t Header = 16;  // the block's size, kept in front of it; keeps the alignment
bool gWatching = false;
std::vector<std::string>* gSecrets = nullptr;
int gFreedHoldingSecret = 0;

void Inspect(const char* Block, std::size_t Size) {
    const std::string_view Bytes(Block, Size);
    for (const std::string& Secret : *gSecrets)
        if (Bytes.find(Secret) != std::string_view::npos) ++gFreedHoldingSecret;
}

}  // namespace

void* operator new(std::size_t Size) {
    void* Block = std::malloc(Size + Header);
    if (!Block) throw std::bad_alloc();
    std::memcpy(Block, &Size, sizeof Size);
    return static_cast<char*>(Block) + Header;
}
void* operator new[](std::size_t Size) { return ::operator new(Size); }
namespace {

void Release(void* p) noexcept {
    if (!p) return;
    char* Block = static_cast<char*>(p) - Header;
    if (gWatching) {
        std::size_t Size;
        std::memcpy(&Size, Block, sizeof Size);
        Inspect(static_cast<char*>(p), Size);
    }
    std::free(Block);
}

}  // namespace

void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }

namespace {

// The secret's forms: as written (UTF-8), as the program holds it (Windows-1252) and as code points.
void AddForms(std::vector<std::string>& Forms, const std::string& Utf8) {
    const std::string Cp1252 = Cp1252FromUtf8(Utf8);
    const std::u32string Wide = UnicodeFromCp1252(Cp1252);
    Forms.push_back(Utf8);
    Forms.push_back(Cp1252);
    Forms.emplace_back(reinterpret_cast<const char*>(Wide.data()), Wide.size() * sizeof(char32_t));
}

TEST(SettingsMemory, TheReaderLeavesNoSecretInFreedMemory) {
    const std::string Passphrase = "p\xC3\xA4ssw\xC3\xB6r8";  // 8 characters, 10 bytes of UTF-8
    const std::string Password = "ftp-p\xC3\xA4sw\xC3\xB6rd-\xE2\x82\xAC-long-enough-for-the-heap";
    qmxtest::ScratchDir Scratch{"qmx-settings-memory"};
    const std::string Path = Scratch.Path("qmxreg.ini");
    // Longer than a stream's own buffer, so that the reading takes more than one fill.
    qmxtest::WriteFile(
        Path, "; " + std::string(9000, '-') + "\n[request]\npassphrase=" + Passphrase +
                  "\norder_mail=o@x.example\ntech_mail=t@x.example\n[ftp]\nhost=h\npassword=\"" + Password +
                  "\"\n");
    std::vector<std::string> Secrets;
    AddForms(Secrets, Passphrase);
    AddForms(Secrets, Password);
    gSecrets = &Secrets;
    gFreedHoldingSecret = 0;
    bool Read = false;
    std::string Error;
    Error.reserve(1024);
    {
        gWatching = true;
        if (auto File = TIniFile::Open(Path)) {
            const TSettingsResult Settings = ReadSettings(*File, Path);
            Read = Settings.Ok();
            Error = Settings.Error;
        }
        // The settings hold the secrets until they go, and wipe them then.
    }
    gWatching = false;
    EXPECT_TRUE(Read) << Error;
    EXPECT_EQ(gFreedHoldingSecret, 0) << "blocks given back still holding a secret";
}

}  // namespace
