// The request program from its settings to its end, the same on every back end: main() builds the back
// end and the seams, this does the rest.
#pragma once

#include "forms/app_context.h"

// Finds and loads the settings, then runs the request form until the program ends, and gives the exit
// status. Settings that cannot be loaded are shown in an error box and end the program with 1.
namespace forms {

int RunRequestProgram(ui::TApplication& Application, TSeams Seams);

}  // namespace forms
