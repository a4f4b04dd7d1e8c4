#include "ui/win32/win32_internal.h"

#include <commctrl.h>
#include <commdlg.h>

#include <cstdio>
#include <cwchar>
#include <iterator>
#include <vector>

#include "base/cp1252.h"
#include "base/utf16.h"
#include "ui/form.h"
#include "ui/win32/win32_backend.h"

namespace ui::win32 {

namespace {

// The owner of a box: the form given, else the program's active window.
HWND Owner(TForm* Parent) {
    if (Parent && Parent->Native() && IsWindowVisible(static_cast<HWND>(Parent->Native())))
        return static_cast<HWND>(Parent->Native());
    return GetActiveWindow();
}

int Box(TForm* Parent, const std::wstring& Text, const std::string& Caption, UINT Style) {
    return MessageBoxW(Owner(Parent), Text.c_str(), WideFromAnsi(Caption).c_str(), Style | MB_SETFOREGROUND);
}

int Box(TForm* Parent, const std::string& Text, const std::string& Caption, UINT Style) {
    return Box(Parent, WideFromAnsi(Text), Caption, Style);
}

// ---- the Yes/No question

// Windows gives a Yes/No box no Cancel: Escape and the close button do nothing. Not every implementation
// of the platform keeps to that (Wine ends the box with IDCANCEL), so the box is guarded: a hook on this
// thread finds it as it is activated and swallows every way of cancelling.
LRESULT CALLBACK YesNoGuard(HWND Box, UINT Message, WPARAM WParam, LPARAM LParam, UINT_PTR, DWORD_PTR) {
    if (Message == WM_CLOSE) return 0;
    if (Message == WM_COMMAND && LOWORD(WParam) == IDCANCEL) return 0;
    if (Message == WM_SYSCOMMAND && (WParam & 0xFFF0) == SC_CLOSE) return 0;
    if (Message == WM_NCDESTROY) RemoveWindowSubclass(Box, YesNoGuard, 1);
    return DefSubclassProc(Box, Message, WParam, LParam);
}

LRESULT CALLBACK FindYesNoBox(int Code, WPARAM WParam, LPARAM LParam) {
    if (Code == HCBT_ACTIVATE) {
        const auto box = reinterpret_cast<HWND>(WParam);
        char name[16] = {};
        GetClassNameA(box, name, sizeof name);
        if (lstrcmpA(name, "#32770") == 0) {
            // Marked before it is active: the form it leaves learns it was left for a system box.
            MarkSystemBox(box);
            SetWindowSubclass(box, YesNoGuard, 1, 0);
            if (HMENU menu = GetSystemMenu(box, FALSE))
                EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
        }
    }
    return CallNextHookEx(nullptr, Code, WParam, LParam);
}

// ---- the input box: a dialog template built in memory, in dialog units of the 8-point dialog font.

class TTemplate {
public:
    void Word(WORD Value) { fWords.push_back(Value); }
    void Dword(DWORD Value) {
        Word(LOWORD(Value));
        Word(HIWORD(Value));
    }
    void Text(const std::string& Ansi) {
        for (wchar_t c : WideFromAnsi(Ansi)) Word(WORD(c));
        Word(0);
    }
    void Align() {
        if (fWords.size() % 2) Word(0);
    }
    // One control: a system class by its atom (0x80 button, 0x81 edit, 0x82 static).
    void Item(DWORD Style, short X, short Y, short Cx, short Cy, WORD Id, WORD Class,
              const std::string& Caption) {
        Align();
        Dword(Style | WS_CHILD | WS_VISIBLE);
        Dword(0);
        for (short v : {X, Y, Cx, Cy}) Word(WORD(v));
        Word(Id);
        Word(0xFFFF);
        Word(Class);
        Text(Caption);
        Word(0);
    }
    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(fWords.data()); }

private:
    std::vector<WORD> fWords;
};

constexpr WORD PromptId = 100, EditId = 101;

struct TInput {
    std::string Prompt, Text;
};

INT_PTR CALLBACK InputProc(HWND Dialog, UINT Message, WPARAM WParam, LPARAM LParam) {
    auto* input = reinterpret_cast<TInput*>(GetWindowLongPtrA(Dialog, DWLP_USER));
    switch (Message) {
        case WM_INITDIALOG:
            SetWindowLongPtrA(Dialog, DWLP_USER, LParam);
            input = reinterpret_cast<TInput*>(LParam);
            SetDlgItemTextW(Dialog, PromptId, WideFromAnsi(input->Prompt).c_str());
            SetDlgItemTextW(Dialog, EditId, WideFromAnsi(input->Text).c_str());
            SendDlgItemMessageW(Dialog, EditId, EM_SETSEL, 0, -1);
            SetFocus(GetDlgItem(Dialog, EditId));
            return FALSE;
        case WM_COMMAND:
            if (LOWORD(WParam) == IDOK) {
                input->Text = qmx::Cp1252FromUtf8(WindowTextUtf8(GetDlgItem(Dialog, EditId)));
                EndDialog(Dialog, IDOK);
                return TRUE;
            }
            if (LOWORD(WParam) == IDCANCEL) {
                EndDialog(Dialog, IDCANCEL);
                return TRUE;
            }
            return FALSE;
        default:
            return FALSE;
    }
}

// ---- file dialogs

// The dialogs speak UTF-16, whatever the ANSI code page; the forms' texts are Windows-1252, so a picked
// name with a character outside it comes back with "?" there, which names no file, rather than as
// another file's name.
std::optional<std::string> FileName(TForm* Parent, const std::string& Filter, bool Save) {
    // "Description|Pattern|..." with every bar a NUL, ended by two.
    std::wstring filter = qmx::WideName(qmx::Utf8FromCp1252(Filter));
    for (wchar_t& c : filter)
        if (c == L'|') c = L'\0';
    filter.append(2, L'\0');
    std::vector<wchar_t> name(32768, L'\0');
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = Owner(Parent);
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = DWORD(name.size());
    // The working folder stays where it is: the request files are written there.
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | OFN_ENABLESIZING;
    if (!Save) dialog.Flags |= OFN_FILEMUSTEXIST;
    const BOOL picked = Save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
    if (!picked) return std::nullopt;
    return qmx::Cp1252FromUtf8(qmx::NameFromWide(name.data()));
}

// ---- clock

// A format of the user's locale with every field at a fixed width ("d"/"M"/"h"/"H"/"m"/"s" doubled, years
// in four digits); empty when it holds a field that has no fixed width (day or month names, quoted text).
std::string FixedWidthFormat(const std::string& Format) {
    std::string out;
    for (std::size_t i = 0; i < Format.size();) {
        const char c = Format[i];
        std::size_t j = i;
        while (j < Format.size() && Format[j] == c) ++j;
        const std::size_t run = j - i;
        if (std::string("dMhHms").find(c) != std::string::npos) {
            if (run > 2) return {};
            out.append(2, c);
        } else if (c == 'y') {
            out += "yyyy";
        } else if (c == 't') {
            out += "tt";
        } else if (c == '\'' || c == 'g' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
            return {};
        } else {
            out.append(run, c);
        }
        i = j;
    }
    return out;
}

std::string LocaleFormat(LCTYPE Item) {
    wchar_t format[128] = {};
    if (!GetLocaleInfoW(LOCALE_USER_DEFAULT, Item, format, int(std::size(format)))) return {};
    return FixedWidthFormat(Utf8Of(format, int(wcslen(format))));
}

// A text of the regional settings in the request's code page; empty when it holds a character that the
// code page cannot hold (the Greek "π.μ.").
std::string InCodePage(const wchar_t* Text) {
    std::string out;
    return qmx::Cp1252FromUtf8Checked(Utf8Of(Text, int(wcslen(Text))), out) ? std::string() : out;
}

bool AsciiDigitsAt(const std::string& Text, std::size_t At) {
    return At < Text.size() && Text[At] >= '0' && Text[At] <= '9';
}

std::string TimeText(const SYSTEMTIME& Now) {
    wchar_t wide[64] = {};
    char text[64] = {};
    const std::string format = LocaleFormat(LOCALE_STIMEFORMAT);
    std::string out;
    if (!format.empty() &&
        GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &Now, Wide(format).c_str(), wide, int(std::size(wide))))
        out = InCodePage(wide);
    if (out.size() < 8 || !AsciiDigitsAt(out, 6)) {
        std::snprintf(text, sizeof text, "%02u:%02u:%02u", Now.wHour, Now.wMinute, Now.wSecond);
        out = text;
    }
    return out;
}

