// What the commands of qmxcrypt share: the command table entry, parsed arguments, errors, secrets,
// algorithm look-up and input/output.
#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/component.h"
#include "base/secret.h"
#include "engines/algorithms.h"
#include "platform/files.h"

namespace qmxcrypt {

class Args;

struct Command {
    const char* Name;
    const char* Synopsis;  // arguments after the command name, for the usage lines
    const char* Help;      // the rest of the --help text
    // Options the command accepts, blank-separated; a trailing "=" marks one that takes a value.
    const char* Options;
    int (*Run)(const Args&);
};

// Wrong use of the command line; printed with a pointer to --help.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Any other failure of the tool itself (files, environment); printed as it is.
class ToolError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Args {
public:
    // Parses argv after the command name against the command's option list.
    Args(const Command& Cmd, int argc, char** argv);

    bool Has(const std::string& Option) const { return fValues.count(Option) != 0; }
    std::optional<std::string> Value(const std::string& Option) const;
    const std::vector<std::string>& Positional() const { return fPositionals; }
    // The positional arguments, checked to be between Min and Max in number.
    const std::vector<std::string>& Positional(std::size_t Min, std::size_t Max) const;

private:
    std::map<std::string, std::string> fValues;
    std::vector<std::string> fPositionals;
};

// The passphrase: the first line of --passphrase-file, else QMX_PASSPHRASE, else a prompt without echo
// when stdin is a terminal, asked twice when Confirm (a passphrase that encrypts: a typing error there
// would lock the data away). Each is UTF-8 text on every system (a passphrase file's byte-order mark
// skipped), and the key is made from its Windows-1252 bytes, as the request program makes it from its
// settings: an empty passphrase, one that is not UTF-8 or one with a character outside Windows-1252 is
// refused, naming the rule.
void ReadPassphrase(const Args& A, qmx::Secret& Passphrase, bool Confirm = false);

// The longest first line of a passphrase file, far above any passphrase; a longer one is refused
// unread, so that a file that never ends (/dev/zero) costs neither memory nor time.
inline constexpr std::size_t MaxPassphraseBytes = 4096;

// The key bytes from the hexadecimal text in QMX_KEY_HEX.
void ReadKeyHex(qmx::Secret& Key);

// Hexadecimal text (either case) to bytes; Name is used in the error message.
std::string FromHex(const std::string& Hex, const std::string& Name);

// The workbench's algorithm objects, looked up by Algorithm name in any letter case.
class Algorithms {
public:
    Algorithms() { qmx::CreateAlgorithmComponents(fOwner); }
    TDCP_blockcipher& Cipher(const std::string& Name) const;
    TDCP_hash& Hash(const std::string& Name) const;
    const TComponent& Components() const { return fOwner; }

private:
    TComponent fOwner{nullptr};
};

// The workbench's first items: the defaults of --algorithm.
inline constexpr const char* DefaultCipher = "Blowfish";
inline constexpr const char* DefaultHash = "Haval";

// The most ReadInput takes: the commands that read their whole input hold it in memory a few times over.
inline constexpr std::size_t MaxInputBytes = std::size_t(256) << 20;

// The whole of a file, or of stdin for "-" or no name; more than MaxInputBytes is refused.
std::string ReadInput(const std::optional<std::string>& Path);
// Writes Data to the file, or to stdout for "-" or no name; failures raise ToolError. Commands call it
// once, after all their work has succeeded, and the file takes its new contents whole or not at all
// (the rules of qmx::OutputFile; Access gives the mode of a new file).
void WriteOutput(const std::optional<std::string>& Path, const std::string& Data,
                 qmx::OutputAccess Access = qmx::OutputAccess::Shared);
// Raises ToolError when In and Out name the same file, through a link or otherwise.
void CheckDistinct(const std::optional<std::string>& In, const std::optional<std::string>& Out);

// The n-th positional argument if present.
std::optional<std::string> OptionalAt(const std::vector<std::string>& Items, std::size_t n);

}  // namespace qmxcrypt
