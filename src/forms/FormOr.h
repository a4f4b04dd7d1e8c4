// The request form: the main window on which a school fills in its request.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "forms/app_context.h"
#include "request/form_data.h"
#include "ui/form.h"

class TFormOr : public ui::TForm {
public:
    explicit TFormOr(forms::TRequestApp& App);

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
    ui::TLabel *Label10, *Label6, *Label8, *Label3, *LabEdN1, *LabEdN2, *LabAdr, *LabMail2, *LabMail,
        *LabMail3;
    ui::TLabel *Label1, *LabelWord, *Label4, *Label5, *Label13, *Label15, *Label7, *Label9, *Label2, *Label11,
        *Label12;
    ui::TImage* Image1;
    ui::TBevel *Bevel1, *Bevel2, *Bevel3, *Bevel4, *Bevel5;
    ui::TPanel* Panel1;
    ui::TBitBtn* BitBCatalogo;
    ui::TButton* Button1;
    ui::TEdit *EdN1, *EdCgn1, *EdAllDtHs, *EdN2, *EdAdr, *EdCity, *EdCountry, *EdProdQMX, *EdMail, *EdMail2;
    ui::TEdit *EdOp, *EdRis;
    ui::TGroupBox* RadioGroup1;
    std::array<ui::TRadioButton*, 9> ProductButtons{};
    ui::TRadioButton *RadioBOrvane, *RadioBTavello, *RadioBMirento, *RadioBBrisale, *RadioBNumariaIta;
    ui::TRadioButton *RadioBNumariaIng, *RadioBNumariaFra, *RadioBNumariaEsp, *RadioBCorvenda;
    ui::TCheckBox *RadioBsi, *RadioBno, *CheckBoxLic, *CheckBoxPriv;
    ui::TMemo *MemoLic, *MemoPriv;
    // The name of the file a submission is about to write (the never-shown save dialog's file name).
    std::string SaveDialog1FileName;

private:
    void BuildControls();
    void NameTheFields();
    std::string RefusalAnnouncement(bool ConsentsTakenBack) const;
    void ShowQuestion(const std::string& Question, bool Drawn);
    void SetWordQuestionVisible(bool Visible);
    bool WordProductSelected() const;
    void UpdateWordFlag();
    // The boxes as typed.
    qmx::request::TRequestEntries Entries() const;
    bool Complete() const;
    void RefusalPath();
    void AcceptancePath();
    void DrawAQuestion();
    std::string GetLocalIP();
    std::string GetHardDiskSerial(char DriveLetter);
    void ReadHardwareProfile();
    void ProcessMessages() { fApp.Ui.ProcessMessages(); }
    // The boxes the school types the request's text into (the repeated address included).
    std::array<ui::TEdit*, 8> SentBoxes() const;
    // Marks the label of every box holding a character that Windows-1252 cannot hold and names the
    // first such character on LabMail; clears what it marked and said once the text can be sent.
    void ShowForeignCharacters();

    forms::TRequestApp& fApp;
    std::vector<ui::TLabel*> fForeignMarks;
    std::string fForeignMessage;
};
