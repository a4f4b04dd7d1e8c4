#include "request/state.h"

#include "engines/base.h"

namespace {

void WipeString(std::string& s) {
    if (!s.empty()) qmx::wipe(s.data(), s.size(), 0);
    s.clear();
}

}  // namespace

void TRequestState::SetPassphrasePieces(const std::string& Passphrase) {
    ClearPassphrasePieces();
    std::string* pieces[] = {&PsF1, &PsF2, &PsF3, &PsF4, &PsF5, &PsF6, &PsF7, &PsF8};
    for (std::size_t i = 0; i < 8 && i < Passphrase.size(); ++i) pieces[i]->assign(1, Passphrase[i]);
}

std::string TRequestState::JoinedPassphrase() const {
    // Reserved up front so no partial copy of the passphrase is left behind by a reallocation.
    std::string joined;
    joined.reserve(8);
    for (const std::string* piece : {&PsF1, &PsF2, &PsF3, &PsF4, &PsF5, &PsF6, &PsF7, &PsF8}) joined += *piece;
    return joined;
}

void TRequestState::ClearPassphrasePieces() {
    for (std::string* piece : {&PsF1, &PsF2, &PsF3, &PsF4, &PsF5, &PsF6, &PsF7, &PsF8}) WipeString(*piece);
}

bool RequestComplete(const TRequestState& State, const TRequestEntries& Entries) {
    const bool filled = !Entries.EdN1.empty() && !Entries.EdN2.empty() && !Entries.EdAdr.empty() &&
                        !Entries.EdMail.empty() && !Entries.EdMail2.empty() && !Entries.EdProdQMX.empty();
    return !State.Fl_UpperT && State.Fl_Chioc && filled && !State.Fl_Word && Entries.CheckBoxLic &&
           Entries.CheckBoxPriv && State.Fl_Risp;
}
