// What the four forms share: the application object, the seams, the request state, the settings, and
// each other (the forms reach one another through their controls, as the request path needs).
#pragma once

#include <memory>
#include <utility>

#include "request/settings.h"
#include "request/state.h"
#include "system/machine.h"
#include "ui/application.h"
#include "ui/seams.h"

class TFormOr;
class TFormFTP;
class TForVerMail;
class TMainFrm;

namespace forms {

struct TSeams {
    ui::TClock& Clock;
    qmx::system::TMachineInfo& Machine;
    ui::TProgramEnd& End;
};

struct TRequestApp {
    TRequestApp(ui::TApplication& Application, TSeams S, qmx::request::TRequestSettings Config)
        : Ui(Application), Seams(S), Settings(std::move(Config)) {}

    ui::TApplication& Ui;
    TSeams Seams;
    qmx::request::TRequestSettings Settings;
    qmx::request::TRequestState State;

    TFormOr* FormOr = nullptr;
    TFormFTP* FormFTP = nullptr;
    TForVerMail* ForVerMail = nullptr;
    TMainFrm* MainFrm = nullptr;
};

// The four forms, created in the order FormOr, FormFTP, ForVerMail, MainFrm (each running its own
// creation handler before the next is created) and destroyed in the reverse order.
struct TFormSet {
    explicit TFormSet(TRequestApp& App);
    ~TFormSet();
    TFormSet(const TFormSet&) = delete;
    TFormSet& operator=(const TFormSet&) = delete;

    std::unique_ptr<TFormOr> FormOr;
    std::unique_ptr<TFormFTP> FormFTP;
    std::unique_ptr<TForVerMail> ForVerMail;
    std::unique_ptr<TMainFrm> MainFrm;

private:
    TRequestApp& fApp;
};

}  // namespace forms