std::string DateText(const SYSTEMTIME& Now) {
    wchar_t wide[64] = {};
    char text[64] = {};
    const std::string format = LocaleFormat(LOCALE_SSHORTDATE);
    std::string out;
    if (!format.empty() &&
        GetDateFormatW(LOCALE_USER_DEFAULT, 0, &Now, Wide(format).c_str(), wide, int(std::size(wide))))
        out = InCodePage(wide);
    bool digits = out.size() == 10;
    for (char c : out) digits = digits && static_cast<unsigned char>(c) < 0x80;
    if (!digits) {
        std::snprintf(text, sizeof text, "%02u/%02u/%04u", Now.wDay, Now.wMonth, Now.wYear);
        out = text;
    }
    return out;
}

}  // namespace

bool TWin32Dialogs::AskYesNo(TForm* Parent, const std::string& Text, const std::string& Caption) {
    // Yes and No only: Windows gives such a box no Cancel, so Escape and the close button do nothing.
    HHOOK hook = SetWindowsHookExA(WH_CBT, FindYesNoBox, nullptr, GetCurrentThreadId());
    const int answer = Box(Parent, Text, Caption, MB_YESNO | MB_ICONQUESTION);
    if (hook) UnhookWindowsHookEx(hook);
    return answer == IDYES;
}

