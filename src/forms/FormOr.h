// The request form: the main window on which a school fills in its request.
#pragma once

#include <QWidget>
#include <array>
#include <string>

#include "forms/app_context.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// One product button: its caption, the code written to EdProdQMX, and whether it asks whether a word
// processor is installed.
struct TProduct {
    const char* Name;
    const char* Text;  // UTF-8; the caption is Text, Blanks blanks, Size
    int Blanks;
    const char* Size;
    const char* Code;
    bool Enabled;
    bool AsksWord;
};
extern const std::array<TProduct, 9> Products;

class TFormOr : public QWidget {
    Q_OBJECT
public:
    explicit TFormOr(TRequestApp& App);

    // Handlers. Each runs when its control's value really changes, by the user or from code.
    void FormCreate();
    void FormActivate();
    void FormCloseQuery(bool& CanClose);
    void EdN1Change();
    void EdN2Change();
    void EdAdrChange();
    void EdProdQMXChange();
    void EdMailChange();
    void EdMail2Change();
    void CheckBoxLicClick();
    void CheckBoxPrivClick();
    void EdRisChange();
    void RadioBsiClick();
    void RadioBnoClick();
    // The handler of the nine product buttons, Index in the order of Products.
    void ProductClick(std::size_t Index);
    // The submission.
    void Button1Click();

    // Controls, named as on the form.
    QLabel *Label10, *Label6, *Label8, *Label3, *LabEdN1, *LabEdN2, *LabAdr, *LabMail2, *LabMail, *LabMail3;
    QLabel *Label1, *LabelWord, *Label4, *Label5, *Label13, *Label15, *Label7, *Label9, *Label2, *Label11, *Label12;
    QLabel* Image1;
    QFrame *Bevel1, *Bevel2, *Bevel3, *Bevel4, *Bevel5, *Panel1;
    QPushButton *BitBCatalogo, *Button1;
    QLineEdit *EdN1, *EdCgn1, *EdAllDtHs, *EdN2, *EdAdr, *EdCity, *EdCountry, *EdProdQMX, *EdMail, *EdMail2;
    QLineEdit *EdOp, *EdRis;
    QGroupBox* RadioGroup1;
    std::array<QRadioButton*, 9> ProductButtons{};
    QRadioButton *RadioBOrvane, *RadioBTavello, *RadioBMirento, *RadioBBrisale, *RadioBNumariaIta;
    QRadioButton *RadioBNumariaIng, *RadioBNumariaFra, *RadioBNumariaEsp, *RadioBCorvenda;
    QCheckBox *RadioBsi, *RadioBno, *CheckBoxLic, *CheckBoxPriv;
    QPlainTextEdit *MemoLic, *MemoPriv;
    // The name of the file a submission is about to write (the never-shown save dialog's file name).
    QString SaveDialog1FileName;

signals:
    // The form has closed: as the main window, that ends the program.
    void Closed();

protected:
    bool event(QEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;

private:
    void BuildControls();
    void ConnectHandlers();
    void SetWordQuestionVisible(bool Visible);
    bool WordProductSelected() const;
    void UpdateWordFlag();
    bool Complete() const;
    void RefusalPath();
    void AcceptancePath();
    void DrawAQuestion();
    std::string GetLocalIP();
    std::string GetHardDiskSerial(char DriveLetter);
    void ReadHardwareProfile();
    bool AskSystemQuestion(const QString& Text, const QString& Caption);
    void OnFocusWindowChanged(class QWindow* Window);

    TRequestApp& fApp;
    bool fActivatedOnce = false;
    // Whether the window that last had the focus before this form came back is a form of the program
    // (not a system box, not another program).
    bool fBackFromProgramForm = false;
};
