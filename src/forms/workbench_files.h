// The workbench form's file commands, as the form needs them: the message to show, whether it is an
// input/output error, the box to focus, and for hashing the result text. A thin layer over the
// workbench's file operations.
#pragma once

#include <string>

class TDCP_blockcipher;
class TDCP_hash;

struct TFileCommandResult {
    enum class Focus { None, InFile, OutFile, OutFileSelected };

    bool Ok = false;
    bool IoError = false;
    std::string Message;  // shown in an information box (an error box for IoError); may be empty
    Focus FocusOn = Focus::None;
    std::string Text;     // hashing: "$" and the digest in upper-case hexadecimal
};

TFileCommandResult EncryptFileCommand(TDCP_blockcipher& Cipher, const std::string& Passphrase, const std::string& InName,
                                      const std::string& OutName);
TFileCommandResult DecryptFileCommand(TDCP_blockcipher& Cipher, const std::string& Passphrase, const std::string& InName,
                                      const std::string& OutName);
TFileCommandResult HashFileCommand(TDCP_hash& Hash, const std::string& InName);

// Whether this build carries the file encryption commands.
bool FileEncryptionAvailable();
