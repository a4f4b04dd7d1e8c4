/*
 * Answers WM_GETOBJECT for a window through a subclass procedure that wraps the system's standard
 * accessible object in TAccessible, which puts in the control's own name and description and
 * passes other calls on. The control is looked up through the window's link at the time of a call,
 * so the wrapper keeps no pointer to it. Two kinds of empty static help where the wrapper is not
 * enough: a name tag above an edit, for the platform's own label search, and one announcer per
 * form, whose text is spoken through an alert event. Window properties tie these statics to their
 * edit or mark them, so no table has to be kept in step with the windows.
 */
#include "ui/win32/win32_accessible.h"

#include <commctrl.h>
#include <ole2.h>
#include <oleacc.h>

#include "ui/controls.h"
#include "ui/win32/win32_internal.h"

namespace ui::win32 {

namespace {

// The procedure and this number together identify the subclass, so removal must pass the same
// pair. Setting the pair again on a window replaces its entry instead of stacking a second one.
constexpr UINT_PTR AccessibleSubclass = 2;
// Set on the announcer itself, as a mark: Announce finds the window by it and get_accRole reports
// an alert for it.
constexpr const char* AnnouncerProp = "QmxAnnouncer";
// Set on the edit, not on the tag: its value is the tag's window handle.
constexpr const char* NameTagProp = "QmxNameTag";

// oleacc, loaded on first use: the program starts without it, and a screen reader's request loads it.
struct TOleacc {
    // Both pointers stay null when the library or the function cannot be found; AccessibleProc
    // tests them before use.
    decltype(&CreateStdAccessibleObject) CreateStd = nullptr;
    decltype(&LresultFromObject) Lresult = nullptr;
};

template <class TFunction>
TFunction Function(HMODULE Dll, const char* Name) {
    // Through the generic function type, which any function pointer converts to and from.
    return reinterpret_cast<TFunction>(reinterpret_cast<void (*)()>(GetProcAddress(Dll, Name)));
}

// The initializer of the local static runs once, so a failed load is not tried again and later
// requests get the same null pointers.
const TOleacc& Oleacc() {
    static const TOleacc oleacc = [] {
        TOleacc o;
        if (HMODULE dll = LoadLibraryA("oleacc.dll")) {
            o.CreateStd = Function<decltype(o.CreateStd)>(dll, "CreateStdAccessibleObject");
            o.Lresult = Function<decltype(o.Lresult)>(dll, "LresultFromObject");
        }
        // The object is handed over by COM; this thread is the program's user-interface thread.
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        return o;
    }();
    return oleacc;
}

// A VARIANT child stands for the window itself only as the integer CHILDID_SELF; another number
// means a part inside it, such as a list item, whose name must not be replaced by the control's.
bool IsSelf(const VARIANT& Child) { return Child.vt == VT_I4 && Child.lVal == CHILDID_SELF; }

// Turns Windows-1252 text into a new BSTR, which the caller of the accessible method owns and
// frees. The length is passed explicitly, so a null result means lack of memory and not empty
// text.
HRESULT Answer(const std::string& Text, BSTR* Out) {
    if (!Out) return E_INVALIDARG;
    const std::wstring text = WideFromAnsi(Text);
    *Out = SysAllocStringLen(text.data(), UINT(text.size()));
    return *Out ? S_OK : E_OUTOFMEMORY;
}

// The standard object of a window, with the name and description the layer gives its control.
class TAccessible final : public IAccessible {
public:
    // Takes over the caller's reference to Standard without adding one; the destructor gives it
    // back.
    TAccessible(HWND Window, IAccessible* Standard) : fWindow(Window), fStandard(Standard) {}
    ~TAccessible() { fStandard->Release(); }

