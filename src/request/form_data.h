// The window-free data of the request form: the product table, the licence and privacy texts and the
// closing questions. Texts are UTF-8 here; the form shows them in Windows-1252.
#pragma once

#include <array>
#include <string>

namespace qmx::request {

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

}  // namespace qmx::request
