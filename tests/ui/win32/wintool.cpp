// A helper of the end-to-end test, run under Wine beside the program it looks at:
//   wintool OUT origin TITLE            client area of the window TITLE on the screen: "x y width height"
//   wintool OUT text TITLE X Y          text of the control at X, Y of that client area
//   wintool OUT shot TITLE FILE.bmp     the window, frame included, as the screen shows it
//   wintool OUT front TITLE             makes the window TITLE the foreground window again (a helper
//                                       started on the desktop may have taken the activation)
//   wintool OUT acp                     the ANSI code page the program runs under ("1252")
//   wintool OUT box CAPTION             the text of the message box CAPTION, as UTF-8
//   wintool OUT read-request FILE PASS  the request file's lines decrypted with the engines (PASS: a file
//                                       whose bytes are the passphrase)
//   wintool OUT names TITLE             what a screen reader names each visible control of the window
//                                       that takes the focus (MSAA: AccessibleObjectFromWindow, get_accName),
//                                       one a line, UTF-8
//   wintool OUT alert TITLE CAPTION     presses the window's button CAPTION and writes the name of the
//                                       first alert (EVENT_SYSTEM_ALERT) the window raises, UTF-8
// Results go to the file OUT (a program started on a Wine desktop has no reliable standard output).
// Exit status 0 on success, 1 when the window is not there (yet), 2 on a usage error.
#include <windows.h>

#include <ole2.h>
#include <oleacc.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "workbench/request_file.h"

using namespace qmx::workbench;

