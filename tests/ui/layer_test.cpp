// The control layer's own rules against a scripted back end: events only on real changes, the event
// boundary, memo line lists, radio buttons, sorted lists, the activation rule and the keyboard rules.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <initializer_list>
#include <stdexcept>

#include "base/cp1252.h"
#include "base/exception.h"
#include "support/error_dialogs.h"
#include "ui/application.h"
#include "ui/backend.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/keyboard.h"
#include "ui/screen_fit.h"

using namespace qmx;

namespace {

using namespace ui;

// Draws nothing; counts what it is told and answers the few questions a back end is asked.
class TScriptedBackend final : public TBackend {
public:
    int Created = 0, Destroyed = 0, Updates = 0, Loops = 0;
    TControl* Focus = nullptr;
    std::function<void()> Pending;  // an event waiting to be handled
    std::vector<std::string> Announced;
    std::vector<const TControl*>
        AccessibleUpdates;  // the controls whose accessible name or description changed
    std::vector<std::pair<std::string, TOwnProperty>> Own;  // the kinds' own properties told, by control
    std::vector<std::string> ForeignOwn;  // controls told of a property of their own that their traits lack

    void Create(TControl& Control) override {
        ++Created;
        Control.SetNative(&Control);
    }
    void Destroy(TControl&) override { ++Destroyed; }
    void Update(TControl& Control, TProperty Property) override {
        ++Updates;
        if (Property == TProperty::Accessible) AccessibleUpdates.push_back(&Control);
    }
    void UpdateOwn(TControl& Control, TOwnProperty Property) override {
        ++Updates;
        Own.push_back({Control.Name(), Property});
        if (!Control.Traits().Properties.Has(Property)) ForeignOwn.push_back(Control.Name());
    }
    void SetFocus(TControl& Control) override { Focus = &Control; }
    TControl* FocusedControl() override { return Focus; }
    void SelectAll(TControl&) override {}
    bool IsActive(const TForm&) override { return false; }
    TRect FrameExtent(const TForm&) override { return {0, 0, 8, 30}; }
    void Announce(TForm&, const std::string& Text) override { Announced.push_back(Text); }
    void ProcessMessages() override {
        ++Loops;
        if (Pending) std::exchange(Pending, nullptr)();
    }
    int Run() override { return 0; }
    void Quit() override {}
};

class Layer : public testing::Test {
protected:
    TScriptedBackend backend;
    qmxtest::TErrorRecordingDialogs dialogs;
    TApplication application{backend, dialogs};
    TForm form{application, "Form1"};
};

TEST_F(Layer, ChangeEventsRunOnlyOnRealChanges) {
    TEdit& edit = form.Add<TEdit>("Edit1");
    TCheckBox& box = form.Add<TCheckBox>("CheckBox1");
    TComboBox& list = form.Add<TComboBox>("ComboBox1");
    list.AddObject("a", nullptr);
    list.AddObject("b", nullptr);
    int edits = 0, clicks = 0, selections = 0;
    edit.OnChange = [&] { ++edits; };
    box.OnClick = [&] { ++clicks; };
    list.OnChange = [&] { ++selections; };

    for (const char* text : {"x", "x", "", "", "y"}) edit.SetText(text);
    EXPECT_EQ(edits, 3);
    edit.UserChangedText("y");  // the user typed and deleted: the same text
    edit.UserChangedText("yz");
    EXPECT_EQ(edits, 4);

    for (bool checked : {false, true, true, false}) box.SetChecked(checked);
    EXPECT_EQ(clicks, 2);
    box.UserClicked();
    EXPECT_TRUE(box.Checked());
    EXPECT_EQ(clicks, 3);
    box.SetEnabled(false);
    box.UserClicked();  // a disabled control takes no click
    EXPECT_EQ(clicks, 3);

    for (int index : {0, 0, 1, 7}) list.SetItemIndex(index);  // out of range selects nothing
    EXPECT_EQ(list.ItemIndex(), -1);
    EXPECT_EQ(selections, 3);

    // The back end hears of every real change once, and of nothing else.
    const int updates = backend.Updates;
    edit.SetText("yz");
    form.Add<TLabel>("Label1");
    EXPECT_EQ(backend.Updates, updates);
}

// Whatever reaches an edit, typed, pasted or set from code, it holds one line without controls; the back
// end is told to show the cleaned text again when it showed another.
TEST_F(Layer, AnEditHoldsOneLineWithoutControlCharacters) {
    const struct {
        std::string Given, Held;
    } Cases[] = {
        {"Via Roma 1\r\nScala B", "Via Roma 1 Scala B"},
        {"Istituto\nComprensivo\rStatale", "Istituto Comprensivo Statale"},
        {"a\r\n\r\nb", "a  b"},  // each line break one blank
        {"\tTab\x1b[2KEsc\x7f\x01", "Tab[2KEsc"},
        {"C1\xC2\x9B"
         "1A\xC2\x85|\xC2\xA0|\xC2\xBF",
         "C11A|\xC2\xA0|\xC2\xBF"},  // CSI and NEL go, NBSP and ¿ stay
        {"Citt\xC3\xA0", "Citt\xC3\xA0"},
    };
    TEdit& edit = form.Add<TEdit>("EdAdr");
    TMemo& memo = form.Add<TMemo>("MemoLic");
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.Given);
        EXPECT_EQ(SingleLine(c.Given), c.Held);
        const int updates = backend.Updates;
        edit.UserChangedText(c.Given);
        EXPECT_EQ(edit.TextUtf8(), c.Held);
        EXPECT_EQ(backend.Updates, updates + (c.Given != c.Held)) << "shown again only when cleaned";
        edit.SetText("");
        const std::string bytes = qmx::Cp1252FromUtf8(c.Given);
        edit.SetText(bytes);
        if (qmx::Utf8FromCp1252(bytes) == c.Given) {
            EXPECT_EQ(edit.TextUtf8(), c.Held) << "set from code";
        }
        edit.SetText("");
    }
    memo.UserChangedText("two\r\nlines");
    EXPECT_EQ(memo.Lines().size(), 2u) << "a memo keeps its lines";
}

