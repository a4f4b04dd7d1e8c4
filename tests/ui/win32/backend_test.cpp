// The Win32 back end under the layer: places at 96 DPI, mark colours, the user's edits and clicks
// reported once, the closing question of the platform (Escape and the close button do nothing), the
// activation rule across boxes, the input box.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>

#include "support/error_dialogs.h"
#include "support/placed.h"
#include "ui/application.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/win32/win32_backend.h"

namespace {

using namespace ui;
using qmxtest::Placed;

HWND Hwnd(const TControl& Control) { return static_cast<HWND>(win32::WindowOf(Control)); }

// What a button sends its parent when the user clicks it.
void Click(const TControl& Button) {
    // The notice goes straight to the parent, without a mouse press, so the button does not change
    // its own check mark; whatever BM_GETCHECK shows afterwards was set by the back end.
    // SendMessage returns after the handlers have run, so a test can check at once.
    SendMessageA(GetParent(Hwnd(Button)), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED),
                 reinterpret_cast<LPARAM>(Hwnd(Button)));
}

// Place of a control in its parent's client area, in pixels.
RECT PlaceOf(const TControl& Control) {
    RECT r;
    GetWindowRect(Hwnd(Control), &r);
    // A RECT is passed as its two corner points, hence the count of 2.
    MapWindowPoints(HWND_DESKTOP, GetParent(Hwnd(Control)), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Works a modal box of this program from another thread: waits for the top-level dialog window with
// Caption, then runs Action on it.
class TBoxDriver {
public:
    // The thread starts here, so the driver has to be built before the call that opens the box and
    // blocks the test. Action runs on that thread while the test's own thread is inside the box's
    // message loop.
    TBoxDriver(std::string Caption, std::function<void(HWND)> Action)
        : fThread([this, Caption = std::move(Caption), Action = std::move(Action)] {
              // At most 3000 looks, 20 ms apart, about a minute. If no such box appears, the
              // thread ends with Found() false instead of running on and blocking the join.
              for (int i = 0; i < 3000 && !fFound; ++i) {
                  // #32770 is the window class of Windows dialogs, message boxes included. The
                  // whole caption has to match, leading spaces too.
                  if (HWND box = FindWindowA("#32770", Caption.c_str())) {
                      // Set before Action runs: Found() says that the box was seen, not that
                      // Action has finished.
                      fFound = true;
                      Action(box);
                      return;
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
              }
          }) {}
    // After the join Action has finished, so what it wrote can be read once the driver's block is
    // left.
    ~TBoxDriver() { fThread.join(); }
    bool Found() const { return fFound; }

private:
    // Declared before fThread, because members are built in this order and the thread reads the
    // flag as soon as it starts.
    std::atomic<bool> fFound{false};
    std::thread fThread;
};

// The members stand in order of dependence: app refers to backend and dialogs, form to app, and
// they are destroyed in reverse. SetUp attaches the back end before it sets anything on the form.
class Win32BackendTest : public testing::Test {
protected:
    win32::TWin32Backend backend;
    qmxtest::TErrorRecordingDialogs dialogs;
    TApplication app{backend, dialogs};
    TForm form{app, "Form1"};

    void SetUp() override {
        backend.Attach(app);
        form.SetText("Test form");
        form.SetBorderStyle(TBorderStyle::Single);
        form.SetClientSize(497, 300);
    }

    // Pumps messages ten times, 20 ms apart, so that activation and paint messages arriving a
    // little late are handled before the checks. Tests also call it on a form already visible,
    // just to let things settle.
    void ShowAndSettle() {
        form.Show();
        for (int i = 0; i < 10; ++i) {
            app.ProcessMessages();
            Sleep(20);
        }
    }
};

TEST_F(Win32BackendTest, ControlsStandAtTheirLayoutPlacesAt96Dpi) {
    ASSERT_EQ(backend.Scaled(100), 100) << "the tests run at 96 DPI";
    auto& edit = Placed<TEdit>(form, "EdN1", {152, 70, 161, 21});
    auto& label = form.Add<TLabel>("LabEdN1");
    label.SetText("Name Surname/Company:");
    // No width or height is given, since the label sizes itself. The result depends on the font,
    // so only a range is checked below.
    label.SetBounds(16, 76, 0, 0);
    auto& group = Placed<TGroupBox>(form, "RadioGroup1", {16, 232, 465, 60});
    // The group is the parent, so PlaceOf measures from the group's corner: 16, 20 here, although
    // the button lies at about 32, 252 in the form.
    auto& radio = Placed<TRadioButton>(group, "RadioB1", {16, 20, 200, 17});
    auto& button = Placed<TButton>(form, "Button1", {248, 254, 241, 25});
    ShowAndSettle();

    RECT client;
    GetClientRect(Hwnd(form), &client);
    EXPECT_EQ(client.right, 497);
    EXPECT_EQ(client.bottom, 300);
    for (const TControl* c : std::initializer_list<const TControl*>{&edit, &group, &radio, &button}) {
        const RECT r = PlaceOf(*c);
        EXPECT_EQ((std::vector<long>{r.left, r.top, r.right - r.left, r.bottom - r.top}),
                  (std::vector<long>{c->Left(), c->Top(), c->Width(), c->Height()}))
            << c->Name();
    }
    // An auto-sized label keeps its corner and fits its caption.
    const RECT l = PlaceOf(label);
    EXPECT_EQ(l.left, 16);
    EXPECT_EQ(l.top, 76);
    EXPECT_GT(l.right - l.left, 60);
    EXPECT_LT(l.right - l.left, 200);
    // The frame the layer counts with is the window's real one.
    RECT outer;
    GetWindowRect(Hwnd(form), &outer);
    EXPECT_EQ(form.Width(), outer.right - outer.left);
    EXPECT_EQ(form.Height(), outer.bottom - outer.top);
}

TEST_F(Win32BackendTest, LaterControlsLieOverEarlierOnesAndTabSkipsWhatTheyCover) {
    auto& first = Placed<TEdit>(form, "First", {10, 10, 100, 21});
    auto& button = Placed<TButton>(form, "Catalog", {200, 39, 153, 25});
    auto& panel = Placed<TPanel>(form, "Panel1", {64, 28, 417, 38});
    auto& second = Placed<TEdit>(form, "Second", {10, 80, 100, 21});
    auto& hidden = form.Add<TEdit>("Hidden");
    hidden.Hide();
    ShowAndSettle();

    // The point lies in both controls: the button covers x 200 to 353 and y 39 to 64, the panel x
    // 64 to 481 and y 28 to 66. The panel covers the button completely, which is why Tab has to
    // skip it.
    POINT inside{250, 50};
    EXPECT_EQ(ChildWindowFromPointEx(Hwnd(form), inside, CWP_SKIPINVISIBLE), Hwnd(panel));

    first.SetFocus();
    const auto tab = [&](bool Back) {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        // A posted key message does not alter the key state, so Shift is set by hand; 0x80 is the
        // bit for a key held down.
        keys[VK_SHIFT] = Back ? 0x80 : 0;
        SetKeyboardState(keys);
        // Posted, not sent: a sent message would go directly to the control and bypass the message
        // loop that ProcessMessages runs.
        PostMessageA(GetFocus(), WM_KEYDOWN, VK_TAB, 0);
        app.ProcessMessages();
        return app.FocusedControl();
    };
    EXPECT_EQ(tab(false), &second);  // the button under the panel cannot be used: no stop
    EXPECT_EQ(tab(false), &first);   // round again; the hidden edit is passed over
    EXPECT_EQ(tab(true), &second);
    EXPECT_EQ(&button, form.FindControl("Catalog"));
    // The backward Tab left Shift down in this thread's key state; a forward one releases it for
    // whatever runs next.
    tab(false);
}

// The background a parent paints behind a label or check box (WM_CTLCOLORSTATIC), as an RGB colour.
COLORREF MarkColour(const TControl& Control) {
    HDC dc = GetDC(Hwnd(Control));
    // Asks the parent the question a static control or check box asks before painting. The brush
    // in the reply belongs to the parent, so it is not deleted here.
    const auto brush = reinterpret_cast<HBRUSH>(SendMessageA(GetParent(Hwnd(Control)), WM_CTLCOLORSTATIC,
                                                             reinterpret_cast<WPARAM>(dc),
                                                             reinterpret_cast<LPARAM>(Hwnd(Control))));
    ReleaseDC(Hwnd(Control), dc);
    // Zeroed, so a reply without a brush reads as black and cannot pass for the red mark.
    LOGBRUSH log{};
    GetObjectA(brush, sizeof log, &log);
    return log.lbColor;
}

TEST_F(Win32BackendTest, MarksPaintTheLabelAndCheckBoxBackgroundRed) {
    auto& label = form.Add<TLabel>("LabMail2");
    label.SetText("E-Mail (certificata):");
    auto& check = form.Add<TCheckBox>("CheckBoxLic");
    check.SetText("accepted");
    ShowAndSettle();
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    for (TControl* c : {static_cast<TControl*>(&label), static_cast<TControl*>(&check)}) {
        EXPECT_EQ(MarkColour(*c), face) << c->Name();
        Mark(*c);
        EXPECT_EQ(MarkColour(*c), RGB(255, 0, 0)) << c->Name();
        Unmark(*c);
        EXPECT_EQ(MarkColour(*c), face) << c->Name();
    }
}

TEST_F(Win32BackendTest, UserEditsAndClicksAreReportedOnceAndCodeChangesNotAtAll) {
    auto& edit = form.Add<TEdit>("EdRis");
    auto& check = form.Add<TCheckBox>("CheckBoxPriv");
    auto& a = form.Add<TRadioButton>("RadioA");
    auto& b = form.Add<TRadioButton>("RadioB");
    auto& list = form.Add<TComboBox>("List");
    int changes = 0, clicks = 0, picks = 0;
    edit.OnChange = [&] { ++changes; };
    check.OnClick = [&] { ++clicks; };
    list.OnChange = [&] { ++picks; };
    list.AddObject("Twofish", nullptr);
    list.AddObject("blowfish", nullptr);
    ShowAndSettle();

    // The edit control takes the character and notifies its parent before SendMessage returns, so
    // no message pump is needed: two characters, two changes.
    SendMessageA(Hwnd(edit), WM_CHAR, '3', 0);
    SendMessageA(Hwnd(edit), WM_CHAR, '2', 0);
    EXPECT_EQ(edit.Text(), "32");
    EXPECT_EQ(changes, 2);
    // A count of 4 below would mean that the native control's own notice had been counted as well.
    edit.SetText("7");  // from code: one change, no echo from the native control
    EXPECT_EQ(changes, 3);
    char shown[8] = {};
    GetWindowTextA(Hwnd(edit), shown, sizeof shown);
    EXPECT_STREQ(shown, "7");

    Click(check);
    EXPECT_TRUE(check.Checked());
    EXPECT_EQ(SendMessageA(Hwnd(check), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(clicks, 1);
    // Changing the check from code runs OnClick too, once, so the count goes from 1 to 2.
    check.SetChecked(false);
    EXPECT_EQ(SendMessageA(Hwnd(check), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(clicks, 2);

    Click(a);
    Click(b);
    EXPECT_FALSE(a.Checked());
    EXPECT_TRUE(b.Checked());
    EXPECT_EQ(SendMessageA(Hwnd(a), BM_GETCHECK, 0, 0), BST_UNCHECKED);

    char item[16] = {};
    SendMessageA(Hwnd(list), CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(item));
    EXPECT_STREQ(item, "blowfish");  // the layer's order, letter case ignored
    // CB_SETCURSEL sends no notice to the parent, so the next line sends the CBN_SELCHANGE that a
    // user's choice would cause. Index 1 is Twofish, sorted after blowfish.
    SendMessageA(Hwnd(list), CB_SETCURSEL, 1, 0);
    SendMessageA(Hwnd(form), WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE), reinterpret_cast<LPARAM>(Hwnd(list)));
    EXPECT_EQ(list.ItemIndex(), 1);
    EXPECT_EQ(picks, 1);
}

TEST_F(Win32BackendTest, TheCloseButtonAsksTheFormAndAnExceptionIsShown) {
    int asked = 0;
    bool allow = false;
    form.OnCloseQuery = [&](bool& CanClose) {
        ++asked;
        CanClose = allow;
        // The third question throws with CanClose already true. The window still being visible at
        // the end shows that the exception stops the closing whatever the flag says.
        if (asked == 3) throw std::runtime_error("Blowfish: Not initialized");
    };
    ShowAndSettle();
    SendMessageA(Hwnd(form), WM_CLOSE, 0, 0);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(IsWindowVisible(Hwnd(form)));
    allow = true;
    SendMessageA(Hwnd(form), WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindowVisible(Hwnd(form)));
    EXPECT_TRUE(IsWindow(Hwnd(form)));  // hidden, not destroyed: the layer owns the form
    ShowAndSettle();
    SendMessageA(Hwnd(form), WM_CLOSE, 0, 0);
    ASSERT_EQ(dialogs.Errors.size(), 1u);
    EXPECT_EQ(dialogs.Errors[0], "Blowfish: Not initialized");
    EXPECT_TRUE(IsWindowVisible(Hwnd(form)));
}

// A handler that lets Windows deliver another report (as a modal box's loop does) runs that report's
// handler nested; its exception comes back to the back end, which shows it rather than dropping it.
TEST_F(Win32BackendTest, AnExceptionReachingTheBackEndIsShown) {
    auto& edit = form.Add<TEdit>("EdRis");
    auto& check = form.Add<TCheckBox>("CheckBoxPriv");
    edit.OnChange = [] { throw std::runtime_error("Base64: Incorrect string format"); };
    check.OnClick = [&] { SendMessageA(Hwnd(edit), WM_CHAR, '3', 0); };
    ShowAndSettle();
    Click(check);
    // Exactly one error: the exception is neither lost on its way through the nested reports nor
    // shown by both of them.
    ASSERT_EQ(dialogs.Errors.size(), 1u);
    EXPECT_EQ(dialogs.Errors[0], "Base64: Incorrect string format");
    EXPECT_EQ(edit.Text(), "3");
}

TEST_F(Win32BackendTest, TheYesNoQuestionIgnoresEscapeAndTheCloseButton) {
    ShowAndSettle();
    win32::TWin32Dialogs real("QMXReg_Ord2");
    std::atomic<bool> stillOpen{false};
    // Starts as true, so the false expected at the end can only come from the No button.
    bool answer = true;
    {
        TBoxDriver driver("       QMX SOFTWARE", [&](HWND Box) {
            Sleep(200);
            PostMessageA(Box, WM_KEYDOWN, VK_ESCAPE, 0);
            PostMessageA(Box, WM_CLOSE, 0, 0);
            PostMessageA(Box, WM_SYSCOMMAND, SC_CLOSE, 0);
            // Posted messages are handled later by the box's own thread; the pause gives all three
            // time to take effect before the box is looked at.
            Sleep(400);
            stillOpen = IsWindow(Box) && IsWindowVisible(Box);
            // Answers No as its button would. Escape and closing are ignored, so AskYesNo needs
            // this to return.
            PostMessageA(Box, WM_COMMAND, IDNO, 0);
        });
        answer = real.AskYesNo(&form, "Chiudere?", "       QMX SOFTWARE");
        EXPECT_TRUE(driver.Found());
    }
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(answer);
}

TEST_F(Win32BackendTest, ActivationRunsBackFromAProgramBoxButNotFromTheQuestion) {
    int activations = 0;
    form.OnActivate = [&] { ++activations; };
    auto& edit = Placed<TEdit>(form, "EdN1", {10, 10, 100, 21});
    auto& other = Placed<TEdit>(form, "EdMail", {10, 40, 100, 21});
    edit.SetFocus();  // hidden yet: taken when shown
    ShowAndSettle();
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(app.FocusedControl(), &edit);
    // Moves the focus off the control focused at first showing, so the last check can tell a
    // restored focus from the initial one.
    other.SetFocus();

    // This name is also the caption of the box ShowMessage opens, by which the driver finds it.
    win32::TWin32Dialogs real("QMXReg_Ord2");
    {
        TBoxDriver driver("QMXReg_Ord2", [](HWND Box) { PostMessageA(Box, WM_COMMAND, IDOK, 0); });
        real.ShowMessage(&form, "Istruzioni");
    }
    ShowAndSettle();
    EXPECT_EQ(activations, 2);
    {
        TBoxDriver driver("Q", [](HWND Box) { PostMessageA(Box, WM_COMMAND, IDYES, 0); });
        EXPECT_TRUE(real.AskYesNo(&form, "Chiudere?", "Q"));
    }
    ShowAndSettle();
    EXPECT_EQ(activations, 2);
    EXPECT_EQ(app.FocusedControl(), &other);  // back where it was
}

// Nothing but the back end gives the activation back: no test helper activates the form again.
TEST_F(Win32BackendTest, HidingAFormGivesTheActivationBackToTheFormBeforeIt) {
    int activations = 0;
    form.OnActivate = [&] { ++activations; };
    TForm second{app, "Form2"};
    second.SetClientSize(200, 100);
    int secondActivations = 0;
    second.OnActivate = [&] { ++secondActivations; };
    ShowAndSettle();
    ASSERT_EQ(GetActiveWindow(), Hwnd(form));
    for (int round = 1; round <= 2; ++round) {
        second.Show();
        // This calls form.Show() again while second is in front, so the next check also holds that
        // showing a visible form does not take the activation away.
        ShowAndSettle();
        EXPECT_EQ(GetActiveWindow(), Hwnd(second));
        second.Hide();
        ShowAndSettle();
        EXPECT_EQ(GetActiveWindow(), Hwnd(form));
        // One activation from the first showing plus one for each return: 2 after round 1, 3 after
        // round 2.
        EXPECT_EQ(activations, 1 + round);
        EXPECT_EQ(secondActivations, round);
    }
}

TEST_F(Win32BackendTest, TheInputBoxGivesTheTextOnOkAndNothingOnCancel) {
    ShowAndSettle();
    win32::TWin32Dialogs real("QMXReg_Ord2");
    {
        TBoxDriver driver("Folder", [](HWND Box) {
            // The box can be found before its field holds the initial "x"; the pause keeps that
            // from overwriting the text set next.
            Sleep(100);
            SetDlgItemTextA(Box, 101, "pub\xE8");
            PostMessageA(Box, WM_COMMAND, IDOK, 0);
        });
        EXPECT_EQ(real.InputQuery(&form, "Folder", "Name of the folder:", "x"),
                  std::optional<std::string>("pub\xE8"));
    }
    {
        TBoxDriver driver("Folder", [](HWND Box) {
            char text[16] = {};
            GetDlgItemTextA(Box, 101, text, sizeof text);
            // Cancel is pressed only if the field holds the initial text, so the box closing also
            // shows that the text was passed in.
            if (std::string(text) == "start") PostMessageA(Box, WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_EQ(real.InputQuery(&form, "Folder", "Name:", "start"), std::nullopt);
    }
}

}  // namespace

namespace {

// A form as tall as the request form on a 144-DPI screen: scaled by the DPI it would not fit the
// 1280x1024 virtual screen the tests run on, so everything is drawn smaller, in proportion.
TEST(Win32BackendScreen, AFormTooTallForTheWorkAreaIsScaledDownWithItsFonts) {
    // At 144 DPI the form's client height of 673 would become 1010 pixels, and the frame comes on
    // top of that.
    win32::TWin32Backend backend(144);
    qmxtest::TErrorRecordingDialogs dialogs;
    TApplication app{backend, dialogs};
    backend.Attach(app);
    TForm form{app, "FormOr"};
    form.SetBorderStyle(TBorderStyle::Single);
    form.SetClientSize(515, 673);
    auto& edit = Placed<TEdit>(form, "EdN1", {152, 70, 161, 21});
    auto& button = Placed<TButton>(form, "Button1", {248, 554, 241, 25});
    // This font is sized in pixels, 11, while the edit keeps one of 8 points, so both ways of
    // giving a size are checked.
    button.SetFont(TFont{{}, 11, 0, true});
    form.Show();
    app.ProcessMessages();

    MONITORINFO monitor{};
    // GetMonitorInfo fails unless the size is filled in first.
    monitor.cbSize = sizeof monitor;
    ASSERT_TRUE(GetMonitorInfoA(MonitorFromWindow(Hwnd(form), MONITOR_DEFAULTTOPRIMARY), &monitor));
    const long workHeight = monitor.rcWork.bottom - monitor.rcWork.top;
    RECT outer, client;
    GetWindowRect(Hwnd(form), &outer);
    GetClientRect(Hwnd(form), &client);
    // A client rectangle starts at 0, so its bottom is its height; what remains is the caption and
    // borders, which are added unscaled below.
    const long frameHeight = outer.bottom - outer.top - client.bottom;
    ASSERT_GT(MulDiv(673, 144, 96) + frameHeight, workHeight)
        << "the premise: the form would not fit at 144 DPI";
    EXPECT_LE(outer.bottom - outer.top, workHeight);
    // Scaling 96 gives the effective DPI: 144 would mean no shrinking, 96 the layout's own pixels.
    // The result has to lie between the two.
    const int scale = backend.Scaled(96);
    EXPECT_LT(scale, 144);
    EXPECT_GT(scale, 96);

    EXPECT_EQ(client.bottom, backend.Scaled(673));
    EXPECT_EQ(client.right, backend.Scaled(515));
    for (const TControl* c : std::initializer_list<const TControl*>{&edit, &button}) {
        const RECT r = PlaceOf(*c);
        EXPECT_EQ((std::vector<long>{r.left, r.top, r.right - r.left, r.bottom - r.top}),
                  (std::vector<long>{backend.Scaled(c->Left()), backend.Scaled(c->Top()),
                                     backend.Scaled(c->Width()), backend.Scaled(c->Height())}))
            << c->Name();
    }
    // The fonts shrink with the places: 8 points and 11 pixels at the same scale.
    const struct {
        const TControl* control;
        // Points are 1/72 inch, layout pixels 1/96. At a scale of 136, for instance, 8 points give
        // 15 and 11 pixels give 16. The minus sign is how LOGFONT marks a character height rather
        // than a cell height.
        int height;
    } fonts[] = {{&edit, -MulDiv(8, scale, 72)}, {&button, -MulDiv(11, scale, 96)}};
    for (const auto& f : fonts) {
        LOGFONTA log{};
        GetObjectA(reinterpret_cast<HFONT>(SendMessageA(Hwnd(*f.control), WM_GETFONT, 0, 0)), sizeof log,
                   &log);
        EXPECT_EQ(log.lfHeight, f.height) << f.control->Name();
    }
}

}  // namespace
