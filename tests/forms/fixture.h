// Scripted seams and a fixture that creates the four forms with fixed time and machine data, in a
// scratch working folder. The tests talk to the control layer; the back end's driver plays the user.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "forms/ForVerMail.h"
#include "forms/FormFTP.h"
#include "forms/FormOr.h"
#include "forms/MainFrm.h"
#include "forms/app_context.h"
#include "support/files.h"
#include "support/ftp_servers.h"
#include "support/ui_driver.h"
#include "ui/application.h"

using ui::IsMarked;
using ui::Mark;
using ui::Unmark;
using namespace qmx::request;  // the suites read and set the request logic's types freely
using namespace forms;

struct TAsked {
    std::string Text, Caption;
};

class TScriptedDialogs final : public ui::TDialogs {
public:
    std::deque<bool> Answers;  // for AskYesNo, in order; a question with no answer left fails the test
    std::vector<TAsked> Questions;
    std::vector<std::string> Messages, Informations, Errors;
    std::deque<std::string> FileNames;              // an empty name stands for Cancel
    std::deque<std::optional<std::string>> Inputs;  // for InputQuery, in order; nothing stands for Cancel
    std::vector<TAsked> InputsAsked;                // prompt and caption of every input box

    bool AskYesNo(ui::TForm*, const std::string& Text, const std::string& Caption) override {
        Questions.push_back({Text, Caption});
        if (Answers.empty()) {
            ADD_FAILURE() << "unexpected question: " << Text;
            return true;
        }
        const bool answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    void ShowMessage(ui::TForm*, const std::string& Text) override { Messages.push_back(Text); }
    void ShowInformation(ui::TForm*, const std::string& Text) override { Informations.push_back(Text); }
    void ShowError(ui::TForm*, const std::string& Text) override { Errors.push_back(Text); }
    std::optional<std::string> InputQuery(ui::TForm*, const std::string& Caption, const std::string& Prompt,
                                          const std::string&) override {
        InputsAsked.push_back({Prompt, Caption});
        if (Inputs.empty()) {
            ADD_FAILURE() << "unexpected input box: " << Caption;
            return std::nullopt;
        }
        // Taken apart by hand: copying the optional whole trips a false -Wmaybe-uninitialized in g++ 12.
        const bool cancelled = !Inputs.front().has_value();
        const std::string text = cancelled ? std::string() : *Inputs.front();
        Inputs.pop_front();
        if (cancelled) return std::nullopt;
        return text;
    }
    std::optional<std::string> OpenFileName(ui::TForm*, const std::string&) override {
        return NextFileName();
    }
    std::optional<std::string> SaveFileName(ui::TForm*, const std::string&) override {
        return NextFileName();
    }

private:
    std::optional<std::string> NextFileName() {
        if (FileNames.empty() || FileNames.front().empty()) {
            if (!FileNames.empty()) FileNames.pop_front();
            return std::nullopt;
        }
        std::optional<std::string> name(std::in_place, FileNames.front());
        FileNames.pop_front();
        return name;
    }
};

class TFixedClock final : public ui::TClock {
public:
    std::string Time = "10:22:37";  // 7th character 3: the first question of a run is number 17
    std::string DateTime = "14/12/2026 09.30.15";
    std::vector<int> Sleeps;
    std::string LongTimeText() override { return Time; }
    std::string DateTimeText() override { return DateTime; }
    void Sleep(int Milliseconds) override { Sleeps.push_back(Milliseconds); }
};

class TFixedMachine final : public qmx::system::TMachineInfo {
public:
    std::string Ip = "192.168.1.20";
    qmx::system::TVolumeInfo Volume{"Disco \xC3\xA8", 0xABCD};  // a UTF-8 label, as the system names it
    std::string Guid = "{3f2a1b4c-0d5e-4f60-8a7b-9c0d1e2f3a4b}";
    std::string LocalIPv4() override { return Ip; }
    qmx::system::TVolumeInfo SystemVolume() override { return Volume; }
    std::string HardwareProfileGuid() override { return Guid; }
};

class TRecordingEnd final : public ui::TProgramEnd {
public:
    std::vector<int> Halts;
    void Halt(int ExitCode) override { Halts.push_back(ExitCode); }
};

inline const char* const DemoPassphrase = "Pa55-w\xE8!";  // eight bytes, one of them outside ASCII

class FormsTest : public testing::Test {
protected:
    void SetUp() override {
        dialogs = TScriptedDialogs();
        clock = TFixedClock();
        end = TRecordingEnd();
        scratch = std::make_unique<qmxtest::ScratchDir>();
        previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(scratch->Root());
        TRequestSettings settings;
        settings.Passphrase = DemoPassphrase;
        settings.OrderMail = "ordini@qmx.example";
        settings.TechMail = "info@qmx.example";
        Configure(settings);
        backend = qmxtest::MakeBackend();
        application = std::make_unique<ui::TApplication>(*backend, dialogs);
        backend->Attach(*application);
        app = std::make_unique<TRequestApp>(*application, TSeams{clock, machine, end}, std::move(settings));
        forms = std::make_unique<TFormSet>(*app);
        f = forms->FormOr.get();
    }

    void TearDown() override {
        forms.reset();
        app.reset();
        application.reset();
        backend.reset();
        std::filesystem::current_path(previousFolder);
        scratch.reset();
    }

    // Settings a fixture of its own adds before the forms are created.
    virtual void Configure(TRequestSettings&) {}

    TRequestState& state() { return app->State; }

    // Fills every required field the way a user would, with a valid address typed twice alike.
    void FillFields(const std::string& Mail = "scuola@istituto.example") {
        f->EdN1->SetText("Istituto Comprensivo");
        f->EdCgn1->SetText("Plesso Nord");
        f->EdN2->SetText("Via Roma 1");
        f->EdAdr->SetText("Torino");
        f->EdCity->SetText("TO");
        f->EdCountry->SetText("Italia");
        f->EdMail->SetText(Mail);
        f->EdMail2->SetText(Mail);
    }

    // Chooses a product, accepts the licence, consents and answers the question drawn.
    void Consent(ui::TRadioButton* Product) {
        qmxtest::Click(*Product);
        qmxtest::Click(*f->CheckBoxLic);
        qmxtest::Click(*f->CheckBoxPriv);
    }

    void AnswerRight() {
        ASSERT_GE(state().intClc, 1);
        f->EdRis->SetText(QuestionAnswer());
    }

    const char* QuestionAnswer();

    std::filesystem::path Scratch() const { return scratch->Root(); }

    bool Exists(const char* Name) const { return std::filesystem::exists(Scratch() / Name); }

    std::string ReadBytes(const char* Name) const { return qmxtest::ReadFile(Scratch() / Name); }

    std::unique_ptr<qmxtest::ScratchDir> scratch;
    std::filesystem::path previousFolder;
    TScriptedDialogs dialogs;
    TFixedClock clock;
    TFixedMachine machine;
    TRecordingEnd end;
    std::unique_ptr<ui::TBackend> backend;
    std::unique_ptr<ui::TApplication> application;
    std::unique_ptr<TRequestApp> app;
    std::unique_ptr<TFormSet> forms;
    TFormOr* f = nullptr;
};