// A character the code page cannot hold is kept as typed, for the user to see, and named to the form;
// Text() holds the code page's bytes with a "?" for it, never another letter.
TEST_F(Layer, WhatTheCodePageCannotHoldIsKeptAsTypedAndNamed) {
    TEdit& edit = form.Add<TEdit>("EdN1");
    int changes = 0;
    edit.OnChange = [&] { ++changes; };
    edit.UserChangedText(
        "Szko\xC5\x82"
        "a \xC5\x81\xC3\xB3"
        "d\xC5\xBA");  // Szkoła Łódź
    EXPECT_EQ(edit.ForeignCharacter(), char32_t(0x142));
    EXPECT_EQ(edit.TextUtf8(),
              "Szko\xC5\x82"
              "a \xC5\x81\xC3\xB3"
              "d\xC5\xBA");
    EXPECT_EQ(edit.Text(),
              "Szko?a ?\xF3"
              "d?");
    edit.UserChangedText(
        "Szko\xC5\x82"
        "a \xC5\x83\xC3\xB3"
        "d\xC5\xBA");  // another foreign letter: a change
    EXPECT_EQ(changes, 2);
    edit.UserChangedText("Szkola Citt\xC3\xA0 \xE2\x82\xAC");
    EXPECT_EQ(edit.ForeignCharacter(), 0u);
    EXPECT_EQ(edit.Text(), "Szkola Citt\xE0 \x80");
    EXPECT_EQ(changes, 3);
    edit.UserChangedText("\xCE\x91");  // Α
    edit.SetText("?");
    EXPECT_EQ(edit.ForeignCharacter(), 0u) << "a text from code replaces the typed one";
    EXPECT_EQ(edit.TextUtf8(), "?");
    EXPECT_EQ(changes, 5);

    TLabel& label = form.Add<TLabel>("LabMail");
    label.SetTextUtf8("\"\xC5\x81\"");
    EXPECT_EQ(label.TextUtf8(), "\"\xC5\x81\"") << "a message may name the letter";
}

