#include "request/school_messages.h"

namespace qmx::request {

std::string SettingsMissingAdvice() {
    return "Il programma non trova il suo file delle impostazioni qmxreg.ini, che deve stare accanto a "
           "QMXReg_Ord2.exe. Estraete di nuovo tutti i file dello zip ricevuto da QMX SOFTWARE (tasto destro "
           "sullo zip, \"Estrai tutto...\") e avviate QMXReg_Ord2.exe dalla cartella estratta.\r\n\r\n"
           "The program cannot find its settings file qmxreg.ini, which must be beside QMXReg_Ord2.exe. "
           "Extract all the files of the zip from QMX SOFTWARE again (right-click the zip, \"Extract "
           "All...\") and start QMXReg_Ord2.exe from the extracted folder.";
}

}  // namespace qmx::request
