// The request form's quick address check, run besides the full validator.
#pragma once

#include <string>

#include "request/state.h"

namespace qmx::request {

// Sets Fl_Chioc to whether EdMail holds an "@" and clears Fl_UpperT; an empty EdMail changes nothing.
// Nothing sets Fl_UpperT: addresses with capital letters are accepted.
void ControlMail(const std::string& EdMail, TRequestState& State);

}  // namespace qmx::request