TEST_F(Layer, RadioButtonsOfOneParentExcludeEachOtherAndClickOnlyWhenChecked) {
    TRadioButton& a = form.Add<TRadioButton>("A");
    TRadioButton& b = form.Add<TRadioButton>("B");
    TGroupBox& group = form.Add<TGroupBox>("Group");
    TRadioButton& c = group.Add<TRadioButton>("C");
    std::vector<std::string> clicked;
    for (TRadioButton* r : {&a, &b, &c}) r->OnClick = [&clicked, r] { clicked.push_back(r->Name()); };
    a.UserClicked();
    c.SetChecked(true);
    b.UserClicked();
    b.UserClicked();  // already checked
    EXPECT_EQ(clicked, (std::vector<std::string>{"A", "C", "B"}));
    EXPECT_FALSE(a.Checked());
    EXPECT_TRUE(b.Checked());
    EXPECT_TRUE(c.Checked());  // another parent
}

TEST_F(Layer, ExceptionsAreShownAtTheOutermostEventOnly) {
    TEdit& inner = form.Add<TEdit>("Inner");
    TButton& button = form.Add<TButton>("Button1");
    inner.OnChange = [] { throw Exception("inner failed"); };
    std::string caught;
    bool after = false;
    button.OnClick = [&] {
        try {
            inner.SetText("x");  // from code: the change handler's exception reaches this handler
        } catch (const Exception& e) {
            caught = e.what();
        }
        inner.SetText("y");  // this one is not caught here: it ends the click
        after = true;
    };
    button.UserClicked();
    EXPECT_EQ(caught, "inner failed");
    EXPECT_FALSE(after);
    EXPECT_EQ(dialogs.Errors, std::vector<std::string>{"inner failed"});

    // The user's own edit is an event of its own: shown, and the program goes on.
    inner.UserChangedText("z");
    EXPECT_EQ(inner.Text(), "z");
    // Foreign exceptions too; one without a message says so.
    inner.OnChange = [] { throw 42; };
    inner.UserChangedText("w");
    EXPECT_EQ(dialogs.Errors, (std::vector<std::string>{"inner failed", "inner failed", "Unknown error"}));
}

TEST_F(Layer, EventsHandledInsideProcessMessagesAreTopLevelAgain) {
    TButton& outer = form.Add<TButton>("Outer");
    TButton& other = form.Add<TButton>("Other");
    other.OnClick = [] { throw std::runtime_error("other failed"); };
    bool finished = false;
    outer.OnClick = [&] {
        backend.Pending = [&] { other.UserClicked(); };  // the user clicks while the handler waits
        application.ProcessMessages();
        EXPECT_TRUE(application.InHandler());
        finished = true;
    };
    outer.UserClicked();
    EXPECT_TRUE(finished);
    EXPECT_FALSE(application.InHandler());
    EXPECT_EQ(dialogs.Errors, std::vector<std::string>{"other failed"});
}

TEST_F(Layer, MemoLineLists) {
    TMemo& memo = form.Add<TMemo>("Memo1");
    const struct {
        const char* text;
        std::vector<std::string> lines;
        const char* stored;
    } cases[] = {
        {"", {}, ""},
        {"\r\n", {""}, "\r\n"},
        {"a", {"a"}, "a"},
        {"a\r\nb\r\n", {"a", "b"}, "a\r\nb\r\n"},
        {"a\n\nb", {"a", "", "b"}, "a\r\n\r\nb"},  // a lone LF from code becomes CR LF
        {"a\r\n\r\n", {"a", ""}, "a\r\n\r\n"},
    };
    for (const auto& c : cases) {
        memo.SetText(c.text);
        EXPECT_EQ(memo.Lines(), c.lines) << c.text;
        EXPECT_EQ(memo.Text(), c.stored) << c.text;
    }
    memo.SetLines({"x", "", "y"});
    EXPECT_EQ(memo.Text(), "x\r\n\r\ny\r\n");
    memo.Clear();
    memo.AddLine("first");
    memo.AddLine("");
    memo.AddLine("third");
    EXPECT_EQ(memo.Lines(), (std::vector<std::string>{"first", "", "third"}));
}

