// The texts of a submission: the ten request lines, the machine descriptions they carry, and the
// instruction message and file. All byte strings in Windows-1252.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "request/state.h"

namespace qmx::request {

// The tag that begins request line N + 1: " %N& ".
inline std::string RequestTag(std::size_t N) { return " %" + std::to_string(N) + "& "; }
// The first request line, whose known text proves the passphrase to the reader.
inline const std::string RequestHeading = RequestTag(0) + "ORDINE GRATUITO PER SCUOLE:";

// RequestHeading and the nine tagged lines after it, fields inserted untrimmed.
std::vector<std::string> ComposeRequestLines(const TRequestState& State, const TRequestEntries& Fields);

// "Label = %s VolSer = %8.8X".
std::string VolumeDescription(const std::string& Label, uint32_t Serial);
// The rest of the description after the first "VolSer = ", or empty when there is none.
std::string VolumeSerialOf(const std::string& Description);
// The 36 characters between the braces of a braced GUID (positions 2 to 37); a shorter identifier
// gives what stands there, an empty one nothing.
std::string HwProfileIdOf(const std::string& BracedGuid);
// The date-and-time text with its 11th character turned into "-"; shorter texts unchanged.
std::string RequestDateTime(std::string DateTimeText);

// The message shown at the end of a submission, lines joined by CR LF: the sixteen lines of the
// instructions, then the full path of the request file as it was written (RequestFilePath), since the
// file lands in the working folder, which a shortcut or a menu may set elsewhere than the program's.
std::string InstructionMessage(const std::string& OrderMail, const std::string& TechMail,
                               const std::string& RequestFilePath);
// The same message as UTF-8 text with the path as the file system names it (UTF-8), so that a folder
// whose name Windows-1252 cannot hold (a Polish school's "Szkoła") is shown as it is.
std::string InstructionMessageUtf8(const std::string& OrderMail, const std::string& TechMail,
                                   const std::string& RequestFilePathUtf8);
// The fifteen lines of "xReadme.txt", joined by CR LF, none after the last.
std::string InstructionsFileText(const std::string& OrderMail, const std::string& TechMail);

// The file names a submission writes into the working folder.
inline constexpr const char* RequestFileName = "DatiKVZxQMX.txt";
inline constexpr const char* InstructionsFileName = "xReadme.txt";

}  // namespace qmx::request
