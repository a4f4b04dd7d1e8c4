#include "request/school_messages.h"

namespace qmx::request {

std::string SettingsMissingAdvice() {
    return "Il programma non trova il suo file delle impostazioni. Copiate l'esempio "
           "/usr/share/doc/qmxreg/qmxreg.example.ini in ~/.config/qmxreg/qmxreg.ini e scriveteci i valori "
           "ricevuti da QMX SOFTWARE, o chiedete aiuto a chi ha installato il programma.\r\n\r\n"
           "The program cannot find its settings file. Copy the example "
           "/usr/share/doc/qmxreg/qmxreg.example.ini to ~/.config/qmxreg/qmxreg.ini and write into it the "
           "values QMX SOFTWARE gave you, or ask whoever installed the program for help.";
}

}  // namespace qmx::request