    // IUnknown: the standard object's other interfaces (IEnumVARIANT, IOleWindow) are its own.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID Id, void** Out) override {
        if (!Out) return E_POINTER;
        // These three interfaces have to lead to this object. If IDispatch or IAccessible went to
        // the standard object, the screen reader would talk to that one and miss the control's own
        // name.
        if (IsEqualIID(Id, IID_IUnknown) || IsEqualIID(Id, IID_IDispatch) ||
            IsEqualIID(Id, __uuidof(IAccessible))) {
            *Out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        return fStandard->QueryInterface(Id, Out);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(InterlockedIncrement(&fCount)); }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local because fCount may no longer be read once the object has
        // deleted itself.
        const LONG count = InterlockedDecrement(&fCount);
        if (count == 0) delete this;
        return ULONG(count);
    }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* Count) override {
        return fStandard->GetTypeInfoCount(Count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT Index, LCID Locale, ITypeInfo** Info) override {
        return fStandard->GetTypeInfo(Index, Locale, Info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID Id, LPOLESTR* Names, UINT Count, LCID Locale,
                                            DISPID* Ids) override {
        return fStandard->GetIDsOfNames(Id, Names, Count, Locale, Ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID Member, REFIID Id, LCID Locale, WORD Flags, DISPPARAMS* Params,
                                     VARIANT* Result, EXCEPINFO* Exception, UINT* ArgError) override {
        return fStandard->Invoke(Member, Id, Locale, Flags, Params, Result, Exception, ArgError);
    }

    // IAccessible: the name, description and role of the window itself are ours, the rest the standard's.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT Child, BSTR* Name) override {
        // An empty accessible name means the layer has none to give, so the standard object's
        // answer stands, for instance the caption of a button or the label found for an edit.
        if (const TControl* control = Own(Child); control && !control->AccessibleName().empty())
            return Answer(control->AccessibleName(), Name);
        return fStandard->get_accName(Child, Name);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT Child, BSTR* Description) override {
        if (const TControl* control = Own(Child); control && !control->AccessibleDescription().empty())
            return Answer(control->AccessibleDescription(), Description);
        return fStandard->get_accDescription(Child, Description);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT Child, VARIANT* Role) override {
        // The announcer is linked to no control, so its name comes from the standard object, which
        // reads the window text; the role is what has to be changed here.
        if (IsSelf(Child) && Role && GetPropA(fWindow, AnnouncerProp)) {
            Role->vt = VT_I4;
            Role->lVal = ROLE_SYSTEM_ALERT;
            return S_OK;
        }
        return fStandard->get_accRole(Child, Role);
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** Parent) override {
        return fStandard->get_accParent(Parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* Count) override {
        return fStandard->get_accChildCount(Count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT Child, IDispatch** Out) override {
        return fStandard->get_accChild(Child, Out);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT Child, BSTR* Value) override {
        return fStandard->get_accValue(Child, Value);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT Child, VARIANT* State) override {
        return fStandard->get_accState(Child, State);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT Child, BSTR* Help) override {
        return fStandard->get_accHelp(Child, Help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* File, VARIANT Child, LONG* Topic) override {
        return fStandard->get_accHelpTopic(File, Child, Topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT Child, BSTR* Shortcut) override {
        return fStandard->get_accKeyboardShortcut(Child, Shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* Child) override { return fStandard->get_accFocus(Child); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* Children) override {
        return fStandard->get_accSelection(Children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT Child, BSTR* Action) override {
        return fStandard->get_accDefaultAction(Child, Action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(LONG Flags, VARIANT Child) override {
        return fStandard->accSelect(Flags, Child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* Left, LONG* Top, LONG* Width, LONG* Height,
                                          VARIANT Child) override {
        return fStandard->accLocation(Left, Top, Width, Height, Child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG Direction, VARIANT Start, VARIANT* End) override {
        return fStandard->accNavigate(Direction, Start, End);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG Left, LONG Top, VARIANT* Child) override {
        return fStandard->accHitTest(Left, Top, Child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT Child) override {
        return fStandard->accDoDefaultAction(Child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT Child, BSTR Name) override {
        return fStandard->put_accName(Child, Name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT Child, BSTR Value) override {
        return fStandard->put_accValue(Child, Value);
    }

private:
    // Null for a part inside the window and for a window without a linked control. As Unlink
    // removes the link, an object a screen reader still holds afterwards falls back to the
    // standard answers instead of reaching a removed control.
    const TControl* Own(const VARIANT& Child) const { return IsSelf(Child) ? ControlOf(fWindow) : nullptr; }

    HWND fWindow;
    IAccessible* fStandard;
    // Starts at 1 for the creator's own reference, which AccessibleProc releases.
    LONG fCount = 1;
};

LRESULT CALLBACK AccessibleProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam, UINT_PTR,
                                DWORD_PTR) {
    // Object ids are 32-bit values, and OBJID_CLIENT is negative as a LONG (-4). On 64-bit Windows
    // the upper half of LParam may or may not carry the sign, so the low 32 bits are compared.
    if (Message == WM_GETOBJECT && LONG(LParam) == LONG(OBJID_CLIENT)) {
        const TOleacc& oleacc = Oleacc();
        IAccessible* standard = nullptr;
        if (oleacc.CreateStd && oleacc.Lresult &&
            SUCCEEDED(oleacc.CreateStd(Window, OBJID_CLIENT, __uuidof(IAccessible),
                                       reinterpret_cast<void**>(&standard)))) {
            auto* accessible = new TAccessible(Window, standard);
            // LresultFromObject takes the references it needs for the screen reader, so the
            // creator's reference is released right after. If it fails, that release deletes the
            // object and with it frees the standard one.
            const LRESULT result = oleacc.Lresult(__uuidof(IAccessible), WParam, accessible);
            accessible->Release();
            return result;
        }
    }
    // Also reached when oleacc or the standard object is not to be had: the request then gets the
    // window's default answer.
    return DefSubclassProc(Window, Message, WParam, LParam);
}

}  // namespace

void ServeAccessible(HWND Window) { SetWindowSubclass(Window, AccessibleProc, AccessibleSubclass, 0); }

void StopServingAccessible(HWND Window) { RemoveWindowSubclass(Window, AccessibleProc, AccessibleSubclass); }

// Raises both events, as the caller does not say which of the two texts changed. Screen readers
// ask again on the event, so the control must already hold the new text.
void AccessibleChanged(const TControl& Control) {
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, Hwnd(Control), OBJID_CLIENT, CHILDID_SELF);
    NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, Hwnd(Control), OBJID_CLIENT, CHILDID_SELF);
}

// Windows' standard object names an edit by the nearest static control above it in the z-order (Wine's
// takes it whatever lies between). An edit whose label stands right above it keeps that; any other
// gets a static of no size right above it that holds its name, so no other row's label is taken.
void PlaceNameTag(const TControl& Control) {
    HWND box = Hwnd(Control);
    char kind[16] = {};
    // Other kinds of window are left alone. A class name too long for the buffer is cut to 15
    // characters and so cannot be mistaken for "Edit".
    if (!box || !GetClassNameA(box, kind, sizeof kind) || lstrcmpiA(kind, "Edit") != 0) return;
    const TLabel* label = Control.LabelledBy();
    auto tag = static_cast<HWND>(GetPropA(box, NameTagProp));
    // A label may name several controls but can stand right above just one, taken to be the first.
    // With one label for two edits, the first relies on the label and the second gets a tag.
    const bool labelAbove = label && label->Labelled().front() == &Control;
    // A tag from an earlier call goes once the label serves the edit or there is no name left to
    // hold.
    if (labelAbove || Control.AccessibleName().empty()) {
        if (tag) DestroyWindow(tag);
        RemovePropA(box, NameTagProp);
        return;
    }
    if (!tag) {
        tag = CreateWindowExW(0, WC_STATICW, L"", WS_CHILD | WS_VISIBLE | SS_NOPREFIX, 0, 0, 0, 0,
                              GetParent(box), nullptr, GetModuleHandleW(nullptr), nullptr);
        if (!tag) return;
        SetPropA(box, NameTagProp, tag);
    }
    SetWindowTextW(tag, WideFromAnsi(Control.AccessibleName()).c_str());
    // Moves the tag only if something else stands above the edit. SetWindowPos puts a window below
    // the one it is given: from tag, X, edit the tag goes below X, which gives X, tag, edit. With
    // nothing above the edit, HWND_TOP puts the tag there.
    if (GetWindow(box, GW_HWNDPREV) != tag) {
        HWND above = GetWindow(box, GW_HWNDPREV);
        SetWindowPos(tag, above ? above : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

// The tag is a sibling of the edit, not its child, so it would outlive the edit if it were not
// destroyed here. Without a tag nothing happens.
void ForgetNameTag(HWND Box) {
    if (auto tag = static_cast<HWND>(RemovePropA(Box, NameTagProp))) DestroyWindow(tag);
}

// The first announcement on a form makes its announcer and later ones reuse it. Being a child of
// the form, it is destroyed with the form's window.
void Announce(HWND Form, const std::string& Text) {
    HWND announcer = nullptr;
    for (HWND child = GetWindow(Form, GW_CHILD); child && !announcer; child = GetWindow(child, GW_HWNDNEXT))
        if (GetPropA(child, AnnouncerProp)) announcer = child;
    if (!announcer) {
        // Shown but of no size, at the bottom of the z-order: no edit's label walk reaches it.
        announcer = CreateWindowExW(0, WC_STATICW, L"", WS_CHILD | WS_VISIBLE | SS_NOPREFIX, 0, 0, 0, 0, Form,
                                    nullptr, GetModuleHandleW(nullptr), nullptr);
        if (!announcer) return;
        // The value only has to differ from null, which GetPropA returns for a missing property.
        SetPropA(announcer, AnnouncerProp, reinterpret_cast<HANDLE>(1));
        SetWindowPos(announcer, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        ServeAccessible(announcer);
    }
    // The text is set before the event, because a screen reader fetches the name in answer to it.
    // The event is raised even if the text is the same as last time, so a repeated message is
    // announced again.
    SetWindowTextW(announcer, WideFromAnsi(Text).c_str());
    NotifyWinEvent(EVENT_SYSTEM_ALERT, announcer, OBJID_CLIENT, CHILDID_SELF);
}

}  // namespace ui::win32
