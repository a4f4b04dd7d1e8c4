// The window-free data of the forms: the product table, the licence and privacy texts, the closing
// questions and the FTP form's status texts. Texts are UTF-8 here; the forms show them in Windows-1252.
#pragma once

#include <array>
#include <cstddef>
#include <string>

// One product button: its caption, the code written to EdProdQMX, and whether it asks whether a word
// processor is installed.
struct TProduct {
    const char* Name;
    const char* Text;  // the caption is Text, Blanks blanks, Size
    int Blanks;
    const char* Size;
    const char* Code;
    bool Enabled;
    bool AsksWord;

    // The button's caption in Windows-1252.
    std::string Caption() const;
};
extern const std::array<TProduct, 9> Products;

extern const char* const LicenceText;
extern const char* const PrivacyText;

// The closing questions of the request form: while the request is incomplete, and once it is complete.
extern const char* const NotSentQuestion;
std::string NotSentCaption();
extern const char* const CloseQuestion;
std::string CloseCaption();

// Status texts of the FTP form by command code: on success, on failure, and when the server does not
// support the command (reply 500 to 502). nullptr leaves the status text as it is.
struct TCmdTexts {
    const char* Success;
    const char* Failure;
    const char* NotSupported;
};
// The texts of a command code; nullptr for a code without texts.
const TCmdTexts* CmdTextsOf(int Code);

// A server's reply as a box shows it: at most ReplyExcerptLines lines of at most ReplyExcerptWidth
// characters, control characters other than the line breaks turned into blanks, "..." where it was cut.
inline constexpr std::size_t ReplyExcerptLines = 6;
inline constexpr std::size_t ReplyExcerptWidth = 160;
std::string ReplyExcerpt(const std::string& Reply);
