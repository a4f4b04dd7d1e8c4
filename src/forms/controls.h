// Helpers the forms share over the control layer.
#pragma once

#include <string>

// Writes Bytes to FileName, replacing the file; throws Exception "Cannot create file %s" on failure.
void WriteWholeFile(const std::string& FileName, const std::string& Bytes);