TEST_F(Layer, SortedListKeepsEachItemsObject) {
    TComboBox& list = form.Add<TComboBox>("List");
    int a = 1, b = 2, c = 3, d = 4;
    list.AddObject("beta", &b);
    list.AddObject("Alpha", &a);
    list.SetItemIndex(1);            // beta
    list.AddObject("alpha", &c);     // after the equal item already there
    list.AddObject("\xC8vora", &d);  // Windows-1252 letters sort by their case-folded code
    EXPECT_EQ(list.ItemIndex(), 2);
    const std::vector<std::pair<std::string, void*>> expected = {
        {"Alpha", &a}, {"alpha", &c}, {"beta", &b}, {"\xC8vora", &d}};
    ASSERT_EQ(list.Count(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(list.Item(i), expected[std::size_t(i)].first);
        EXPECT_EQ(list.Object(i), expected[std::size_t(i)].second);
    }
}

TEST_F(Layer, ActivationRunsFirstAndOnReturnFromAWindowOfTheProgram) {
    TForm other(application, "Form2");
    int activations = 0;
    form.OnActivate = [&] { ++activations; };
    const auto leaveFor = [&](TWindowKind Kind) {
        form.Deactivated();
        if (Kind == TWindowKind::Form) {
            other.Activated();
            application.WindowFocused(Kind, &other);
            other.Deactivated();
        } else {
            application.WindowFocused(Kind);
        }
        form.Activated();
        application.WindowFocused(TWindowKind::Form, &form);
    };
    form.Activated();
    application.WindowFocused(TWindowKind::Form, &form);
    EXPECT_EQ(activations, 1);
    leaveFor(TWindowKind::SystemBox);
    EXPECT_EQ(activations, 1);
    leaveFor(TWindowKind::ProgramBox);
    EXPECT_EQ(activations, 2);
    leaveFor(TWindowKind::Form);
    EXPECT_EQ(activations, 3);
    // Another program: the form loses the activation and nothing of the program takes the focus.
    form.Deactivated();
    form.Activated();
    EXPECT_EQ(activations, 3);
}

TEST_F(Layer, CloseAsksTheFormAndHides) {
    bool allow = false;
    int closed = 0, hidden = 0;
    form.OnCloseQuery = [&](bool& CanClose) { CanClose = allow; };
    form.OnClose = [&] { ++closed; };
    form.OnHide = [&] { ++hidden; };
    form.Show();
    EXPECT_FALSE(form.UserClose());
    EXPECT_TRUE(form.Visible());
    allow = true;
    EXPECT_TRUE(form.UserClose());
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(hidden, 1);
    // The outer size is the client size and the back end's frame.
    form.SetSize(532, 688);
    EXPECT_EQ(form.ClientWidth(), 524);
    EXPECT_EQ(form.Height(), 688);
}

TEST_F(Layer, ControlsKeepTheirPropertiesAndGoWithTheirParent) {
    const int created = backend.Created;
    {
        TForm scratch(application, "Scratch");
        TPanel& panel = scratch.Add<TPanel>("Panel");
        TLabel& label = panel.Add<TLabel>("Label");
        label.SetFont(TFont{{"Arial"}, 11, 0, true});
        panel.SetVisible(false);
        EXPECT_FALSE(label.Showing());
        EXPECT_TRUE(label.Visible());
        EXPECT_EQ(scratch.FindControl("Label"), &label);
        EXPECT_EQ(&label.Form(), &scratch);
        EXPECT_TRUE(panel.ParentFont());
        EXPECT_TRUE(label.Font().Bold);
        Mark(label);
        EXPECT_TRUE(IsMarked(label));
        Unmark(label);
        EXPECT_EQ(label.Color(), clBtnFace);
    }
    EXPECT_EQ(backend.Created - created, 3);
    EXPECT_EQ(backend.Destroyed, 3);
}

std::vector<std::string> Names(const std::vector<TControl*>& Controls) {
    std::vector<std::string> names;
    for (const TControl* control : Controls) names.push_back(control->Name());
    return names;
}

// A row of the request form in miniature: what Tab visits, what it skips and how a group stands in it.
class Keyboard : public Layer {
protected:
    Keyboard() {
        first.SetBounds(10, 10, 100, 21);
        hiddenEdit.SetBounds(10, 10, 100, 21);
        hiddenEdit.Hide();
        covered.SetBounds(200, 12, 60, 20);
        panel.SetBounds(150, 5, 200, 40);  // made after the button: lies over it
        inPanel.SetBounds(5, 5, 80, 21);
        // A group made bottom-up: the visible order is not the order they were made in.
        for (int i = 0; i < 4; ++i) radios[std::size_t(i)]->SetBounds(10, 130 - 20 * i, 100, 17);
        radios[2]->SetEnabled(false);
        yes.SetGroupIndex(1);
        no.SetGroupIndex(1);
        yes.SetBounds(10, 150, 50, 17);
        no.SetBounds(100, 150, 50, 17);
        label.SetText("  Memo label: ");
        memo.SetLabelledBy(&label);
        disabled.SetEnabled(false);
    }

    std::vector<std::string> Walk(TKey Key, int Presses) {
        std::vector<std::string> visited;
        for (int i = 0; i < Presses; ++i) {
            EXPECT_TRUE(form.UserPressed(Key));
            visited.push_back(backend.Focus ? backend.Focus->Name() : "none");
        }
        return visited;
    }

    TEdit& first = form.Add<TEdit>("First");
    TEdit& hiddenEdit = form.Add<TEdit>("Hidden");
    TBitBtn& covered = form.Add<TBitBtn>("Covered");
    TPanel& panel = form.Add<TPanel>("Panel");
    TEdit& inPanel = panel.Add<TEdit>("InPanel");
    TLabel& label = form.Add<TLabel>("Label");
    std::array<TRadioButton*, 4> radios{&form.Add<TRadioButton>("R0"), &form.Add<TRadioButton>("R1"),
                                        &form.Add<TRadioButton>("R2"), &form.Add<TRadioButton>("R3")};
    TCheckBox& yes = form.Add<TCheckBox>("Yes");
    TCheckBox& no = form.Add<TCheckBox>("No");
    TMemo& memo = form.Add<TMemo>("Memo");
    TButton& disabled = form.Add<TButton>("Disabled");
    TButton& button = form.Add<TButton>("Button");
};

TEST_F(Keyboard, TabVisitsWhatCanBeUsedInTheOrderMadeAndAGroupIsOneStop) {
    // R3 stands first in the group's visible order; the check boxes are one stop too.
    const std::vector<std::string> round = {"First", "InPanel", "R3", "Yes", "Memo", "Button"};
    EXPECT_EQ(Names(TabOrder(form)), round);
    EXPECT_EQ(Walk(TKey::Tab, 7),
              (std::vector<std::string>{"First", "InPanel", "R3", "Yes", "Memo", "Button", "First"}));
    EXPECT_EQ(Walk(TKey::BackTab, 2), (std::vector<std::string>{"Button", "Memo"}));

    // The checked member is the group's stop; Tab from any member leaves the group.
    radios[1]->SetChecked(true);
    no.SetChecked(true);
    EXPECT_EQ(Names(TabOrder(form)),
              (std::vector<std::string>{"First", "InPanel", "R1", "No", "Memo", "Button"}));
    radios[0]->SetFocus();
    EXPECT_EQ(Walk(TKey::Tab, 1), std::vector<std::string>{"No"});

    // A hidden container hides what it holds; a hidden panel covers nothing.
    panel.Hide();
    EXPECT_EQ(Names(TabOrder(form)),
              (std::vector<std::string>{"First", "Covered", "R1", "No", "Memo", "Button"}));
    // With the focus nowhere, Tab starts at the first stop and Shift+Tab at the last.
    backend.Focus = nullptr;
    EXPECT_EQ(Walk(TKey::BackTab, 1), std::vector<std::string>{"Button"});
}

TEST_F(Keyboard, ArrowsMoveWithinTheGroupInVisibleOrderAndPickRadioButtons) {
    std::vector<std::string> picked;
    for (TRadioButton* r : radios) r->OnClick = [&picked, r] { picked.push_back(r->Name()); };
    radios[3]->SetFocus();
    // Visible order R3, R2 (disabled), R1, R0; round again at either end.
    EXPECT_EQ(Walk(TKey::Down, 4), (std::vector<std::string>{"R1", "R0", "R3", "R1"}));
    EXPECT_EQ(picked, (std::vector<std::string>{"R1", "R0", "R3", "R1"}));
    EXPECT_TRUE(radios[1]->Checked());
    EXPECT_EQ(Walk(TKey::Up, 1), std::vector<std::string>{"R3"});
    EXPECT_EQ(Walk(TKey::Left, 1), std::vector<std::string>{"R0"});
    EXPECT_EQ(Walk(TKey::Right, 1), std::vector<std::string>{"R3"});

    // Check boxes of one group: the arrows move the focus and leave the boxes as they are.
    yes.SetFocus();
    EXPECT_EQ(Walk(TKey::Right, 2), (std::vector<std::string>{"No", "Yes"}));
    EXPECT_FALSE(yes.Checked() || no.Checked());

    // Outside a group the arrows belong to an edit (a caret to move) and move nothing elsewhere.
    first.SetFocus();
    EXPECT_FALSE(form.UserPressed(TKey::Down));
    EXPECT_EQ(backend.Focus, &first);
    button.SetFocus();
    EXPECT_TRUE(form.UserPressed(TKey::Down));
    EXPECT_EQ(backend.Focus, &button);
}

TEST(ScreenFit, TheLayoutShrinksOnlyWhereItWouldNotFitTheWorkArea) {
    const struct {
        int dpi, workWidth, workHeight, expected;
    } cases[] = {
        {96, 1280, 1024, 96},    // fits as it is
        {144, 2560, 1400, 144},  // fits scaled
        {144, 1280, 1011, 140},  // 673 * 140 / 96 + 29 = 1010.5, at 141 1017.5: the height decides
        {144, 700, 1400, 128},   // 515 * 128 / 96 + 8 = 694.7, at 129 700.0...: the width decides
        {192, 100, 100, 24},     // never below a quarter
    };
    for (const auto& c : cases)
        EXPECT_EQ(FittingDpi(c.dpi, 515, 673, 8, 29, c.workWidth, c.workHeight), c.expected)
            << c.dpi << " " << c.workHeight;
}

TEST_F(Keyboard, EnterPressesTheFocusedPushButtonOnly) {
    int clicks = 0;
    button.OnClick = [&] { ++clicks; };
    button.SetFocus();
    EXPECT_TRUE(form.UserPressed(TKey::Enter));
    EXPECT_EQ(clicks, 1);
    button.SetEnabled(false);
    EXPECT_TRUE(form.UserPressed(TKey::Enter));  // a disabled button takes no press
    EXPECT_EQ(clicks, 1);
    for (TControl* other : std::initializer_list<TControl*>{&first, &memo, &yes}) {
        other->SetFocus();
        EXPECT_FALSE(form.UserPressed(TKey::Enter)) << other->Name();
    }
    EXPECT_FALSE(yes.Checked());
}

TEST_F(Keyboard, AHandlerThatDisablesTheFocusedControlGivesTheFocusBack) {
    // The button's handler disables it, lets Meanwhile happen and enables it again.
    const auto disabledWhile = [&](std::function<void()> Meanwhile) {
        button.OnClick = [this, Meanwhile] {
            button.SetEnabled(false);
            Meanwhile();
            button.SetEnabled(true);
        };
    };
    disabledWhile([&] {
        backend.Focus = nullptr;  // as Windows leaves it
        backend.Pending = [&] { first.UserChangedText("typed meanwhile"); };
        application.ProcessMessages();  // an event inside the handler: the focus stays owed
        EXPECT_EQ(backend.Focus, nullptr);
    });
    button.SetFocus();
    button.UserClicked();
    EXPECT_EQ(backend.Focus, &button);

    // Wherever code put the focus meanwhile; only the user's own move while it waits cancels the debt.
    disabledWhile([&] { memo.SetFocus(); });
    button.SetFocus();
    button.UserClicked();
    EXPECT_EQ(backend.Focus, &button);
    disabledWhile([&] {
        backend.Pending = [&] { form.UserPressed(TKey::BackTab); };
        application.ProcessMessages();
    });
    button.UserClicked();
    EXPECT_EQ(backend.Focus, &memo);

    // A control that stays disabled leaves the focus on the form's first stop rather than nowhere.
    button.OnClick = [&] {
        button.SetEnabled(false);
        backend.Focus = nullptr;
    };
    button.SetFocus();
    button.UserClicked();
    EXPECT_EQ(backend.Focus, &first);
}

TEST_F(Keyboard, ScreenReadersHearTheLabelElseTheCaption) {
    EXPECT_EQ(memo.AccessibleName(), "Memo label:");
    EXPECT_EQ(first.AccessibleName(), "");
    yes.SetText(" S\xCC ");
    EXPECT_EQ(yes.AccessibleName(), "S\xCC");
    // The back end hears of the label's new text through the controls it names.
    const int updates = backend.Updates;
    label.SetText("Other:");
    EXPECT_EQ(backend.Updates, updates + 2);  // the label's text, the memo's name
    EXPECT_EQ(memo.AccessibleName(), "Other:");
}

// A name of the control's own comes before its label's and its caption.
TEST_F(Keyboard, ScreenReadersHearANameOfTheControlsOwnFirst) {
    memo.SetAccessibleName("Memo label: notes");
    yes.SetText("Yes");
    yes.SetAccessibleName("Word installed: yes");
    EXPECT_EQ(memo.AccessibleName(), "Memo label: notes");
    EXPECT_EQ(yes.AccessibleName(), "Word installed: yes");
    label.SetText("Other:");
    EXPECT_EQ(memo.AccessibleName(), "Memo label: notes");
    memo.SetAccessibleName("");
    EXPECT_EQ(memo.AccessibleName(), "Other:");
    EXPECT_EQ(backend.AccessibleUpdates, (std::vector<const TControl*>{&memo, &yes, &memo}));
}

// An entry is invalid while one of its marks is set; its description is then the reasons of the marks
// that are set, each once, in the order given, and the back end hears of every change of that.
TEST_F(Layer, AMarkedEntryIsInvalidWithItsReasonsAsItsDescription) {
    TLabel& rowLabel = form.Add<TLabel>("Label1");
    TLabel& groupLabel = form.Add<TLabel>("Label2");
    TEdit& edit = form.Add<TEdit>("Edit1");
    TCheckBox& box = form.Add<TCheckBox>("CheckBox1");
    edit.SetAccessibleDescription("the school's name");
    edit.AddMark(rowLabel, "Required");
    edit.AddMark(groupLabel, "Required");
    edit.AddMark(groupLabel, "Too short");
    edit.AddMark(groupLabel, "Short");  // a reason that another holds is a reason of its own
    box.AddMark(box, "Tick it");
    backend.AccessibleUpdates.clear();

    const struct {
        TControl* mark;
        TColor colour;
        bool invalid;
        const char* description;
        bool told;  // the back end hears of the edit's change
    } steps[] = {
        {&rowLabel, clBtnFace, false, "the school's name", false},  // a colour, but no mark
        {&rowLabel, clRed, true, "Required", true},
        {&groupLabel, clRed, true, "Required; Too short; Short", true},
        {&rowLabel, clBtnFace, true, "Required; Too short; Short", true},
        {&groupLabel, clNavy, false, "the school's name", true},
        {&groupLabel, clWhite, false, "the school's name", false},
    };
    for (const auto& step : steps) {
        backend.AccessibleUpdates.clear();
        step.mark->SetColor(step.colour);
        EXPECT_EQ(edit.Invalid(), step.invalid) << step.description;
        EXPECT_EQ(edit.AccessibleDescription(), step.description);
        EXPECT_EQ(backend.AccessibleUpdates,
                  step.told ? std::vector<const TControl*>{&edit} : std::vector<const TControl*>{});
    }
    // A check box is its own mark.
    Mark(box);
    EXPECT_TRUE(box.Invalid());
    EXPECT_EQ(box.AccessibleDescription(), "Tick it");
    EXPECT_EQ(backend.AccessibleUpdates, std::vector<const TControl*>{&box});
    Unmark(box);
    EXPECT_FALSE(box.Invalid());
}

// A mark on another form that goes first leaves no trace behind it; the form's announcements reach
// the back end with the form.
TEST_F(Layer, MarksOutliveNothingAndAnnouncementsReachTheBackEnd) {
    TEdit& edit = form.Add<TEdit>("Edit1");
    {
        TForm other{application, "Form2"};
        TLabel& mark = other.Add<TLabel>("Label1");
        edit.AddMark(mark, "Required");
        Mark(mark);
        EXPECT_TRUE(edit.Invalid());
    }
    EXPECT_FALSE(edit.Invalid());
    EXPECT_EQ(edit.AccessibleDescription(), "");
    {
        TForm other{application, "Form2"};
        TEdit& field = other.Add<TEdit>("Edit1");
        TLabel& mark = form.Add<TLabel>("Label1");
        field.AddMark(mark, "Required");
        Mark(mark);
        EXPECT_TRUE(field.Invalid());
    }
    form.Controls().back()->SetColor(clBtnFace);  // the mark, whose field is gone: nothing to tell
    form.Announce("Request not sent");
    EXPECT_EQ(backend.Announced, std::vector<std::string>{"Request not sent"});
}

// Each kind's class makes its controls of its own kind (a constructor copied from its neighbour's would
// pass the neighbour's), and tells the back end only of the properties of its own that its traits list.
TEST_F(Layer, EachKindIsItsOwnClassAndTellsOnlyOfItsOwnProperties) {
    EXPECT_EQ(&form.Kind(), &KindOf<TForm>);
    [this]<class... TKinds>(TKindList<TForm, TKinds...>) {
        int made = 0;
        (..., [&] {
            TKinds& control = form.Add<TKinds>("Kind" + std::to_string(++made));
            EXPECT_EQ(&control.Kind(), &KindOf<TKinds>) << control.Name();
            EXPECT_EQ(control.Kind().Index, std::size_t(made)) << control.Name();
        }());
    }(TControlKinds{});

    using enum TOwnProperty;
    form.Add<TEdit>("Edit").SetReadOnly(true);
    TMemo& memo = form.Add<TMemo>("Memo");
    memo.SetReadOnly(true);
    memo.SetWordWrap(false);
    memo.SetVerticalScrollBar(true);
    form.Add<TCheckBox>("Box").SetChecked(true);
    TRadioButton& radio = form.Add<TRadioButton>("Radio");
    radio.SetChecked(true);
    radio.UserClicked();  // already checked: shown again
    TComboBox& list = form.Add<TComboBox>("List");
    list.AddObject("a", nullptr);
    list.SetItemIndex(0);
    EXPECT_EQ(backend.Own, (std::vector<std::pair<std::string, TOwnProperty>>{{"Edit", ReadOnly},
                                                                              {"Memo", ReadOnly},
                                                                              {"Memo", WordWrap},
                                                                              {"Memo", VerticalScrollBar},
                                                                              {"Box", Checked},
                                                                              {"Radio", Checked},
                                                                              {"Radio", Checked},
                                                                              {"List", Items},
                                                                              {"List", ItemIndex}}));
    EXPECT_TRUE(backend.ForeignOwn.empty());
}

}  // namespace
