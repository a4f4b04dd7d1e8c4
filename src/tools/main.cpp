// qmxcrypt: finds the command, answers --help, and turns every failure into one line on stderr and
// exit status 2.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "commands.h"
#include "console.h"
#include "platform/process.h"

namespace {

using namespace qmxcrypt;

const Command* const Table[] = {
    &ListCommand,        &RawCommand,         &EncryptLinesCommand, &DecryptLinesCommand, &ReadRequestCommand,
    &EncryptFileCommand, &DecryptFileCommand, &HashCommand,         &InfoCommand,
};

std::string UsageLine(const Command& c) {
    std::string Line = std::string("qmxcrypt ") + c.Name;
    if (*c.Synopsis) Line += std::string(" ") + c.Synopsis;
    return Line;
}

void PrintUsage(std::FILE* To) {
    std::fputs("usage:\n", To);
    for (const Command* c : Table) std::fprintf(To, "  %s\n", UsageLine(*c).c_str());
    std::fputs("qmxcrypt COMMAND --help tells more about a command.\n", To);
}

// What --version and --help printed, checked as every command's output is: status 2 when stdout took
// none of it (closed, a full disk).
int Printed() {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    std::fprintf(stderr, "qmxcrypt: cannot write stdout: %s\n", std::strerror(errno));
    return 2;
}

// Stops at "--", after which arguments are operands: "encrypt-lines -- --help" names a file and
// doesn't ask for help.
bool AsksForHelp(int argc, char** argv) {
    for (int i = 0; i < argc && std::strcmp(argv[i], "--") != 0; ++i)
        if (std::strcmp(argv[i], "--help") == 0) return true;
    return false;
}

}  // namespace

int main(int ProgramArgc, char** ProgramArgv) {
    qmx::GuardProcess();
    console::UseBinaryStdio();
    // argv[0] stands for the program's name, which nothing reads.
    std::vector<std::string> Texts = console::Arguments(ProgramArgc, ProgramArgv);
    std::vector<char*> Pointers{ProgramArgv[0]};
    for (std::string& Text : Texts) Pointers.push_back(Text.data());
    Pointers.push_back(nullptr);
    const int argc = int(Texts.size()) + 1;
    char** const argv = Pointers.data();
    if (argc < 2) {
        PrintUsage(stderr);
        return 2;
    }
    const std::string Name = argv[1];
    if (Name == "--version") {
        std::printf("qmxcrypt %s\n", QMX_VERSION);
        return Printed();
    }
    if (Name == "--help" || Name == "help") {
        PrintUsage(stdout);
        return Printed();
    }
    const Command* Cmd = nullptr;
    for (const Command* c : Table)
        if (Name == c->Name) Cmd = c;
    if (!Cmd) {
        std::fprintf(stderr, "qmxcrypt: unknown command \"%s\" (qmxcrypt --help lists them)\n", Name.c_str());
        return 2;
    }
    if (AsksForHelp(argc - 2, argv + 2)) {
        std::printf("usage: %s\n%s", UsageLine(*Cmd).c_str(), Cmd->Help);
        return Printed();
    }
    try {
        return Cmd->Run(Args(*Cmd, argc - 2, argv + 2));
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "qmxcrypt %s: not enough memory\n", Cmd->Name);
    } catch (const UsageError& e) {
        std::fprintf(stderr, "qmxcrypt %s: %s (see qmxcrypt %s --help)\n", Cmd->Name, e.what(), Cmd->Name);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qmxcrypt %s: %s\n", Cmd->Name, e.what());
    }
    return 2;
}
