#include <windows.h>

#include <cstring>

#include <thread>

#include "process.h"
#include "support/files.h"

namespace qmxtest {

namespace {

// A pipe whose one end the child inherits; the other end stays here.
struct Pipe {
    HANDLE Ours = INVALID_HANDLE_VALUE, Theirs = INVALID_HANDLE_VALUE;
    explicit Pipe(bool ChildReads) {
        SECURITY_ATTRIBUTES Inherit{sizeof Inherit, nullptr, TRUE};
        HANDLE Read, Write;
        if (!CreatePipe(&Read, &Write, &Inherit, 0)) return;
        Ours = ChildReads ? Write : Read;
        Theirs = ChildReads ? Read : Write;
        SetHandleInformation(Ours, HANDLE_FLAG_INHERIT, 0);
    }
    ~Pipe() {
        for (HANDLE h : {Ours, Theirs})
            if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
    void CloseTheirs() {
        CloseHandle(Theirs);
        Theirs = INVALID_HANDLE_VALUE;
    }
};

std::string Drain(HANDLE From) {
    std::string Got;
    char Buffer[4096];
    DWORD n;
    while (::ReadFile(From, Buffer, sizeof Buffer, &n, nullptr) && n > 0) Got.append(Buffer, n);
    return Got;
}

}  // namespace

std::string Quoted(const std::string& Text) { return "\"" + Text + "\""; }

// The standard streams go through pipes, not file handles: Wine lets a process's handles go a moment
// after the process has ended, which would keep the test's folder busy.
int RunCommand(const std::string& CommandLine, const std::string& In, const std::string& Out,
               const std::string& Err, const std::string& Prefix) {
    if (!Prefix.empty()) return -1;  // shell text: POSIX only
    Pipe Input(true), Output(false), Errors(false);
    STARTUPINFOA Start{};
    Start.cb = sizeof Start;
    Start.dwFlags = STARTF_USESTDHANDLES;
    Start.hStdInput = Input.Theirs;
    Start.hStdOutput = Output.Theirs;
    Start.hStdError = Errors.Theirs;
    std::string Line = CommandLine;
    PROCESS_INFORMATION Process{};
    if (!CreateProcessA(nullptr, Line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                        &Start, &Process))
        return -1;
    Input.CloseTheirs();
    Output.CloseTheirs();
    Errors.CloseTheirs();
    std::string Stdout, Stderr;
    std::thread Feed([&] {
        const std::string Data = qmxtest::ReadFile(In);
        DWORD n;
        ::WriteFile(Input.Ours, Data.data(), DWORD(Data.size()), &n, nullptr);
        CloseHandle(Input.Ours);
        Input.Ours = INVALID_HANDLE_VALUE;
    });
    std::thread Collect([&] { Stderr = Drain(Errors.Ours); });
    Stdout = Drain(Output.Ours);
    Collect.join();
    Feed.join();
    DWORD Status = DWORD(-1);
    WaitForSingleObject(Process.hProcess, INFINITE);
    GetExitCodeProcess(Process.hProcess, &Status);
    CloseHandle(Process.hProcess);
    CloseHandle(Process.hThread);
    qmxtest::WriteFile(Out, Stdout);
    qmxtest::WriteFile(Err, Stderr);
    return int(Status);
}

int RunShellLine(const std::string&, const std::string&, const std::string&) { return -1; }

bool TerminalsCanBeDriven() { return false; }

int RunOnTerminal(const std::string&, const std::vector<std::string>&, const std::string&,
                  std::string& Shown) {
    Shown = "(no terminal to drive here)";
    return -1;
}

// The environment the program inherits; an empty value stays a value (_putenv_s would remove it).
// Values are UTF-8, set as wide characters: the program reads its environment that way.
void SetEnv(const char* Name, const std::optional<std::string>& Value) {
    const std::wstring WideName(Name, Name + std::strlen(Name));
    if (!Value) {
        SetEnvironmentVariableW(WideName.c_str(), nullptr);
        return;
    }
    std::wstring Wide(
        std::size_t(MultiByteToWideChar(CP_UTF8, 0, Value->data(), int(Value->size()), nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, Value->data(), int(Value->size()), Wide.data(), int(Wide.size()));
    SetEnvironmentVariableW(WideName.c_str(), Wide.c_str());
}

int ProcessId() { return int(GetCurrentProcessId()); }

}  // namespace qmxtest