namespace {

std::string ReadAll(const char* Name) {
    std::ifstream in(Name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool Write(const char* Out, const std::string& Text) {
    std::ofstream out(Out, std::ios::binary | std::ios::trunc);
    out << Text;
    return bool(out);
}

HWND Find(const char* Title) {
    HWND window = FindWindowA(nullptr, Title);
    return window && IsWindowVisible(window) ? window : nullptr;
}

// The window as the screen shows it, as a 24-bit BMP.
bool Shot(HWND Window, const char* File) {
    RECT r;
    GetWindowRect(Window, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    GdiFlush();
    const int stride = (width * 3 + 3) & ~3;
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info.bmiHeader;
    file.bfSize = DWORD(file.bfOffBits + stride * height);
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof file);
    bytes.append(reinterpret_cast<const char*>(&info.bmiHeader), sizeof info.bmiHeader);
    bytes.append(static_cast<const char*>(bits), std::size_t(stride) * std::size_t(height));
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return Write(File, bytes);
}

std::string Utf8(BSTR Text) {
    std::string text;
    if (!Text) return text;
    const int length = WideCharToMultiByte(CP_UTF8, 0, Text, -1, nullptr, 0, nullptr, nullptr);
    if (length > 1) {
        text.resize(std::size_t(length));
        WideCharToMultiByte(CP_UTF8, 0, Text, -1, text.data(), length, nullptr, nullptr);
        text.resize(std::size_t(length - 1));
    }
    SysFreeString(Text);
    return text;
}

std::string NameOf(IAccessible* Accessible, VARIANT Child) {
    BSTR name = nullptr;
    return Accessible->get_accName(Child, &name) == S_OK ? Utf8(name) : std::string();
}

BOOL CALLBACK AddName(HWND Child, LPARAM Names) {
    if (!IsWindowVisible(Child) || !(GetWindowLongA(Child, GWL_STYLE) & WS_TABSTOP)) return TRUE;
    IAccessible* accessible = nullptr;
    // __uuidof: mingw's IID_IAccessible symbol does not hold the GUID.
    if (FAILED(AccessibleObjectFromWindow(Child, DWORD(OBJID_CLIENT), __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&accessible))))
        return TRUE;
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    *reinterpret_cast<std::string*>(Names) += NameOf(accessible, self) + "\n";
    accessible->Release();
    return TRUE;
}

HWND gAlerting = nullptr;
std::string gAlert;

void CALLBACK AlertHeard(HWINEVENTHOOK, DWORD, HWND Window, LONG Object, LONG Child, DWORD, DWORD) {
    if (!gAlert.empty() || GetAncestor(Window, GA_ROOT) != gAlerting) return;
    IAccessible* accessible = nullptr;
    VARIANT child;
    VariantInit(&child);
    if (FAILED(AccessibleObjectFromEvent(Window, DWORD(Object), DWORD(Child), &accessible, &child))) return;
    gAlert = NameOf(accessible, child);
    accessible->Release();
}

HWND FindButton(HWND Parent, const char* Caption) {
    for (HWND child = FindWindowExA(Parent, nullptr, nullptr, nullptr); child;
         child = FindWindowExA(Parent, child, nullptr, nullptr)) {
        char text[256] = {};
        GetWindowTextA(child, text, sizeof text);
        if (std::string(text) == Caption) return child;
        if (HWND inside = FindButton(child, Caption)) return inside;
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    const char* out = argv[1];
    const std::string command = argv[2];
    if (command == "acp") return Write(out, std::to_string(GetACP())) ? 0 : 2;
    if (argc < 4) return 2;
    if (command == "read-request" && argc == 5) {
        std::string text;
        for (const std::string& line : DecryptRequestText(ReadAll(argv[3]), ReadAll(argv[4])))
            text += line + "\n";
        return Write(out, text) ? 0 : 2;
    }
    if (command == "box") {
        // A message box is a dialog whose text is the static control 0xFFFF.
        HWND box = FindWindowA("#32770", argv[3]);
        wchar_t text[4096] = {};
        if (!box || !IsWindowVisible(box) || !GetDlgItemTextW(box, 0xFFFF, text, 4096)) return 1;
        const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
        std::string utf8(std::size_t(size > 0 ? size - 1 : 0), '\0');
        WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
        return Write(out, utf8) ? 0 : 2;
    }
    HWND window = Find(argv[3]);
    if (!window) return 1;
    if (command == "front") {
        SetForegroundWindow(window);
        SetActiveWindow(window);
        return Write(out, "front") ? 0 : 2;
    }
    if (command == "origin") {
        POINT corner{0, 0};
        ClientToScreen(window, &corner);
        RECT client;
        GetClientRect(window, &client);
        char text[64];
        std::snprintf(text, sizeof text, "%ld %ld %ld %ld", corner.x, corner.y, client.right, client.bottom);
        return Write(out, text) ? 0 : 2;
    }
    if (command == "text" && argc == 6) {
        const POINT at{std::atol(argv[4]), std::atol(argv[5])};
        HWND child = ChildWindowFromPointEx(window, at, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
        if (!child) return 1;
        char text[512] = {};
        SendMessageA(child, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
        return Write(out, text) ? 0 : 2;
    }
    if (command == "shot" && argc == 5) return Shot(window, argv[4]) ? 0 : 2;
    if (command == "names" || command == "alert") CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (command == "names") {
        std::string names;
        EnumChildWindows(window, AddName, reinterpret_cast<LPARAM>(&names));
        return Write(out, names) ? 0 : 2;
    }
    if (command == "alert" && argc == 5) {
        HWND button = FindButton(window, argv[4]);
        if (!button) return 1;
        gAlerting = window;
        SetWinEventHook(EVENT_SYSTEM_ALERT, EVENT_SYSTEM_ALERT, nullptr, AlertHeard, 0, 0,
                        WINEVENT_OUTOFCONTEXT);
        PostMessageA(button, BM_CLICK, 0, 0);
        for (const ULONGLONG end = GetTickCount64() + 20000; gAlert.empty() && GetTickCount64() < end;) {
            MSG message;
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
            Sleep(20);
        }
        return !gAlert.empty() && Write(out, gAlert) ? 0 : 1;
    }
    return 2;
}
