#include "forms/FormOr.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>

#include "forms/FormFTP.h"
#include "forms/ForVerMail.h"
#include "forms/MainFrm.h"
#include "forms/controls.h"
#include "forms/seams_qt.h"
#include "engines/base.h"
#include "request/cp1252.h"
#include "request/mail_check.h"
#include "request/questions.h"
#include "request/request_text.h"

const std::array<TProduct, 9> Products{{
    {"RadioBOrvane", "ORVANE Lettore vocale della lingua italiana (con sintesi vocale TTS italiano)", 1, "700 Mb",
     "ORVANE-Lettore-vocale-della-lingua-italiana", false, true},
    {"RadioBTavello", "ORVANE TAVELLO (soft.per didattica con sintesi vocale TTS italiano)", 4, "900 Mb",
     "ORVANE-TAVELLO", false, true},
    {"RadioBMirento", "ORVANE MIRENTO (con sintesi vocale TTS italiano)", 38, "750 Mb", "ORVANE-MIRENTO", false, true},
    {"RadioBBrisale", "ORVANE Brisale (con sintesi vocale TTS italiano)", 40, "750 Mb", "ORVANE-Brisale", false, true},
    {"RadioBNumariaIta", "TAVELLO NUMARIA (in italiano)", 56, "40 Mb", "TAVELLO-NUMARIA-(italiano)", true, false},
    {"RadioBNumariaIng", "TAVELLO NUMARIA (english language)", 44, "40 Mb", "TAVELLO-NUMARIA-(English)", true, false},
    {"RadioBNumariaFra", "TAVELLO NUMARIA (language françaises)", 39, "40 Mb", "TAVELLO-NUMARIA-(francaises)", true,
     false},
    {"RadioBNumariaEsp", "TAVELLO NUMARIA (en español)", 53, "40 Mb", "TAVELLO-NUMARIA-(Espanol)", true, false},
    {"RadioBCorvenda", "ORVANE CORVENDA (con sintesi vocale TTS italiano)", 28, "750 Mb", "ORVANE-CORVENDA", false,
     false},
}};

namespace {

const QColor clNavy(0, 0, 128);
const QColor clBlue(0, 0, 255);
const QColor clRedText(255, 0, 0);
const QColor clInfoBk(255, 255, 225);
const QColor clActiveBorder(180, 180, 180);

const char* const LicenceText =
    "CONTRATTO DI LICENZA D'USO. Il presente contratto regola l'uso dei prodotti software di QMX SOFTWARE "
    "(ORVANE Lettore vocale, ORVANE TAVELLO, ORVANE MIRENTO, ORVANE Brisale, ORVANE CORVENDA, TAVELLO NUMARIA) "
    "forniti gratuitamente alle Scuole. La copia fornita può essere installata sul solo PC su cui è stata "
    "compilata la richiesta e non può essere ceduta, venduta o distribuita a terzi. Il software è fornito "
    "\"così com'è\", senza garanzie di alcun tipo; QMX SOFTWARE non risponde di danni derivanti dal suo uso. "
    "Accettando, l'utente dichiara di aver letto e di accettare le presenti condizioni.";

const char* const PrivacyText =
    "ITALIANO: Autorizzo QMX SOFTWARE al trattamento dei dati personali qui inseriti al solo fine di evadere "
    "la richiesta. ENGLISH: I authorize QMX SOFTWARE to process the personal data entered here for the sole "
    "purpose of handling this request. FRANÇAIS: J'autorise QMX SOFTWARE à traiter les données personnelles "
    "saisies ici dans le seul but de traiter cette demande. ESPAÑOL: Autorizo a QMX SOFTWARE a tratar los datos "
    "personales introducidos aquí con el único fin de atender esta solicitud.";

// The small dialog font the places of the form are measured for: 11 pixels, in a narrow sans-serif
// face where one is installed.
QFont DialogFont(int PixelSize = 11, bool Bold = false) {
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("DejaVu Sans Condensed"),
                      QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(PixelSize);
    font.setBold(Bold);
    return font;
}

constexpr int SmallPrint = 10;

QLabel* MakeLabel(QWidget* Parent, const char* Name, const QString& Caption, int Left, int Top,
                  const QColor& Colour = clNavy, int PixelSize = 11, bool Bold = false) {
    auto* label = new QLabel(Caption, Parent);
    label->setObjectName(QString::fromLatin1(Name));
    label->setFont(DialogFont(PixelSize, Bold));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Colour);
    label->setPalette(palette);
    label->move(Left, Top);
    label->adjustSize();
    return label;
}

