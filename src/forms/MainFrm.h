// The crypto workbench: lists its ciphers and hashes, encrypts and decrypts text lines, encrypts,
// decrypts and hashes files. Two panels cover its groups; the request path drives it from code.
#pragma once

#include "base/component.h"
#include "forms/app_context.h"
#include "ui/form.h"

class TDCP_blockcipher;
class TDCP_hash;

class TMainFrm : public ui::TForm {
public:
    explicit TMainFrm(forms::TRequestApp& App);
    ~TMainFrm() override;

    void FormCreate();
    void CEncryptStrBtnClick();
    void CDecryptStrBtnClick();
    void CInBrowseBtnClick();
    void COutBrowseBtnClick();
    void CEncryptBtnClick();
    void CDecryptBtnClick();
    void HInBrowseBtnClick();
    void HHashBtnClick();

    // The owner of the algorithm objects (DCP_blowfish1, ..., DCP_sha11).
    TComponent& Components() { return fComponents; }

    ui::TGroupBox *CryptGrp, *HashGrp;
    ui::TLabel *CInFileLbl, *COutFileLbl, *CAlgorithmLbl, *CPassphraseLbl;
    ui::TEdit *CInFileBox, *COutFileBox, *CPassphraseBox;
    ui::TButton *CInBrowseBtn, *COutBrowseBtn, *CEncryptBtn, *CDecryptBtn, *CEncryptStrBtn, *CDecryptStrBtn;
    ui::TComboBox* CAlgorithmCBx;
    ui::TMemo* CStrings;
    ui::TLabel *HInFileLbl, *HAlgorithmLbl, *HOutputLbl;
    ui::TEdit *HInFileBox, *HOutputBox;
    ui::TButton *HInBrowseBtn, *HHashBtn;
    ui::TComboBox* HAlgorithmCBx;
    ui::TPanel *Panel1, *Panel2;

private:
    TDCP_blockcipher& SelectedCipher() const;
    TDCP_hash& SelectedHash() const;
    void BuildControls();

    forms::TRequestApp& fApp;
    TComponent fComponents{nullptr};
};
