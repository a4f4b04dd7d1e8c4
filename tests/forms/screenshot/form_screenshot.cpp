// Fills the request form as a school would and saves the window's picture (docs/request-form.png):
//   xvfb-run -a build/tests/forms/form_screenshot docs/request-form.png
#include <QApplication>
#include <QPixmap>
#include <QTest>
#include <QWidget>

#include "forms/FormOr.h"
#include "forms/app_context.h"
#include "request/questions.h"
#include "support/ui_driver.h"
#include "ui/qt/qt_backend.h"

using namespace qmx::request;
using namespace qmx::system;
using namespace forms;

namespace {

// Constant times make whatever the form reads from the clock the same on every run, and Sleep
// returns at once.
class TNoClock final : public ui::TClock {
public:
    std::string LongTimeText() override { return "10:22:37"; }
    std::string DateTimeText() override { return "14/12/2026 09.30.15"; }
    void Sleep(int) override {}
};

class TNoMachine final : public TMachineInfo {
public:
    std::string LocalIPv4() override { return "192.168.1.20"; }
    TVolumeInfo SystemVolume() override { return {"", 0}; }
    std::string HardwareProfileGuid() override { return ""; }
};

class TNoEnd final : public ui::TProgramEnd {
public:
    // Returns to its caller, so the program goes on to save the picture even if the form asks to
    // end.
    void Halt(int) override {}
};

}  // namespace

int main(int argc, char** argv) {
    // Exit code 2 means a wrong number of arguments; 1 means that the form could not be activated
    // or the picture not saved.
    if (argc != 2) return 2;
    QApplication qt(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QMXReg_Ord2"));
    ui::qt::TQtBackend backend;
    ui::qt::TQtDialogs dialogs;
    // Locals are destroyed in reverse order, so the clock, machine and end declared here outlive
    // the application and forms that receive them.
    TNoClock clock;
    TNoMachine machine;
    TNoEnd end;
    ui::TApplication application(backend, dialogs);
    backend.Attach(application);
    TRequestSettings settings;
    settings.Passphrase = "Demo-key";
    settings.OrderMail = "ordini@qmx.example";
    settings.TechMail = "info@qmx.example";
    TRequestApp app(application, TSeams{clock, machine, end}, std::move(settings));
    TFormSet forms(app);
    TFormOr& f = *forms.FormOr;
    if (!qmxtest::Activate(f)) return 1;
    qmxtest::Type(*f.EdN1, "Istituto Comprensivo");
    qmxtest::Type(*f.EdCgn1, "Plesso Nord");
    qmxtest::Type(*f.EdN2, "Via Roma 1");
    qmxtest::Type(*f.EdAdr, "Torino");
    qmxtest::Type(*f.EdCity, "TO");
    qmxtest::Type(*f.EdCountry, "Italia");
    qmxtest::Type(*f.EdMail, "segreteria@istituto.example");
    qmxtest::Type(*f.EdMail2, "segreteria@istituto.example");
    // The product comes before the two consents: ticking the licence without one marks the product
    // label, and changing product later withdraws the privacy consent.
    qmxtest::Click(*f.RadioBNumariaIta);
    qmxtest::Click(*f.CheckBoxLic);
    qmxtest::Click(*f.CheckBoxPriv);
    // Looks the answer up by the index of the question in the state, so it fits whichever question
    // was put.
    qmxtest::Type(*f.EdRis, QuestionAt(app.State.intClc).Answer);
    // Runs the event loop for 300 ms so that pending layout and paint events are handled before
    // the grab.
    QTest::qWait(300);
    const bool saved = ui::qt::WidgetOf(f)->grab().save(QString::fromLocal8Bit(argv[1]));
    return saved ? 0 : 1;
}
