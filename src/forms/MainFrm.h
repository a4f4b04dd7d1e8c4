// The crypto workbench: lists its ciphers and hashes, encrypts and decrypts text lines, encrypts,
// decrypts and hashes files. Two panels cover its groups; the request path drives it from code.
#pragma once

#include <QWidget>

#include "engines/component.h"
#include "forms/app_context.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TDCP_blockcipher;
class TDCP_hash;

class TMainFrm : public QWidget {
    Q_OBJECT
public:
    explicit TMainFrm(TRequestApp& App);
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

    QGroupBox *CryptGrp, *HashGrp;
    QLabel *CInFileLbl, *COutFileLbl, *CAlgorithmLbl, *CPassphraseLbl;
    QLineEdit *CInFileBox, *COutFileBox, *CPassphraseBox;
    QPushButton *CInBrowseBtn, *COutBrowseBtn, *CEncryptBtn, *CDecryptBtn, *CEncryptStrBtn, *CDecryptStrBtn;
    QComboBox* CAlgorithmCBx;
    QPlainTextEdit* CStrings;
    QLabel *HInFileLbl, *HAlgorithmLbl, *HOutputLbl;
    QLineEdit *HInFileBox, *HOutputBox;
    QPushButton *HInBrowseBtn, *HHashBtn;
    QComboBox* HAlgorithmCBx;
    QLabel *Panel1, *Panel2;

private:
    TDCP_blockcipher& SelectedCipher() const;
    TDCP_hash& SelectedHash() const;
    void BuildControls();

    TRequestApp& fApp;
    TComponent fComponents{nullptr};
};
