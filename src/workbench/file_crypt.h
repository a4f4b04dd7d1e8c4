// Encryption of a whole file into another and back, with a key from a passphrase.
//
// Encrypted file: a 32-byte check block, then the file in CBC mode, exactly 32 bytes longer than the
// plain file (no padding; a final partial block takes the cipher's partial-block rule). The key
// buffer is the SHA-1 digest of the passphrase followed by twelve 0xFF bytes; the key is its first
// min(MaxKeySize, 256) bits; the IV is E(all 0xFF). The check block is the key buffer encrypted in
// CBC from the IV, so it depends on the passphrase and the cipher only, and decryption checks it
// before writing anything.
//
// Both commands read ahead and write behind through the file pipeline (file_pipeline.h): a few large
// buffers, whatever the size of the file, the cipher on the caller's thread and the I/O beside it; the
// output is the same byte for byte as one CBC call over the whole file. Progress comes after every
// 8192-byte chunk; an exception from Progress cancels the command and leaves the out file as it was.
// They refuse an out file that is the in file under another name before anything is created. The out
// file is written through the one output writer (platform/files.h): whole or not at all, so after a
// read or write error (or an encrypted file shorter than 32 bytes) an earlier out file is as it was.
// A decrypted out file is created for its owner alone. The cipher is burnt at the end of every command,
// and the key buffers are wiped.
#pragma once

#include <string>

#include "engines/blockcipher.h"
#include "workbench/file_result.h"

namespace qmx::workbench {

FileResult EncryptFile(TDCP_blockcipher& Cipher, const std::string& Passphrase, const std::string& InName,
                       const std::string& OutName, const FileProgress& Progress = {});

// A wrong passphrase or the wrong cipher gives "Incorrect passphrase" and leaves an empty out file.
FileResult DecryptFile(TDCP_blockcipher& Cipher, const std::string& Passphrase, const std::string& InName,
                       const std::string& OutName, const FileProgress& Progress = {});

}  // namespace qmx::workbench
