// Commands that describe and hash: list, hash, info.
#include <algorithm>
#include <cctype>
#include <cstdio>

#include "base/cp1252.h"
#include "commands.h"
#include "hash_sums.h"
#include "progress.h"
#include "request/request_text.h"
#include "system/machine.h"
#include "workbench/file_hash.h"

using namespace qmx;
using namespace qmx::request;
using namespace qmx::system;
using namespace qmx::workbench;

namespace qmxcrypt {

namespace {

// The workbench's lists are sorted by name; so is this one.
template <class T>
std::vector<T*> SortedByName(std::vector<T*> Items) {
    // Compares lower-case copies, so the names keep their own spelling in the output. The cast
    // matters: std::tolower is undefined for a negative char.
    const auto Lower = [](const std::string& s) {
        std::string l = s;
        for (char& c : l) c = char(std::tolower(static_cast<unsigned char>(c)));
        return l;
    };
    // Only the pointers in the by-value vector move, not the objects they point to. Names that
    // differ in case alone may come out in either order, as std::sort is not stable.
    std::sort(Items.begin(), Items.end(),
              [&](const T* a, const T* b) { return Lower(a->Algorithm()) < Lower(b->Algorithm()); });
    return Items;
}

int RunList(const Args& A) {
    A.Positional(0, 0);
    // The pointers listed below come from the components of Algs, so it has to live through both
    // loops.
    const Algorithms Algs;
    std::string Out;
    char Line[160];
    for (const auto* c : SortedByName(OwnedCiphers(Algs.Components()))) {
        // The name is padded to 11 characters to keep the columns aligned; a longer one shifts the
        // rest of its line. A text over 159 characters would be cut by snprintf and lose its line
        // end.
        std::snprintf(Line, sizeof Line, "cipher  %-11s block %d bits, key up to %d bits, ID %d\n",
                      c->Algorithm().c_str(), c->BlockSize(), c->MaxKeySize(), c->ID());
        Out += Line;
    }
    for (const auto* h : SortedByName(OwnedHashes(Algs.Components()))) {
        std::snprintf(Line, sizeof Line, "hash    %-11s digest %d bits, ID %d\n", h->Algorithm().c_str(),
                      h->HashSize(), h->ID());
        Out += Line;
    }
    WriteOutput(std::nullopt, Out);
    return 0;
}

int RunHash(const Args& A) {
    const auto List = A.Value("--check");
    // With --check the names come from the list, so no FILE is accepted beside it. Otherwise at
    // least one is needed, and std::size_t(-1), the largest value of the type, sets no practical
    // upper limit.
    const auto& Files = List ? A.Positional(0, 0) : A.Positional(1, std::size_t(-1));
    const Algorithms Algs;
    const std::string Name = A.Value("--algorithm").value_or(DefaultHash);
    TDCP_hash& Hash = Algs.Hash(Name);
    if (const auto Size = A.Value("--size")) {
        // Digits only, and few enough that no digest size is reached by wrapping around.
        const bool Number =
            !Size->empty() && Size->size() <= 4 && Size->find_first_not_of("0123456789") == std::string::npos;
        // Past this check the value is at most 9999, so std::stoi can neither throw nor overflow.
        if (!Number) throw UsageError("--size " + *Size + " is not a number of bits");
        const int32_t Bits = int32_t(std::stoi(*Size));
        Hash.SetHashSize(Bits);
        // The size is read back to learn whether the hash took it: --size 100 is refused unless
        // HashSize() then returns 100.
        if (Hash.HashSize() != Bits) throw UsageError(Hash.Algorithm() + " has no digest size " + *Size);
    }
    // This comes after the size is set because the check derives the expected digest length from
    // it: 256 bits mean 64 hex digits in each list line.
    if (List) return CheckSumList(Hash, *List);
    const bool Sum = A.Has("--sum");
    int Status = 0;
    std::string Out;
    for (const auto& Path : Files) {
        FileResult Result;
        {
            ProgressLine Progress("hashing " + Path);
            Result = HashFileOrStdin(Hash, Path, Progress.Callback());
        }
        if (Sum && !Result.Ok()) {  // as the sum tools do: the file named, the others still hashed
            std::fprintf(stderr, "qmxcrypt hash: %s\n", Result.Explanation().c_str());
            Status = 1;
            continue;
        }
        // Without --sum the first failure ends the command, and since Out is written only after
        // the loop, no digest of the earlier files is printed either.
        if (!Result.Ok()) throw ToolError(Result.Explanation());
        // Result.Text starts with "$", which SumLine drops: "$AB12" for a.txt becomes "ab12
        // a.txt" with --sum and stays "$AB12" without it.
        Out += Sum ? SumLine(Result.Text, Path) : Result.Text + "\n";
    }
    WriteOutput(std::nullopt, Out);
    return Status;
}

// The machine data a request made here would carry, read as a submission reads them.
int RunInfo(const Args& A) {
    A.Positional(0, 0);
    const auto Machine = MakeMachineInfo();
    const TVolumeInfo Volume = Machine->SystemVolume();
    // Each value gets its line end even when it is empty, so a reader can rely on the position of
    // the lines. The label is converted from UTF-8, so a "Ü" in it goes out as the single byte DC
    // and not as C3 9C.
    WriteOutput(std::nullopt, Machine->LocalIPv4() + "\n" +
                                  VolumeDescription(Cp1252FromUtf8(Volume.Label), Volume.Serial) + "\n" +
                                  Machine->HardwareProfileGuid() + "\n");
    return 0;
}

}  // namespace

const Command ListCommand{
    "list", "",
    "Lists the ciphers and hashes, sorted by name as the workbench shows them, with their sizes and IDs.\n",
    "", RunList};

// "--sum" has no "=" in the option string since it is a plain switch, asked for with A.Has. The 64
// KiB in the help repeats MaxSumLineBytes and the default hash repeats DefaultHash; neither
// follows its constant by itself.
const Command HashCommand{
    "hash", "[--algorithm NAME] [--size BITS] [--sum] FILE... | --check LIST",
    "Prints one line per FILE (\"-\" for stdin): \"$\" and the digest in upper-case hexadecimal.\n"
    "  --algorithm NAME  a hash of qmxcrypt list, in any letter case (default Haval)\n"
    "  --size BITS       the digest size, for a hash that has more than one\n"
    "  --sum             lines as the coreutils sum tools print them: the digest in lower-case\n"
    "                    hexadecimal, two blanks, the name; an unreadable FILE is named on stderr,\n"
    "                    the others still hashed, and the exit status is 1\n"
    "  --check LIST      verifies a list of such lines (\"-\" for stdin) as sha1sum -c does, with the\n"
    "                    same output and exit status; a listed \"-\" is stdin; a list line longer\n"
    "                    than 64 KiB ends the check with status 1\n",
    "--algorithm= --size= --sum --check=", RunHash};

// The help names the three lines in the order in which RunInfo joins them, so a change of that
// order has to be made in both places.
const Command InfoCommand{
    "info", "",
    "Prints the machine data a request filled in here would carry, one per line: the first IPv4 address\n"
    "of the host name, the system volume as \"Label = LABEL VolSer = XXXXXXXX\" (the label in\n"
    "Windows-1252, the serial in hexadecimal), and the hardware-profile GUID in braces. A line is empty\n"
    "where the system gives nothing.\n",
    "", RunInfo};

}  // namespace qmxcrypt
