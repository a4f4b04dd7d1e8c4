// The request state: the flags and strings through which the handlers of the request form, the mail
// check and the submission talk to each other. One object, created with the form and shared by the
// forms, instead of loose module variables.
#pragma once

#include <cstdint>
#include <string>

#include "base/secret.h"

namespace qmx::request {

struct TRequestState {
    bool Fl_Chioc = false;   // verdict on the address: holds an "@" (ControlMail) / passed the validator
    bool Fl_UpperT = false;  // the address must be rewritten in lower case; nothing sets it (see ControlMail)
    bool Fl_Risp = false;    // the answer box holds the right answer to the current question
    bool Fl_Word = false;    // a word-processor product is chosen and neither answer box is checked
    int32_t intClc = 0;      // current question 1..30, 0 while none has been drawn

    std::string LocalIp;  // dotted IPv4 address of the host
    std::string DtH;      // "Label = %s VolSer = %8.8X" of the system volume
    std::string DtHDs;    // the serial taken out of DtH
    std::string VarData;  // date and time of the request
    std::string EdMailT;  // the address ControlMail scanned

    // The eight one-character pieces of the request passphrase; empty except during the hand-off to
    // the workbench.
    qmx::Secret PsF1, PsF2, PsF3, PsF4, PsF5, PsF6, PsF7, PsF8;

    // State of the question generator; 0 at start and never seeded from the clock.
    uint32_t RandSeed = 0;

    // Splits an eight-byte passphrase into PsF1..PsF8.
    void SetPassphrasePieces(const std::string& Passphrase);
    // PsF1 + ... + PsF8.
    qmx::Secret JoinedPassphrase() const;
    // Wipes and empties PsF1..PsF8.
    void ClearPassphrasePieces();
};

// The request form's boxes as typed: first those the request lines carry, then those only the
// completeness test reads besides the state (with defaults, so the lines' boxes may be listed alone).
struct TRequestEntries {
    std::string EdN1, EdCgn1, EdN2, EdAdr, EdCity, EdCountry, EdMail, EdProdQMX, EdAllDtHs;
    std::string EdMail2 = {};
    bool CheckBoxLic = false;
    bool CheckBoxPriv = false;
};

// The condition that decides whether a request can be sent (and which closing question is asked).
// The two address boxes are not compared here: the submission empties the repeat box first when they
// differ.
bool RequestComplete(const TRequestState& State, const TRequestEntries& Entries);

}  // namespace qmx::request
