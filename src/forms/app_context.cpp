#include "forms/app_context.h"

#include "forms/ForVerMail.h"
#include "forms/FormFTP.h"
#include "forms/FormOr.h"
#include "forms/MainFrm.h"

using namespace forms;
using namespace qmx::request;

TFormSet::TFormSet(TRequestApp& App) : fApp(App) {
    FormOr = std::make_unique<TFormOr>(App);
    App.FormOr = FormOr.get();
    FormFTP = std::make_unique<TFormFTP>(App);
    App.FormFTP = FormFTP.get();
    ForVerMail = std::make_unique<TForVerMail>(App);
    App.ForVerMail = ForVerMail.get();
    MainFrm = std::make_unique<TMainFrm>(App);
    App.MainFrm = MainFrm.get();
}

TFormSet::~TFormSet() {
    fApp.MainFrm = nullptr;
    MainFrm.reset();
    fApp.ForVerMail = nullptr;
    ForVerMail.reset();
    fApp.FormFTP = nullptr;
    FormFTP.reset();
    fApp.FormOr = nullptr;
    FormOr.reset();
}
