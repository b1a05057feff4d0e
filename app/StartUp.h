#pragma once

#include <functional>

class TApplication;

// Runs `steps`; an exception that escapes them is shown in the standard
// error box (one that is not a std::exception with an empty message). Always
// returns 0, the program's exit code.
int RunStartUpSteps(const std::function<void()> &steps);

// The program's start-up: creates the main window, the timer form and the
// data form, shows the main window and runs the message loop until the main
// window has closed. Returns 0.
int StartUp(TApplication &app);
