// Modal boxes for tests of the control layer that play no dialogs: every question answered Yes, every
// file and input box cancelled, and the errors kept for the test to read.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ui/seams.h"

namespace qmxtest {

class TErrorRecordingDialogs final : public ui::TDialogs {
public:
    std::vector<std::string> Errors;
    bool AskYesNo(ui::TForm*, const std::string&, const std::string&) override { return true; }
    void ShowMessage(ui::TForm*, const std::string&) override {}
    void ShowInformation(ui::TForm*, const std::string&) override {}
    void ShowError(ui::TForm*, const std::string& Text) override { Errors.push_back(Text); }
    std::optional<std::string> InputQuery(ui::TForm*, const std::string&, const std::string&,
                                          const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::string> OpenFileName(ui::TForm*, const std::string&) override { return std::nullopt; }
    std::optional<std::string> SaveFileName(ui::TForm*, const std::string&) override { return std::nullopt; }
};

}  // namespace qmxtest