QLineEdit* MakeEdit(QWidget* Parent, const char* Name, int Left, int Top, int Width, int Height = 21) {
    auto* edit = new QLineEdit(Parent);
    edit->setObjectName(QString::fromLatin1(Name));
    edit->setGeometry(Left, Top, Width, Height);
    return edit;
}

QFrame* MakeBevel(QWidget* Parent, const char* Name, int Left, int Top, int Width, int Height) {
    auto* bevel = new QFrame(Parent);
    bevel->setObjectName(QString::fromLatin1(Name));
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    bevel->setGeometry(Left, Top, Width, Height);
    bevel->setAttribute(Qt::WA_TransparentForMouseEvents);
    return bevel;
}

QCheckBox* MakeCheckBox(QWidget* Parent, const char* Name, const QString& Caption, int Left, int Top) {
    auto* box = new QCheckBox(Caption, Parent);
    box->setObjectName(QString::fromLatin1(Name));
    box->move(Left, Top);
    box->adjustSize();
    return box;
}

QPlainTextEdit* MakeInfoMemo(QWidget* Parent, const char* Name, const char* Text, int Left, int Top) {
    auto* memo = new QPlainTextEdit(QString::fromUtf8(Text), Parent);
    memo->setObjectName(QString::fromLatin1(Name));
    memo->setGeometry(Left, Top, 393, 41);
    memo->setReadOnly(true);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette palette = memo->palette();
    palette.setColor(QPalette::Base, clInfoBk);
    memo->setPalette(palette);
    return memo;
}

// The picture at the top left: the maker's initials on a navy ground.
QPixmap Logo() {
    QPixmap picture(90, 90);
    picture.fill(clNavy);
    QPainter painter(&picture);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(30);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("QMX"));
    return picture;
}

}  // namespace

TFormOr::TFormOr(TRequestApp& App) : fApp(App) {
    setObjectName(QStringLiteral("FormOr"));
    setWindowTitle(QStringLiteral(" QMX SOFTWARE - Modulo per richiesta fornitura gratuita riservato alle Scuole"));
    setFont(DialogFont());
    resize(515, 673);
    BuildControls();
    ConnectHandlers();
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* Window) { OnFocusWindowChanged(Window); });
    RunHandler(fApp.Seams.Dialogs, this, [this] { FormCreate(); });
}

