// The message loop: the layer's keyboard navigation first, then the dialog keys Windows handles itself,
// then the message.
#pragma once

#include "ui/win32/win32_windows.h"

namespace ui::win32 {

class TWin32Core;

class TMessageLoop {
public:
    explicit TMessageLoop(TWin32Core& Core) : fCore(Core) {}

    // Handles the waiting messages and returns; a quit message is left for the loop around.
    void ProcessMessages();
    // Runs until Quit; returns its exit code.
    int Run();
    void Quit();

private:
    void Dispatch(MSG& Message);

    TWin32Core& fCore;
    int fLoops = 0;
};

}  // namespace ui::win32
