// Helpers the forms share over the control layer.
#pragma once

#include <string>

// Writes Bytes to FileName whole or not at all; throws Exception with the writer's text ("Cannot create
// file "NAME": cause", "Cannot write file "NAME": cause") on failure, NAME with its folder.
void WriteWholeFile(const std::string& FileName, const std::string& Bytes);
