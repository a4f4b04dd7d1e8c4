// The request form's boxes as Windows' own accessibility layer names them where a program gives no name
// (the standard object of the window, as CreateStdAccessibleObject makes it): its search for an edit's
// label in the z-order must find the box's own, whatever the program answers itself.
#include <windows.h>

#include <ole2.h>
#include <oleacc.h>

#include <initializer_list>
#include <string>

#include "base/cp1252.h"
#include "fixture.h"
#include "ui/win32/win32_backend.h"

namespace {

std::string StandardName(const ui::TControl& Control) {
    static const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    (void)com;
    IAccessible* accessible = nullptr;
    // __uuidof: mingw's IID_IAccessible symbol does not hold the GUID.
    if (FAILED(CreateStdAccessibleObject(static_cast<HWND>(ui::win32::WindowOf(Control)), OBJID_CLIENT,
                                         __uuidof(IAccessible), reinterpret_cast<void**>(&accessible))))
        return "(no standard object)";
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    std::string text;
    if (accessible->get_accName(self, &name) == S_OK && name) {
        for (const wchar_t* c = name; *c; ++c)
            text += qmx::Cp1252FromUnicode(std::u32string(1, char32_t(*c)));
        SysFreeString(name);
    }
    accessible->Release();
    return text;
}

std::string Trimmed(const std::string& Text) {
    const std::size_t first = Text.find_first_not_of(' ');
    return first == std::string::npos ? std::string()
                                      : Text.substr(first, Text.find_last_not_of(' ') - first + 1);
}

class AccessibilityWin32 : public FormsTest {};

TEST_F(AccessibilityWin32, TheLabelSearchOfEveryBoxFindsItsOwnName) {
    ASSERT_TRUE(qmxtest::Activate(*f));
    for (ui::TControl* box : std::initializer_list<ui::TControl*>{
             f->EdN1, f->EdCgn1, f->EdN2, f->EdAdr, f->EdCity, f->EdCountry, f->EdMail, f->EdMail2, f->EdOp,
             f->EdRis, f->MemoLic, f->MemoPriv}) {
        const std::string name = Trimmed(StandardName(*box));
        const std::string label = box->LabelledBy() ? Trimmed(box->LabelledBy()->Text()) : std::string();
        // Its own label where the box stands right under it, else its own name: never a neighbour's.
        EXPECT_TRUE(!name.empty() && (name == label || name == box->AccessibleName()))
            << box->Name() << ": " << name;
    }
}

}  // namespace
