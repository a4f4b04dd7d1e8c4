#include "request/school_messages.h"

#include <iostream>

namespace qmx::request {

namespace {

std::string WithDetail(const std::string& Text, const std::string& Detail) {
    return Text + "\r\n\r\nDettagli / Details:\r\n" + Detail;
}

}  // namespace

void EchoToStderr(const std::string& Message) {
    std::string text;
    for (std::size_t i = 0; i < Message.size(); ++i)
        if (!(Message[i] == '\r' && i + 1 < Message.size() && Message[i + 1] == '\n')) text += Message[i];
    std::cerr << text << std::endl;
}

std::string SettingsMissingMessage(const std::string& Detail) {
    return WithDetail(SettingsMissingAdvice(), Detail);
}

std::string SettingsInvalidMessage(const std::string& Detail) {
    return WithDetail(
        "Il file delle impostazioni del programma è incompleto o danneggiato: il programma non può partire e "
        "non ha scritto nulla. Chiedete a QMX SOFTWARE, o a chi vi ha dato il programma, un file delle "
        "impostazioni corretto.\r\n\r\n"
        "The program's settings file is incomplete or damaged: the program cannot start and has written "
        "nothing. Ask QMX SOFTWARE, or whoever gave you the program, for a correct settings file.",
        Detail);
}

std::string FileNotWrittenMessage(const std::string& Detail) {
    return WithDetail(
        "Il programma non riesce a salvare la richiesta nella cartella da cui è stato avviato. Chiudete il "
        "programma, copiatelo in una cartella dove potete salvare file (per esempio Documenti o il Desktop), "
        "avviatelo da lì e ripetete la richiesta.\r\n\r\n"
        "The program cannot save the request in the folder it was started from. Close the program, copy it "
        "to a folder where you can save files (Documents or the Desktop, for example), start it from there "
        "and make the request again.",
        Detail);
}

}  // namespace qmx::request
