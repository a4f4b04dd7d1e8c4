#include "request/request_text.h"

#include <cstdio>

#include "base/cp1252.h"

namespace qmx::request {

namespace {

std::string Indented(std::size_t Blanks, const std::string& Text) { return std::string(Blanks, ' ') + Text; }

std::string JoinCrLf(const std::vector<std::string>& Lines) {
    std::string out;
    // The break goes before each line but the first, so the text does not end with one.
    for (std::size_t i = 0; i < Lines.size(); ++i) out += (i ? "\r\n" : "") + Lines[i];
    return out;
}

// Lines 4 to 10 of the message, which the instructions file repeats.
std::vector<std::string> SharedInstructionLines(const std::string& OrderMail) {
    return {
        Indented(4, "E' NECESSARIO INVIARE IL FILE \"DatiKVZxQMX.txt\" IN ALLEGATO ALLA VOSTRA MAIL A:"),
        Indented(43, OrderMail),
        Indented(4,
                 "Il file denominato \"DatiKVZxQMX.txt\" \xE8 stato creato automaticamente sul Vostro PC,"),
        Indented(
            1,
            "lo potete trovare nella stessa directory in cui avete compilato la form \"QMXReg_Ord2.exe\"."),
        Indented(0,
                 "(Es: se avete compilato \"QMXReg_Ord2.exe\" in C:/ il file \"DatiKVZxQMX.txt\" si "
                 "trover\xE0 in C:/)"),
        Indented(
            3, "(Es: se avete compilato \"QMXReg_Ord2.exe\" sul desktop, il file comparir\xE0 sul desktop)."),
        Indented(56, "*   *   * "),
    };
}

// Where the instruction texts differ in their layout: the indents of the signature, of the warning and of
// the technical contact (its address one further).
struct TInstructionIndents {
    std::size_t Signature, Warning, Contact;
};

// The lines of an instruction text up to the technical contact: heading, the lines both texts share,
// the text's own lines, the contact.
std::vector<std::string> InstructionLines(const TInstructionIndents& At, const std::string& OrderMail,
                                          const std::string& TechMail, const std::vector<std::string>& Own) {
    // The result has fifteen lines: these three, seven shared, two of the caller's own and three
    // for the contact.
    std::vector<std::string> lines{
        Indented(At.Signature, "by \"QMX SOFTWARE\""),
        Indented(56, "*   *   * "),
        Indented(At.Warning, "ATTENZIONE, PER COMPLETARE LA VS. RICHIESTA"),
    };
    for (auto& line : SharedInstructionLines(OrderMail)) lines.push_back(line);
    lines.insert(lines.end(), Own.begin(), Own.end());
    lines.push_back(Indented(56, "*   *   * "));
    lines.push_back(Indented(At.Contact, "Per informazioni tecniche: "));
    lines.push_back(Indented(At.Contact + 1, TechMail));
    return lines;
}

}  // namespace

std::vector<std::string> ComposeRequestLines(const TRequestState& State, const TRequestEntries& Fields) {
    return {
        RequestHeading,
        RequestTag(1) + State.VarData,
        RequestTag(2) + State.LocalIp,
        RequestTag(3) + Fields.EdN1 + " - " + Fields.EdCgn1,
        RequestTag(4) + Fields.EdN2,
        RequestTag(5) + Fields.EdAdr + " " + Fields.EdCity + " " + Fields.EdCountry,
        RequestTag(6) + Fields.EdMail,
        RequestTag(7) + Fields.EdProdQMX,
        RequestTag(8) + State.DtHDs,
        RequestTag(9) + Fields.EdAllDtHs,
    };
}

std::string VolumeDescription(const std::string& Label, uint32_t Serial) {
    char serial[9];
    // Pads with zeros to eight digits, so 0x1A2B becomes "00001A2B"; with the closing NUL that
    // fills the nine bytes.
    std::snprintf(serial, sizeof serial, "%8.8X", unsigned(Serial));
    return "Label = " + Label + " VolSer = " + serial;
}

// Undoes VolumeDescription for the serial: "Label = DATA VolSer = 00001A2B" gives "00001A2B".
std::string VolumeSerialOf(const std::string& Description) {
    static const std::string Key = "VolSer = ";
    const auto at = Description.find(Key);
    return at == std::string::npos ? std::string() : Description.substr(at + Key.size());
}

std::string HwProfileIdOf(const std::string& BracedGuid) {
    // The size test keeps substr from throwing on an empty string. In a 38-character GUID the
    // count of 36 leaves out both braces.
    return BracedGuid.size() > 1 ? BracedGuid.substr(1, 36) : std::string();
}

std::string RequestDateTime(std::string DateTimeText) {
    // Index 10 is the blank between date and time when the date takes ten characters, as in
    // dd/mm/yyyy.
    if (DateTimeText.size() >= 11) DateTimeText[10] = '-';
    return DateTimeText;
}

std::string InstructionMessage(const std::string& OrderMail, const std::string& TechMail,
                               const std::string& RequestFilePath) {
    std::vector<std::string> lines = InstructionLines(
        {48, 24, 44}, OrderMail, TechMail,
        {
            Indented(
                4,
                "Dopo il ricevimento del file \"DatiKVZxQMX.txt\", invieremo, entro un giorno lavorativo,"),
            Indented(11, "una mail con i dati per il download del prodotto software richiesto"),
        });
    lines.push_back(Indented(28, "PRESS OK TO FINISH - PREMI OK PER COMPLETARE"));
    lines.push_back(RequestFilePath);
    return JoinCrLf(lines);
}

std::string InstructionMessageUtf8(const std::string& OrderMail, const std::string& TechMail,
                                   const std::string& RequestFilePathUtf8) {
    return Utf8FromCp1252(InstructionMessage(OrderMail, TechMail, "")) +
           RequestFilePathUtf8;  // the path is the last line
}

std::string InstructionsFileText(const std::string& OrderMail, const std::string& TechMail) {
    return JoinCrLf(
        InstructionLines({49, 22, 46}, OrderMail, TechMail,
                         {
                             Indented(23, "Invieremo, entro un giorno lavorativo, una mail con i dati"),
                             Indented(28, "per il download del prodotto software richiesto"),
                         }));
}

}  // namespace qmx::request
