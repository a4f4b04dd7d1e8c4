/*
 * Stores a non-empty address in the request state and flags whether it contains an "@".
 */
#include "request/mail_check.h"

namespace qmx::request {

void ControlMail(const std::string& EdMail, TRequestState& State) {
    // Empty input leaves the earlier address and flags as they were.
    if (EdMail.empty()) return;
    State.EdMailT = EdMail;
    State.Fl_Chioc = false;
    State.Fl_UpperT = false;
    State.Fl_Chioc = State.EdMailT.find('@') != std::string::npos;
}

}  // namespace qmx::request
