// Scripted seams and a fixture that creates the four forms with fixed time and machine data, in a
// scratch working folder.
#pragma once

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <deque>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "forms/ForVerMail.h"
#include "forms/FormFTP.h"
#include "forms/FormOr.h"
#include "forms/MainFrm.h"
#include "forms/app_context.h"
#include "forms/controls.h"

// Qt's texts in test failures.
inline void PrintTo(const QString& Text, std::ostream* Out) { *Out << '"' << Text.toStdString() << '"'; }

struct TAsked {
    QString Text, Caption;
};

class TScriptedDialogs final : public TDialogs {
public:
    std::deque<bool> Answers;  // for AskYesNo, in order; a question with no answer left fails the test
    std::vector<TAsked> Questions;
    std::vector<QString> Messages, Informations, Errors;
    std::deque<QString> FileNames;  // an empty name stands for Cancel

    bool AskYesNo(QWidget*, const QString& Text, const QString& Caption) override {
        Questions.push_back({Text, Caption});
        if (Answers.empty()) {
            ADD_FAILURE() << "unexpected question: " << Text.toStdString();
            return true;
        }
        const bool answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    void ShowMessage(QWidget*, const QString& Text) override { Messages.push_back(Text); }
    void ShowInformation(QWidget*, const QString& Text) override { Informations.push_back(Text); }
    void ShowError(QWidget*, const QString& Text) override { Errors.push_back(Text); }
    std::deque<std::optional<QString>> Inputs;  // for InputQuery, in order; nothing stands for Cancel
    std::vector<TAsked> InputsAsked;            // caption and prompt of every input box
    std::optional<QString> InputQuery(QWidget*, const QString& Caption, const QString& Prompt,
                                      const QString&) override {
        InputsAsked.push_back({Prompt, Caption});
        if (Inputs.empty()) {
            ADD_FAILURE() << "unexpected input box: " << Caption.toStdString();
            return std::nullopt;
        }
        // Taken apart by hand: copying the optional whole trips a false -Wmaybe-uninitialized in g++ 12.
        const bool cancelled = !Inputs.front().has_value();
        const QString text = cancelled ? QString() : *Inputs.front();
        Inputs.pop_front();
        if (cancelled) return std::nullopt;
        return text;
    }
    std::optional<QString> OpenFileName(QWidget*, const QString&) override { return NextFileName(); }
    std::optional<QString> SaveFileName(QWidget*, const QString&) override { return NextFileName(); }

private:
    std::optional<QString> NextFileName() {
        if (FileNames.empty() || FileNames.front().isEmpty()) {
            if (!FileNames.empty()) FileNames.pop_front();
            return std::nullopt;
        }
        std::optional<QString> name(std::in_place, FileNames.front());
        FileNames.pop_front();
        return name;
    }
};

class TFixedClock final : public TClock {
public:
    std::string Time = "10:22:37";  // 7th character 3: the first question of a run is number 17
    std::string DateTime = "14/12/2026 09.30.15";
    std::vector<int> Sleeps;
    std::string LongTimeText() override { return Time; }
    std::string DateTimeText() override { return DateTime; }
    void Sleep(int Milliseconds) override { Sleeps.push_back(Milliseconds); }
};

class TFixedMachine final : public TMachineInfo {
public:
    std::string Ip = "192.168.1.20";
    TVolumeInfo Volume{"Disco \xC3\xA8", 0xABCD};  // a UTF-8 label, as the system names it
    std::string Guid = "{3f2a1b4c-0d5e-4f60-8a7b-9c0d1e2f3a4b}";
    std::string LocalIPv4() override { return Ip; }
    TVolumeInfo SystemVolume() override { return Volume; }
    std::string HardwareProfileGuid() override { return Guid; }
};

class TRecordingEnd final : public TProgramEnd {
public:
    std::vector<int> Halts;
    void Halt(int ExitCode) override { Halts.push_back(ExitCode); }
};

inline const char* const DemoPassphrase = "Pa55-w\xE8!";  // eight bytes, one of them outside ASCII

class FormsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch.isValid());
        dialogs = TScriptedDialogs();
        clock = TFixedClock();
        end = TRecordingEnd();
        previousFolder = QDir::currentPath();
        QDir::setCurrent(scratch.path());
        TRequestSettings settings;
        settings.Passphrase = DemoPassphrase;
        settings.OrderMail = "ordini@qmx.example";
        settings.TechMail = "info@qmx.example";
        Configure(settings);
        app = std::make_unique<TRequestApp>(TSeams{dialogs, clock, machine, end}, std::move(settings));
        forms = std::make_unique<TFormSet>(*app);
        f = forms->FormOr.get();
    }

    void TearDown() override {
        forms.reset();
        app.reset();
        QDir::setCurrent(previousFolder);
    }

    // Settings a fixture of its own adds before the forms are created.
    virtual void Configure(TRequestSettings&) {}

    TRequestState& state() { return app->State; }

    // Fills every required field the way a user would, with a valid address typed twice alike.
    void FillFields(const QString& Mail = QStringLiteral("scuola@istituto.example")) {
        f->EdN1->setText(QStringLiteral("Istituto Comprensivo"));
        f->EdCgn1->setText(QStringLiteral("Plesso Nord"));
        f->EdN2->setText(QStringLiteral("Via Roma 1"));
        f->EdAdr->setText(QStringLiteral("Torino"));
        f->EdCity->setText(QStringLiteral("TO"));
        f->EdCountry->setText(QStringLiteral("Italia"));
        f->EdMail->setText(Mail);
        f->EdMail2->setText(Mail);
    }

    // Chooses a product, accepts the licence, consents and answers the question drawn.
    void Consent(QRadioButton* Product) {
        Product->click();
        f->CheckBoxLic->click();
        f->CheckBoxPriv->click();
    }

    void AnswerRight() {
        ASSERT_GE(state().intClc, 1);
        f->EdRis->setText(QString::fromLatin1(QuestionAnswer()));
    }

    const char* QuestionAnswer();

    bool Exists(const char* Name) const {
        return QFile::exists(QDir(scratch.path()).filePath(QString::fromLatin1(Name)));
    }

    std::string ReadBytes(const char* Name) const {
        std::ifstream in(QDir(scratch.path()).filePath(QString::fromLatin1(Name)).toStdString(),
                         std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    QTemporaryDir scratch;
    QString previousFolder;
    TScriptedDialogs dialogs;
    TFixedClock clock;
    TFixedMachine machine;
    TRecordingEnd end;
    std::unique_ptr<TRequestApp> app;
    std::unique_ptr<TFormSet> forms;
    TFormOr* f = nullptr;
};
