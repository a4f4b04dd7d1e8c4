// The commands of qmxcrypt, one table entry each; main.cpp dispatches on their names. A new command is a
// new entry here, its definition in a file of its group, and a line in main.cpp's table.
#pragma once

#include "cli.h"

namespace qmxcrypt {

extern const Command ListCommand;          // info_commands.cpp
extern const Command HashCommand;          // info_commands.cpp
extern const Command InfoCommand;          // info_commands.cpp
extern const Command RawCommand;           // raw_command.cpp
extern const Command EncryptLinesCommand;  // line_commands.cpp
extern const Command DecryptLinesCommand;  // line_commands.cpp
extern const Command ReadRequestCommand;   // line_commands.cpp
extern const Command EncryptFileCommand;   // file_commands.cpp
extern const Command DecryptFileCommand;   // file_commands.cpp

}  // namespace qmxcrypt
