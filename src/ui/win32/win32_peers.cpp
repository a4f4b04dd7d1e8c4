#include "ui/win32/win32_peers.h"

#include <commctrl.h>

#include <algorithm>
#include <type_traits>

#include "base/wipe.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/peer_table.h"
#include "ui/win32/win32_containers.h"

namespace ui::win32 {

HWND TPeer::Child(HWND Parent, const wchar_t* Class, DWORD Style, DWORD ExStyle, bool Own) const {
    // A control made later lies over the ones made before it (Windows would put it under them), and
    // siblings do not paint over each other. Unicode windows, as the forms are.
    HWND window = CreateWindowExW(ExStyle, Class, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | Style, 0, 0,
                                  0, 0, Parent, nullptr, GetModuleHandleW(nullptr), Own ? &fCore : nullptr);
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return window;
}

void TPeer::ShowBounds() { fCore.Placement.PlaceControl(fControl); }

// SW_SHOWNA shows the window without activating it, so a control that appears does not take the
// activation.
void TPeer::ShowVisible() { ShowWindow(Window(), fControl.Visible() ? SW_SHOWNA : SW_HIDE); }

void TPeer::Restyle() { InvalidateRect(Window(), nullptr, TRUE); }

namespace {

// The kinds whose text is their window's text. Drawn: the back end paints it, so a new one is painted.
class TCaptionPeer : public TPeer {
public:
    TCaptionPeer(TWin32Core& Core, TControl& Control, bool Drawn) : TPeer(Core, Control), fDrawn(Drawn) {}
    void ShowText() override {
        SetWindowTextW(Window(), WideText(fControl).c_str());
        if (fDrawn) InvalidateRect(Window(), nullptr, TRUE);
    }

protected:
    // True only for a colour set explicitly; with a platform colour the native control goes on
    // drawing its text itself.
    bool OwnTextColour() const { return !IsPlatformColor(fControl.FontColor()); }
    // The edge of a panel or frame, or a picture's colour, with the text centred over it.
    void PaintWith(HDC Dc, UINT Edge) {
        RECT r;
        GetClientRect(Window(), &r);
        // With an edge only the border is drawn, and the inside keeps the background already
        // there. With Edge 0 the whole client area is filled first.
        if (Edge)
            DrawEdge(Dc, &r, Edge, BF_RECT);
        else
            FillBackground(fCore, Window(), Dc);
        if (!fControl.Text().empty()) DrawCentredText(fCore, Window(), Dc, r, fControl);
    }

private:
    bool fDrawn;
};

class TFormPeer final : public TCaptionPeer {
public:
    using For = TForm;
    TFormPeer(TWin32Core& Core, TForm& Form) : TCaptionPeer(Core, Form, false), fForm(Form) {}
    HWND Make(HWND) override {
        return CreateWindowExW(WS_EX_CONTROLPARENT, FormClass, L"", FormStyle(fForm) | WS_CLIPCHILDREN,
                               CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, nullptr, nullptr,
                               GetModuleHandleW(nullptr), &fCore);
    }
    void ShowBounds() override { fCore.Placement.PlaceForm(fForm); }
    void ShowVisible() override {
        HWND window = Window();
        if (!fForm.Visible()) {
            // The activation goes back to the form active before it.
            const bool wasActive = GetActiveWindow() == window;
            ShowWindow(window, SW_HIDE);
            if (wasActive) fCore.Focus.ActivateFormBefore(window);
            return;
        }
        fCore.Placement.FirstShown(fForm);
        ShowWindow(window, SW_SHOW);
        SetForegroundWindow(window);
    }
    TBackdrop Backdrop() const override { return TBackdrop::Face; }

private:
    TForm& fForm;
};

class TLabelPeer final : public TCaptionPeer {
public:
    using For = TLabel;
    TLabelPeer(TWin32Core& Core, TLabel& Label) : TCaptionPeer(Core, Label, true) {}
    HWND Make(HWND Parent) override { return Child(Parent, WC_STATICW, SS_LEFT | SS_NOPREFIX); }
    void FitText(SIZE Text, int& Width, int& Height) const override {
        Width = std::max(Width, int(Text.cx));
        Height = Text.cy;
    }
};

// Wipes a buffer that may have held a secret edit's text.
template <class Text>
void Wipe(Text& Buffer) {
    qmx::wipe(Buffer.data(), Buffer.size() * sizeof Buffer[0], 0);
}

// Edits and memos: their text is the window's, with no undo of a text set from code. The buffers the
// text passes through are wiped (a secret edit's text, maybe).
class TFieldPeer : public TPeer {
public:
    using TPeer::TPeer;
    void ShowText() override {
        HWND window = Window();
        std::string utf8 = fControl.TextUtf8();
        std::wstring wanted = Wide(utf8);
        std::wstring shown = Shown();
        if (shown != wanted) SetWindowTextW(window, wanted.c_str());
        for (std::wstring* buffer : {&wanted, &shown}) Wipe(*buffer);
        Wipe(utf8);
        // No undo of a text set from code (a secret's old text included).
        SendMessageW(window, EM_EMPTYUNDOBUFFER, 0, 0);
    }
    void Command(WORD Code) override {
        if (Code != EN_CHANGE) return;
        std::wstring shown = Shown();
        std::string utf8 = Utf8Of(shown.data(), int(shown.size()));
        Wipe(shown);
        fControl.UserChangedText(utf8);
        Wipe(utf8);
    }
    TBackdrop Backdrop() const override { return TBackdrop::Field; }

private:
    std::wstring Shown() const {
        HWND window = Window();
        std::wstring text(std::size_t(GetWindowTextLengthW(window)) + 1, L'\0');
        text.resize(std::size_t(GetWindowTextW(window, text.data(), int(text.size()))));
        return text;
    }
};

// A paste into a one-line edit: the platform would cut the text at its first line break. The text on
// the clipboard goes in whole, made one line by the layer's rule.
LRESULT CALLBACK PasteOneLine(HWND Edit, UINT Message, WPARAM WParam, LPARAM LParam, UINT_PTR, DWORD_PTR) {
    if (Message == WM_PASTE && !(GetWindowLongPtrW(Edit, GWL_STYLE) & ES_READONLY)) {
        std::wstring pasted;
        if (IsClipboardFormatAvailable(CF_UNICODETEXT) && OpenClipboard(Edit)) {
            if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
                if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
                    pasted = text;
                    GlobalUnlock(data);
                }
            }
            CloseClipboard();
        }
        const std::wstring line = Wide(SingleLine(Utf8Of(pasted.data(), int(pasted.size()))));
        SendMessageW(Edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(line.c_str()));
        return 0;
    }
    if (Message == WM_NCDESTROY) RemoveWindowSubclass(Edit, PasteOneLine, 1);
    return DefSubclassProc(Edit, Message, WParam, LParam);
}

