// Hashing of a file: the digest of its bytes as "$" followed by HashSize div 8 bytes in upper-case
// hexadecimal. The file is read ahead through the file pipeline (file_pipeline.h) while the caller's
// thread hashes; progress comes after every 8192-byte chunk. The hash object is left burnt whatever
// happens.
#pragma once

#include <string>

#include "engines/hash.h"
#include "platform/files.h"
#include "workbench/file_result.h"

namespace qmx::workbench {

// On success the result's Text holds the hash text and its Message is empty.
FileResult HashFile(TDCP_hash& Hash, const std::string& InName, const FileProgress& Progress = {});
// The same over a file already open (standard input, for one).
FileResult HashFile(TDCP_hash& Hash, qmx::InFile& In, const FileProgress& Progress = {});

}  // namespace qmx::workbench
