/*
 * Splits the request passphrase into single characters and joins it again, and decides from the
 * flags and boxes whether a request is complete.
 */
#include "request/state.h"

namespace qmx::request {

// Clearing first keeps characters of an earlier passphrase from surviving behind a shorter one:
// "abc" fills PsF1 to PsF3 and leaves the rest empty, so JoinedPassphrase gives "abc" back.
void TRequestState::SetPassphrasePieces(const std::string& Passphrase) {
    ClearPassphrasePieces();
    qmx::Secret* pieces[] = {&PsF1, &PsF2, &PsF3, &PsF4, &PsF5, &PsF6, &PsF7, &PsF8};
    for (std::size_t i = 0; i < 8 && i < Passphrase.size(); ++i) pieces[i]->assign(1, Passphrase[i]);
}

qmx::Secret TRequestState::JoinedPassphrase() const {
    qmx::Secret joined;
    for (const qmx::Secret* piece : {&PsF1, &PsF2, &PsF3, &PsF4, &PsF5, &PsF6, &PsF7, &PsF8})
        joined.append(piece->view());
    return joined;
}

void TRequestState::ClearPassphrasePieces() {
    for (qmx::Secret* piece : {&PsF1, &PsF2, &PsF3, &PsF4, &PsF5, &PsF6, &PsF7, &PsF8}) piece->clear();
}

bool RequestComplete(const TRequestState& State, const TRequestEntries& Entries) {
    const bool filled = !Entries.EdN1.empty() && !Entries.EdN2.empty() && !Entries.EdAdr.empty() &&
                        !Entries.EdMail.empty() && !Entries.EdMail2.empty() && !Entries.EdProdQMX.empty();
    // Fl_UpperT and Fl_Word block the request when set, while Fl_Chioc and Fl_Risp must be set.
    return !State.Fl_UpperT && State.Fl_Chioc && filled && !State.Fl_Word && Entries.CheckBoxLic &&
           Entries.CheckBoxPriv && State.Fl_Risp;
}

}  // namespace qmx::request