class TEditPeer final : public TFieldPeer {
public:
    using For = TEdit;
    TEditPeer(TWin32Core& Core, TEdit& Edit) : TFieldPeer(Core, Edit), fEdit(Edit) {}
    HWND Make(HWND Parent) override {
        HWND edit = Child(Parent, WC_EDITW, WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT, WS_EX_CLIENTEDGE);
        SetWindowSubclass(edit, PasteOneLine, 1, 0);
        return edit;
    }
    void ShowText() override {
        SendMessageW(Window(), EM_SETPASSWORDCHAR, fEdit.Masked() ? WPARAM(0x2022) : 0, 0);  // a bullet
        InvalidateRect(Window(), nullptr, TRUE);
        TFieldPeer::ShowText();
    }
    void Show(TOwnProperty Property) override {
        if (Property == TOwnProperty::ReadOnly) SendMessageA(Window(), EM_SETREADONLY, fEdit.ReadOnly(), 0);
    }

private:
    TEdit& fEdit;
};

class TMemoPeer final : public TFieldPeer {
public:
    using For = TMemo;
    TMemoPeer(TWin32Core& Core, TMemo& Memo) : TFieldPeer(Core, Memo), fMemo(Memo) {}
    HWND Make(HWND Parent) override {
        return Child(Parent, WC_EDITW,
                     WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN,
                     WS_EX_CLIENTEDGE);
    }
    void Show(TOwnProperty Property) override {
        HWND window = Window();
        if (Property == TOwnProperty::WordWrap) {
            const bool wraps = !(GetWindowLongPtrA(window, GWL_STYLE) & ES_AUTOHSCROLL);
            if (wraps != fMemo.WordWrap()) Remake();
            return;
        }
        if (Property == TOwnProperty::ReadOnly) SendMessageA(window, EM_SETREADONLY, fMemo.ReadOnly(), 0);
        // The edit control may have hidden the bar meanwhile: it is shown again with the read-only state.
        if (Property == TOwnProperty::ReadOnly || Property == TOwnProperty::VerticalScrollBar)
            ShowScrollBar();
    }

private:
    // With the bar wanted always, it shows even while there is nothing to scroll.
    void ShowScrollBar() {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_DISABLENOSCROLL;
        if (fMemo.VerticalScrollBar()) SetScrollInfo(Window(), SB_VERT, &info, TRUE);
    }
    // Memos take their wrapping at creation: a change makes the window anew.
    void Remake() {
        HWND old = Window();
        HWND parent = GetParent(old);
        DWORD style = DWORD(GetWindowLongPtrA(old, GWL_STYLE));
        style = fMemo.WordWrap() ? style & ~DWORD(WS_HSCROLL | ES_AUTOHSCROLL)
                                 : style | WS_HSCROLL | ES_AUTOHSCROLL;
        HWND memo = CreateWindowExW(WS_EX_CLIENTEDGE, WC_EDITW, L"", style, 0, 0, 0, 0, parent, nullptr,
                                    GetModuleHandleW(nullptr), nullptr);
        SetWindowPos(memo, old, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        Unlink(old);
        DestroyWindow(old);
        Link(memo, fMemo);
        fMemo.SetNative(memo);
        fCore.ApplyAll(fMemo);
    }

    TMemo& fMemo;
};

// Push buttons and bitmap buttons (drawn by us with a text colour of their own), and speed buttons
// (flat, never focused).
template <class TButtonClass>
class TButtonPeer final : public TCaptionPeer {
public:
    using For = TButtonClass;
    TButtonPeer(TWin32Core& Core, TButtonClass& Button)
        : TCaptionPeer(Core, Button, false), fButton(Button) {}
    HWND Make(HWND Parent) override {
        return Flat ? Child(Parent, WC_BUTTONW, BS_PUSHBUTTON | BS_FLAT)
                    : Child(Parent, WC_BUTTONW, WS_TABSTOP | BS_PUSHBUTTON);
    }
    void Restyle() override {
        if (OwnTextColour() && !Flat) {
            const LONG_PTR style = GetWindowLongPtrA(Window(), GWL_STYLE);
            SetWindowLongPtrA(Window(), GWL_STYLE, (style & ~LONG_PTR(BS_TYPEMASK)) | BS_OWNERDRAW);
        }
        TCaptionPeer::Restyle();
    }
    void Command(WORD Code) override {
        if (Code == BN_CLICKED) fButton.UserClicked();
    }

private:
    // Held as the common base, so each class used with this template must derive from TButton.
    TButton& fButton;
    static constexpr bool Flat = std::is_same_v<TButtonClass, TSpeedButton>;
};

// Check boxes and radio buttons: the layer checks and unchecks, so the platform's own toggling stays off.
template <class TBoxClass>
class TCheckPeer final : public TCaptionPeer {
public:
    using For = TBoxClass;
    TCheckPeer(TWin32Core& Core, TBoxClass& Button) : TCaptionPeer(Core, Button, false), fButton(Button) {}
    HWND Make(HWND Parent) override { return Child(Parent, WC_BUTTONW, WS_TABSTOP | Style); }
    void Show(TOwnProperty Property) override {
        if (Property == TOwnProperty::Checked)
            SendMessageA(Window(), BM_SETCHECK, fButton.Checked() ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    void Restyle() override {
        if (OwnTextColour()) fCore.Painter.ClassicLook(Window());
        TCaptionPeer::Restyle();
    }
    // The box, a gap, the caption and room for the focus rectangle.
    void FitText(SIZE Text, int& Width, int& Height) const override {
        Width = std::max(Width, int(GetSystemMetrics(SM_CXMENUCHECK) + fCore.Placement.Scaled(6) + Text.cx));
        Height = std::max(int(Text.cy) + fCore.Placement.Scaled(2), int(GetSystemMetrics(SM_CYMENUCHECK)));
    }
    void Command(WORD Code) override {
        if (Code == BN_CLICKED) fButton.UserClicked();
    }

private:
    TButtonControl& fButton;
    static constexpr DWORD Style = std::is_same_v<TBoxClass, TCheckBox> ? BS_CHECKBOX : BS_RADIOBUTTON;
};

class TGroupBoxPeer final : public TCaptionPeer {
public:
    using For = TGroupBox;
    TGroupBoxPeer(TWin32Core& Core, TGroupBox& Box) : TCaptionPeer(Core, Box, false) {}
    HWND Make(HWND Parent) override {
        HWND box = Child(Parent, WC_BUTTONW, BS_GROUPBOX, WS_EX_CONTROLPARENT);
        ForwardChildren(fCore, box);
        return box;
    }
    void Unmake() override { StopForwarding(Window()); }
    void Restyle() override {
        if (OwnTextColour()) fCore.Painter.ClassicLook(Window());
        TCaptionPeer::Restyle();
    }
};

class TPanelPeer final : public TCaptionPeer {
public:
    using For = TPanel;
    TPanelPeer(TWin32Core& Core, TPanel& Panel) : TCaptionPeer(Core, Panel, true) {}
    // WS_EX_CONTROLPARENT lets the dialog keys step into the controls on the panel.
    HWND Make(HWND Parent) override { return Child(Parent, PanelClass, 0, WS_EX_CONTROLPARENT, true); }
    void Paint(HDC Dc) override { PaintWith(Dc, BDR_RAISEDINNER); }
    TBackdrop Backdrop() const override { return TBackdrop::Face; }
};

// Drawn by us: a frame over the parent's background, under the controls made after it.
class TBevelPeer final : public TCaptionPeer {
public:
    using For = TBevel;
    TBevelPeer(TWin32Core& Core, TBevel& Bevel) : TCaptionPeer(Core, Bevel, false) {}
    HWND Make(HWND Parent) override { return Child(Parent, BevelClass, 0, 0, true); }
    void Paint(HDC Dc) override { PaintWith(Dc, EDGE_ETCHED); }
    // A bevel is only a drawing, so it must not keep clicks from the controls it may cover.
    bool ClickThrough() const override { return true; }
};

class TImagePeer final : public TCaptionPeer {
public:
    using For = TImage;
    TImagePeer(TWin32Core& Core, TImage& Image) : TCaptionPeer(Core, Image, true) {}
    HWND Make(HWND Parent) override { return Child(Parent, ImageClass, 0, 0, true); }
    void Paint(HDC Dc) override { PaintWith(Dc, 0); }
    bool ClickThrough() const override { return true; }
};

class TComboBoxPeer final : public TPeer {
public:
    using For = TComboBox;
    TComboBoxPeer(TWin32Core& Core, TComboBox& Combo) : TPeer(Core, Combo), fCombo(Combo) {}
    HWND Make(HWND Parent) override {
        return Child(Parent, WC_COMBOBOXW, WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST);
    }
    void ShowText() override {}  // the selected item is its text
    // The height includes the dropped-down list.
    void ShowBounds() override { fCore.Placement.PlaceControl(fCombo, fCore.Placement.Scaled(160)); }
    void FontShown() override { ShowBounds(); }
    void Show(TOwnProperty Property) override {
        HWND window = Window();
        if (Property == TOwnProperty::Items) {
            SendMessageW(window, CB_RESETCONTENT, 0, 0);
            for (int i = 0; i < fCombo.Count(); ++i)
                SendMessageW(window, CB_ADDSTRING, 0,
                             reinterpret_cast<LPARAM>(WideFromAnsi(fCombo.Item(i)).c_str()));
        }
        if (Property == TOwnProperty::Items || Property == TOwnProperty::ItemIndex)
            SendMessageA(window, CB_SETCURSEL, WPARAM(fCombo.ItemIndex()), 0);
    }
    void Command(WORD Code) override {
        if (Code == CBN_SELCHANGE) fCombo.UserSelected(int(SendMessageA(Window(), CB_GETCURSEL, 0, 0)));
    }

private:
    TComboBox& fCombo;
};

class TStatusBarPeer final : public TPeer {
public:
    using For = TStatusBar;
    using TPeer::TPeer;
    HWND Make(HWND Parent) override {
        HWND bar = Child(Parent, STATUSCLASSNAMEW, CCS_BOTTOM);
        SendMessageA(bar, SB_SIMPLE, TRUE, 0);
        return bar;
    }
    void ShowText() override {
        SendMessageA(Window(), SB_SIMPLE, TRUE, 0);
        SendMessageW(Window(), SB_SETTEXTW, SB_SIMPLEID,
                     reinterpret_cast<LPARAM>(WideText(fControl).c_str()));
    }
    // A status bar places itself at its parent's foot.
    void ShowBounds() override { SendMessageA(Window(), WM_SIZE, 0, 0); }
    void ParentSized() override { ShowBounds(); }
};

}  // namespace

std::unique_ptr<TPeer> MakePeer(TWin32Core& Core, TControl& Control) {
    return ui::MakePeer<TPeer, TFormPeer, TLabelPeer, TEditPeer, TMemoPeer, TButtonPeer<TButton>,
                        TButtonPeer<TBitBtn>, TButtonPeer<TSpeedButton>, TCheckPeer<TCheckBox>,
                        TCheckPeer<TRadioButton>, TGroupBoxPeer, TPanelPeer, TBevelPeer, TComboBoxPeer,
                        TStatusBarPeer, TImagePeer>(Core, Control);
}

}  // namespace ui::win32