void TFormOr::BuildControls() {
    const QString techMail = FromAnsi(fApp.Settings.TechMail);

    // Frames first, so they lie under the controls they frame.
    Bevel4 = MakeBevel(this, "Bevel4", 0, 0, 497, 633);
    Bevel1 = MakeBevel(this, "Bevel1", 8, 24, 481, 180);
    Bevel3 = MakeBevel(this, "Bevel3", 8, 208, 481, 342);
    Bevel2 = MakeBevel(this, "Bevel2", 8, 553, 233, 28);

    Label10 = MakeLabel(this, "Label10",
                        QStringLiteral("WARNING: fill out this form on the target PC, where you will install the required software"),
                        52, 1, clBlue, SmallPrint);
    Label6 = MakeLabel(this, "Label6",
                       QString::fromUtf8("Compilare questa form sul PC di destinazione, dove verrà installato il software richiesto"),
                       48, 12, clBlue, SmallPrint);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(12, 28, 45, 45);
    Image1->setScaledContents(true);
    Image1->setPixmap(Logo());

    // The catalogue button has no action; the panel above lies over it.
    BitBCatalogo = new QPushButton(QStringLiteral("Download Catalog"), this);
    BitBCatalogo->setObjectName(QStringLiteral("BitBCatalogo"));
    BitBCatalogo->setGeometry(200, 39, 153, 25);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setGeometry(64, 28, 417, 38);
    Panel1->setAutoFillBackground(true);
    Label8 = MakeLabel(Panel1, "Label8",
                       QStringLiteral("Enter all the required information accurately for sending free copy"), 8, 4);
    Label3 = MakeLabel(Panel1, "Label3",
                       QStringLiteral("Inserire con precisione tutti i dati richiesti per l'invio della copia gratuita"),
                       8, 20);

    LabEdN1 = MakeLabel(this, "LabEdN1", QStringLiteral("Name Surname/Company:"), 16, 76);
    EdN1 = MakeEdit(this, "EdN1", 152, 70, 161);
    EdCgn1 = MakeEdit(this, "EdCgn1", 312, 70, 169);
    EdAllDtHs = MakeEdit(this, "EdAllDtHs", 168, 70, 265);
    EdAllDtHs->hide();
    LabEdN2 = MakeLabel(this, "LabEdN2", QString::fromUtf8("Address (Street-Via-N°): "), 16, 100);
    EdN2 = MakeEdit(this, "EdN2", 152, 94, 329);
    LabAdr = MakeLabel(this, "LabAdr", QString::fromUtf8("Address (City-Country-Città):"), 16, 124);
    EdAdr = MakeEdit(this, "EdAdr", 152, 118, 161);
    EdCity = MakeEdit(this, "EdCity", 312, 118, 97);
    EdCountry = MakeEdit(this, "EdCountry", 408, 118, 73);
    EdProdQMX = MakeEdit(this, "EdProdQMX", 184, 122, 121);
    EdProdQMX->hide();
    LabMail2 = MakeLabel(this, "LabMail2", QStringLiteral("E-Mail (certificata):"), 16, 148);
    EdMail = MakeEdit(this, "EdMail", 152, 142, 329);
    LabMail = MakeLabel(this, "LabMail", QStringLiteral("   "), 152, 163, clRedText);
    LabMail->setMinimumWidth(329);
    LabMail3 = MakeLabel(this, "LabMail3", QStringLiteral("Rewrite E-Mail:"), 16, 185);
    EdMail2 = MakeEdit(this, "EdMail2", 152, 179, 329);

    Label1 = MakeLabel(this, "Label1", QStringLiteral("                   Select a product: - Seleziona un prodotto: "),
                       16, 212, clNavy, 13, true);
    RadioGroup1 = new QGroupBox(
        QStringLiteral(" Per ambienti operativi Windows: 9x/NT/ME/2000Prof/XP/Vista/Win7/Win8 a 32 e 64 bit  "), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setGeometry(16, 232, 465, 185);

    auto* productGroup = new QButtonGroup(this);
    productGroup->setExclusive(true);
    for (std::size_t i = 0; i < Products.size(); ++i) {
        const TProduct& product = Products[i];
        const QString caption =
            QString::fromUtf8(product.Text) + QString(product.Blanks, QLatin1Char(' ')) + QString::fromLatin1(product.Size);
        auto* button = new QRadioButton(caption, this);
        button->setObjectName(QString::fromLatin1(product.Name));
        button->setGeometry(32, 252 + 18 * int(i), 447, 17);
        button->setEnabled(product.Enabled);
        QPalette palette = button->palette();
        palette.setColor(QPalette::WindowText, clBlue);
        button->setPalette(palette);
        productGroup->addButton(button);
        ProductButtons[i] = button;
    }
    RadioBOrvane = ProductButtons[0];
    RadioBTavello = ProductButtons[1];
    RadioBMirento = ProductButtons[2];
    RadioBBrisale = ProductButtons[3];
    RadioBNumariaIta = ProductButtons[4];
    RadioBNumariaIng = ProductButtons[5];
    RadioBNumariaFra = ProductButtons[6];
    RadioBNumariaEsp = ProductButtons[7];
    RadioBCorvenda = ProductButtons[8];

    Bevel5 = MakeBevel(this, "Bevel5", 16, 426, 465, 31);
    LabelWord = MakeLabel(this, "LabelWord",
                          QString::fromUtf8(" Indicare se sul vostro PC è installato l'editor di testi \"Microsoft Word\" "
                                            "(MS Word di \"Office\"):  "),
                          24, 420);
    RadioBsi = MakeCheckBox(this, "RadioBsi", QString::fromUtf8("SI', sul mio PC è installato MSWord."), 32, 435);
    RadioBno = MakeCheckBox(this, "RadioBno", QString::fromUtf8("NO, sul mio PC non è installato MSWord"), 248, 435);
    SetWordQuestionVisible(false);

    Label4 = MakeLabel(this, "Label4", QStringLiteral("License"), 35, 474);
    MemoLic = MakeInfoMemo(this, "MemoLic", LicenceText, 88, 464);
    CheckBoxLic = MakeCheckBox(this, "CheckBoxLic", QStringLiteral("accepted"), 16, 488);
    Label5 = MakeLabel(this, "Label5", QStringLiteral("Privacy"), 43, 512);
    MemoPriv = MakeInfoMemo(this, "MemoPriv", PrivacyText, 88, 504);
    CheckBoxPriv = MakeCheckBox(this, "CheckBoxPriv", QStringLiteral("authorized"), 16, 528);

    Label13 = MakeLabel(this, "Label13", QStringLiteral("Answer the question ->"), 12, 553);
    Label15 = MakeLabel(this, "Label15", QStringLiteral("Risolvi l'operazione   ->"), 12, 566);
    QFont bold = font();
    bold.setBold(true);
    EdOp = MakeEdit(this, "EdOp", 120, 555, 65, 24);
    EdOp->setReadOnly(true);
    EdOp->setFont(bold);
    QPalette grey = EdOp->palette();
    grey.setColor(QPalette::Base, clActiveBorder);
    EdOp->setPalette(grey);
    Label7 = MakeLabel(this, "Label7", QStringLiteral("="), 187, 557);
    EdRis = MakeEdit(this, "EdRis", 198, 555, 41, 24);
    EdRis->setFont(bold);

    Button1 = new QPushButton(QStringLiteral("Request free Sw - Richiedi Sw gratuito"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(248, 554, 241, 25);
    Button1->setFont(bold);
    QPalette navy = Button1->palette();
    navy.setColor(QPalette::ButtonText, clNavy);
    Button1->setPalette(navy);

    Label9 = MakeLabel(this, "Label9",
                       QStringLiteral("To proceed with the order is essential to correctly complete each field."), 96, 584,
                       clBlue, SmallPrint);
    Label2 = MakeLabel(this, "Label2",
                       QString::fromUtf8("Per procedere all'ordine è indispensabile compilare correttamente ogni campo. "),
                       80, 595, clBlue, SmallPrint);
    Label11 = MakeLabel(this, "Label11", QStringLiteral("In case of difficulty in filling write to QMX SOFTWARE:  ") + techMail,
                        72, 607, clNavy, SmallPrint);
    Label12 = MakeLabel(this, "Label12",
                        QString::fromUtf8("In caso di difficoltà nella compilazione scrivere a QMX SOFTWARE:  ") + techMail,
                        48, 618, clNavy, SmallPrint);
}

void TFormOr::ConnectHandlers() {
    const auto onText = [this](QLineEdit* Edit, void (TFormOr::*Handler)()) {
        connect(Edit, &QLineEdit::textChanged, this,
                [this, Handler] { RunHandler(fApp.Seams.Dialogs, this, [this, Handler] { (this->*Handler)(); }); });
    };
    onText(EdN1, &TFormOr::EdN1Change);
    onText(EdN2, &TFormOr::EdN2Change);
    onText(EdAdr, &TFormOr::EdAdrChange);
    onText(EdProdQMX, &TFormOr::EdProdQMXChange);
    onText(EdMail, &TFormOr::EdMailChange);
    onText(EdMail2, &TFormOr::EdMail2Change);
    onText(EdRis, &TFormOr::EdRisChange);

    // Check boxes: toggled is emitted for a user's click and for a change from code alike.
    const auto onToggle = [this](QCheckBox* Box, void (TFormOr::*Handler)()) {
        connect(Box, &QCheckBox::toggled, this,
                [this, Handler] { RunHandler(fApp.Seams.Dialogs, this, [this, Handler] { (this->*Handler)(); }); });
    };
    onToggle(CheckBoxLic, &TFormOr::CheckBoxLicClick);
    onToggle(CheckBoxPriv, &TFormOr::CheckBoxPrivClick);
    onToggle(RadioBsi, &TFormOr::RadioBsiClick);
    onToggle(RadioBno, &TFormOr::RadioBnoClick);

    for (std::size_t i = 0; i < ProductButtons.size(); ++i)
        connect(ProductButtons[i], &QRadioButton::toggled, this, [this, i](bool Checked) {
            if (Checked) RunHandler(fApp.Seams.Dialogs, this, [this, i] { ProductClick(i); });
        });

    connect(Button1, &QPushButton::clicked, this,
            [this] { RunHandler(fApp.Seams.Dialogs, this, [this] { Button1Click(); }); });
}

// ---- lifecycle

void TFormOr::FormCreate() {
    for (QLineEdit* edit : {EdN1, EdN2, EdAdr, EdMail, EdMail2}) SetText(edit, QString());
    SetChecked(CheckBoxLic, false);
    SetChecked(CheckBoxPriv, false);
    fApp.State.Fl_Chioc = false;
    Button1->setEnabled(true);
}

void TFormOr::FormActivate() {
    const QSize frame = frameGeometry().size() - size();
    resize(Bevel4->width() + 35 - frame.width(), Bevel4->height() + 55 - frame.height());
    ProcessMessages();
    LabMail->setText(QString());
    EdN1->setFocus();
}

// The form's activation handler runs the first time the form gets the focus and each time the focus
// comes back to it from another window of the program; not when a system box closes, nor when the
// user returns from another program. Qt activates the window in all of these cases, so the window
// that had the focus before is remembered here.
void TFormOr::OnFocusWindowChanged(QWindow* Window) {
    if (!Window || Window == windowHandle()) return;
    fBackFromProgramForm = !Window->property(SystemBoxProperty).toBool();
}

bool TFormOr::event(QEvent* Event) {
    if (Event->type() == QEvent::WindowActivate) {
        const bool run = !fActivatedOnce || fBackFromProgramForm;
        fActivatedOnce = true;
        fBackFromProgramForm = false;
        if (run) RunHandler(fApp.Seams.Dialogs, this, [this] { FormActivate(); });
    } else if (Event->type() == QEvent::WindowDeactivate) {
        // Leaving for another program: nothing comes back from there.
        fBackFromProgramForm = false;
    }
    return QWidget::event(Event);
}

void TFormOr::closeEvent(QCloseEvent* Event) {
    bool canClose = false;
    RunHandler(fApp.Seams.Dialogs, this, [this, &canClose] { FormCloseQuery(canClose); });
    if (!canClose) {
        Event->ignore();
        return;
    }
    Event->accept();
    emit Closed();
}

bool TFormOr::AskSystemQuestion(const QString& Text, const QString& Caption) {
    return fApp.Seams.Dialogs.AskYesNo(this, Text, Caption);
}

void TFormOr::FormCloseQuery(bool& CanClose) {
    UpdateWordFlag();
    if (!Complete()) {
        const QString text = QStringLiteral(
            "The data have NOT been sent.\r\nI dati NON sono stati inviati.\r\n"
            "WOULD YOU LIKE TO COMPLETE THE PROCEDURE?\r\nVUOI COMPLETARE LA PROCEDURA?");
        if (AskSystemQuestion(text, QString(23, QLatin1Char(' ')) + QStringLiteral("QMX SOFTWARE"))) {
            CanClose = false;
        } else {
            CanClose = true;
            fApp.Seams.End.Halt(0);
        }
        return;
    }
    AskSystemQuestion(QStringLiteral("Chiudere?"), QString(19, QLatin1Char(' ')) + QStringLiteral("QMX SOFTWARE"));
    CanClose = true;
}

// ---- live checks

void TFormOr::EdN1Change() {
    Unmark(Label6);
    Unmark(LabEdN1);
}

void TFormOr::EdN2Change() {
    Unmark(Label6);
    Unmark(LabEdN2);
}

void TFormOr::EdAdrChange() {
    Unmark(Label6);
    Unmark(LabAdr);
}

void TFormOr::EdProdQMXChange() { Unmark(Label6); }

void TFormOr::EdMailChange() {
    Unmark(Label6);
    Unmark(LabMail2);
    LabMail->setText(QString());
}

void TFormOr::EdMail2Change() { Unmark(LabMail3); }

void TFormOr::CheckBoxLicClick() {
    Unmark(Label6);
    Unmark(CheckBoxLic);
    if (EdProdQMX->text().isEmpty()) Mark(Label1);
}

void TFormOr::RadioBsiClick() {
    if (RadioBsi->isChecked()) SetChecked(RadioBno, false);
    ProcessMessages();
    Unmark(LabelWord);
}

void TFormOr::RadioBnoClick() {
    if (RadioBno->isChecked()) SetChecked(RadioBsi, false);
    ProcessMessages();
    Unmark(LabelWord);
}

void TFormOr::ProductClick(std::size_t Index) {
    SetText(EdProdQMX, QString::fromLatin1(Products.at(Index).Code));
    Unmark(Label6);
    Unmark(Label1);
    SetChecked(CheckBoxPriv, false);
    SetWordQuestionVisible(Products.at(Index).AsksWord);
}

void TFormOr::SetWordQuestionVisible(bool Visible) {
    for (QWidget* control : std::initializer_list<QWidget*>{LabelWord, Bevel5, RadioBsi, RadioBno}) control->setVisible(Visible);
}

bool TFormOr::WordProductSelected() const {
    for (std::size_t i = 0; i < Products.size(); ++i)
        if (Products[i].AsksWord && ProductButtons[i]->isChecked()) return true;
    return false;
}

// ---- the arithmetic challenge

void TFormOr::CheckBoxPrivClick() {
    TRequestState& state = fApp.State;
    LabMail->setText(QString());
    SetText(EdRis, QString());
    Unmark(Label6);
    Unmark(CheckBoxPriv);
    fApp.ForVerMail->BitBVerMailClick();
    if (!state.Fl_Chioc || !state.Fl_Risp || state.Fl_UpperT) Mark(LabMail2);
    fApp.ForVerMail->BitBVerMailClick();
    if (EdMail2->text() != EdMail->text()) {
        SetText(EdMail2, QString());
        Mark(LabMail3);
        SetChecked(CheckBoxPriv, false);
    }
    if (EdMail2->text() == EdMail->text() && !state.Fl_UpperT) {
        Unmark(LabMail2);
        Unmark(LabMail3);
    }
    ControlMail(ToAnsi(EdMail->text()), state);
    if (EdProdQMX->text().isEmpty()) Mark(Label1);
    const bool ready = !EdN1->text().isEmpty() && !EdN2->text().isEmpty() && !EdAdr->text().isEmpty() &&
                       !EdMail->text().isEmpty() && !EdMail2->text().isEmpty() && EdMail2->text() == EdMail->text() &&
                       !EdProdQMX->text().isEmpty() && CheckBoxLic->isChecked();
    if (ready) DrawAQuestion();
    if (state.intClc >= 1 && state.intClc <= 30) SetText(EdOp, QString::fromLatin1(QuestionAt(state.intClc).Text));
    EdRis->setFocus();
    ProcessMessages();
}

void TFormOr::DrawAQuestion() {
    fApp.State.intClc = 0;
    fApp.State.intClc = DrawQuestion(fApp.State.RandSeed, fApp.Seams.Clock.LongTimeText());
}

void TFormOr::EdRisChange() {
    TRequestState& state = fApp.State;
    if (EdRis->text().isEmpty()) {
        state.Fl_Risp = false;
    } else {
        Unmark(Label13);
        ProcessMessages();
        if (state.intClc >= 1 && state.intClc <= 30) state.Fl_Risp = IsRightAnswer(state.intClc, ToAnsi(EdRis->text()));
    }
    ProcessMessages();
}

// ---- machine identification

std::string TFormOr::GetLocalIP() {
    std::string address = fApp.Seams.Machine.LocalIPv4();
    if (!address.empty()) fApp.State.LocalIp = address;
    return address;
}

std::string TFormOr::GetHardDiskSerial(char /*DriveLetter: the system volume is the root here*/) {
    const TVolumeInfo volume = fApp.Seams.Machine.SystemVolume();
    fApp.State.DtH = VolumeDescription(Cp1252FromUtf8(volume.Label), volume.Serial);
    return fApp.State.DtH;
}

void TFormOr::ReadHardwareProfile() { SetText(EdAllDtHs, FromAnsi(HwProfileIdOf(fApp.Seams.Machine.HardwareProfileGuid()))); }

// ---- the submission

void TFormOr::UpdateWordFlag() {
    if (!WordProductSelected()) {
        // No product asks the question: nothing can be missing for it.
        fApp.State.Fl_Word = false;
        return;
    }
    const bool answered = RadioBsi->isChecked() || RadioBno->isChecked();
    if (answered)
        Unmark(LabelWord);
    else
        Mark(LabelWord);
    fApp.State.Fl_Word = !answered;
}

bool TFormOr::Complete() const {
    TRequestEntries entries;
    entries.EdN1 = ToAnsi(EdN1->text());
    entries.EdN2 = ToAnsi(EdN2->text());
    entries.EdAdr = ToAnsi(EdAdr->text());
    entries.EdMail = ToAnsi(EdMail->text());
    entries.EdMail2 = ToAnsi(EdMail2->text());
    entries.EdProdQMX = ToAnsi(EdProdQMX->text());
    entries.CheckBoxLic = CheckBoxLic->isChecked();
    entries.CheckBoxPriv = CheckBoxPriv->isChecked();
    return RequestComplete(fApp.State, entries);
}

void TFormOr::Button1Click() {
    LabMail->setText(QString());
    if (EdMail2->text() != EdMail->text()) SetText(EdMail2, QString());
    Button1->setEnabled(false);
    ProcessMessages();
    fApp.FormFTP->ftpAllDtHs->clear();
    fApp.FormFTP->MemAllDtT->clear();
    GetLocalIP();
    ProcessMessages();
    ControlMail(ToAnsi(EdMail->text()), fApp.State);
    fApp.ForVerMail->BitBVerMailClick();
    UpdateWordFlag();
    if (Complete())
        AcceptancePath();
    else
        RefusalPath();
}

void TFormOr::RefusalPath() {
    TRequestState& state = fApp.State;
    Button1->setEnabled(true);
    if (state.Fl_UpperT) {
        Mark(LabMail2);
        Mark(LabMail3);
        LabMail->setText(QStringLiteral("Use lowercase!"));
    }
    if (!state.Fl_Chioc || !state.Fl_Risp || state.Fl_UpperT) {
        Mark(LabMail2);
        SetChecked(CheckBoxLic, false);
        SetChecked(CheckBoxPriv, false);
        Mark(CheckBoxLic);
        Mark(CheckBoxPriv);
        SetText(EdRis, QString());
        Mark(Label13);
        state.Fl_Risp = false;
    }
    if (!state.Fl_Chioc) Mark(LabMail2);
    if (EdN1->text().isEmpty()) Mark(LabEdN1);
    if (EdN2->text().isEmpty()) Mark(LabEdN2);
    if (EdAdr->text().isEmpty()) Mark(LabAdr);
    if (EdMail->text().isEmpty()) Mark(LabMail2);
    if (EdMail2->text().isEmpty()) Mark(LabMail3);
    if (EdMail2->text() != EdMail->text()) Mark(LabMail3);
    if (EdProdQMX->text().isEmpty()) Mark(Label6);
    if (WordProductSelected() && !RadioBsi->isChecked() && !RadioBno->isChecked()) Mark(LabelWord);
    if (!CheckBoxLic->isChecked()) Mark(CheckBoxLic);
    if (!CheckBoxPriv->isChecked()) Mark(CheckBoxPriv);
}

void TFormOr::AcceptancePath() {
    TRequestState& state = fApp.State;
    TFormFTP& ftp = *fApp.FormFTP;
    TMainFrm& workbench = *fApp.MainFrm;

    GetHardDiskSerial('c');
    state.DtHDs = VolumeSerialOf(state.DtH);
    ReadHardwareProfile();
    state.VarData = RequestDateTime(fApp.Seams.Clock.DateTimeText());
    ftp.ftpAllDtHs->clear();
    ProcessMessages();

    if (WordProductSelected()) {
        if (RadioBsi->isChecked())
            SetText(EdProdQMX, EdProdQMX->text() + QStringLiteral("_SI_Word"));
        else if (RadioBno->isChecked())
            SetText(EdProdQMX, EdProdQMX->text() + QStringLiteral("_NO_Word"));
    }

    TRequestFields fields;
    fields.EdN1 = ToAnsi(EdN1->text());
    fields.EdCgn1 = ToAnsi(EdCgn1->text());
    fields.EdN2 = ToAnsi(EdN2->text());
    fields.EdAdr = ToAnsi(EdAdr->text());
    fields.EdCity = ToAnsi(EdCity->text());
    fields.EdCountry = ToAnsi(EdCountry->text());
    fields.EdMail = ToAnsi(EdMail->text());
    fields.EdProdQMX = ToAnsi(EdProdQMX->text());
    fields.EdAllDtHs = ToAnsi(EdAllDtHs->text());
    for (const std::string& line : ComposeRequestLines(state, fields)) AddMemoLine(ftp.ftpAllDtHs, line);
    ProcessMessages();

    workbench.CStrings->setPlainText(ftp.ftpAllDtHs->toPlainText());
    ProcessMessages();

    state.SetPassphrasePieces(fApp.Settings.Passphrase);
    {
        std::string passphrase = state.JoinedPassphrase();
        workbench.CPassphraseBox->setText(FromAnsi(passphrase));
        qmx::wipe(passphrase.data(), passphrase.size(), 0);
    }
    ProcessMessages();
    state.ClearPassphrasePieces();

    workbench.show();
    ProcessMessages();
    workbench.CEncryptStrBtnClick();
    ProcessMessages();

    workbench.CPassphraseBox->clear();
    ProcessMessages();
    ftp.MemAllDtT->clear();
    ProcessMessages();

    SaveDialog1FileName = QString::fromLatin1(RequestFileName);
    std::string requestFile;
    for (const std::string& line : MemoLines(workbench.CStrings)) requestFile += line + "\r\n";
    WriteWholeFile(SaveDialog1FileName, requestFile);
    ProcessMessages();

    ftp.ftpAllDtHs->clear();
    ftp.MemAllDtT->clear();
    workbench.CStrings->clear();
    ProcessMessages();
    workbench.hide();

    fApp.Seams.Dialogs.ShowMessage(this, FromAnsi(InstructionMessage(fApp.Settings.OrderMail, fApp.Settings.TechMail)));

    ProcessMessages();
    SetMemoText(ftp.MemAllDtT, InstructionsFileText(fApp.Settings.OrderMail, fApp.Settings.TechMail));
    ProcessMessages();

    SaveDialog1FileName = QString::fromLatin1(InstructionsFileName);
    WriteWholeFile(SaveDialog1FileName, MemoText(ftp.MemAllDtT));
    ProcessMessages();

    fApp.Seams.Clock.Sleep(1000);
    ProcessMessages();

    CloseForm(&ftp);
    ProcessMessages();
    CloseForm(&workbench);
    ProcessMessages();
    CloseForm(this);
}
