// The real seams: Qt's modal boxes and file dialogs, the local clock, ending the event loop.
#pragma once

#include "forms/seams.h"

class TQtDialogs final : public TDialogs {
public:
    bool AskYesNo(QWidget* Parent, const QString& Text, const QString& Caption) override;
    void ShowMessage(QWidget* Parent, const QString& Text) override;
    void ShowInformation(QWidget* Parent, const QString& Text) override;
    void ShowError(QWidget* Parent, const QString& Text) override;
    std::optional<QString> InputQuery(QWidget* Parent, const QString& Caption, const QString& Prompt,
                                      const QString& Default) override;
    std::optional<QString> OpenFileName(QWidget* Parent, const QString& Filter) override;
    std::optional<QString> SaveFileName(QWidget* Parent, const QString& Filter) override;
};

// Date and time in the user's locale where its formats keep the shapes the request relies on (a
// ten-character date, two-digit time fields), otherwise in dd/MM/yyyy and HH:mm:ss.
class TQtClock final : public TClock {
public:
    std::string LongTimeText() override;
    std::string DateTimeText() override;
    void Sleep(int Milliseconds) override;
};

class TQtProgramEnd final : public TProgramEnd {
public:
    void Halt(int ExitCode) override;
};

// The property that marks the window of a system box (see TDialogs::AskYesNo).
inline constexpr const char* SystemBoxProperty = "qmxSystemBox";