void TWin32Dialogs::ShowMessage(TForm* Parent, const std::string& Text) { Box(Parent, Text, fTitle, MB_OK); }

void TWin32Dialogs::ShowMessageUtf8(TForm* Parent, const std::string& Utf8) {
    Box(Parent, Wide(Utf8), fTitle, MB_OK);
}

void TWin32Dialogs::ShowInformation(TForm* Parent, const std::string& Text) {
    Box(Parent, Text, fTitle, MB_OK | MB_ICONINFORMATION);
}

void TWin32Dialogs::ShowError(TForm* Parent, const std::string& Text) {
    Box(Parent, Text, fTitle, MB_OK | MB_ICONERROR);
}

std::optional<std::string> TWin32Dialogs::InputQuery(TForm* Parent, const std::string& Caption,
                                                     const std::string& Prompt, const std::string& Default) {
    TTemplate dialog;
    dialog.Dword(DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU);
    dialog.Dword(0);
    dialog.Word(4);  // controls
    for (short v : {0, 0, 220, 62}) dialog.Word(WORD(v));
    dialog.Word(0);  // no menu
    dialog.Word(0);  // the dialog class
    dialog.Text(Caption);
    dialog.Word(8);
    dialog.Text("MS Shell Dlg");
    dialog.Item(SS_LEFT | SS_NOPREFIX, 7, 7, 206, 10, PromptId, 0x82, "");
    dialog.Item(WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 7, 20, 206, 13, EditId, 0x81, "");
    dialog.Item(WS_TABSTOP | BS_DEFPUSHBUTTON, 109, 41, 50, 14, IDOK, 0x80, "OK");
    dialog.Item(WS_TABSTOP | BS_PUSHBUTTON, 163, 41, 50, 14, IDCANCEL, 0x80, "Cancel");
    TInput input{Prompt, Default};
    const INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialog.Get(), Owner(Parent),
                                                   InputProc, reinterpret_cast<LPARAM>(&input));
    if (result != IDOK) return std::nullopt;
    return input.Text;
}

std::optional<std::string> TWin32Dialogs::OpenFileName(TForm* Parent, const std::string& Filter) {
    return FileName(Parent, Filter, false);
}

std::optional<std::string> TWin32Dialogs::SaveFileName(TForm* Parent, const std::string& Filter) {
    return FileName(Parent, Filter, true);
}

std::string TWin32Clock::LongTimeText() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return TimeText(now);
}

std::string TWin32Clock::DateTimeText() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    const bool midnight = now.wHour == 0 && now.wMinute == 0 && now.wSecond == 0;
    std::string text = DateText(now);
    if (!midnight) text += ' ' + TimeText(now);
    return text;
}

void TWin32Clock::Sleep(int Milliseconds) { ::Sleep(DWORD(Milliseconds)); }

void TWin32ProgramEnd::Halt(int ExitCode) { PostQuitMessage(ExitCode); }

}  // namespace ui::win32
