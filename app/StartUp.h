#pragma once

#include <functional>

class TApplication;

// Runs `steps`; an exception that escapes them is shown in the standard
// error box (one that is not a std::exception with an empty message). Always
// returns 0, the program's exit code.
int RunStartUpSteps(const std::function<void()> &steps);

// The program's entry. The program takes no arguments and ignores any it is
// given: Qt never sees them, so an option such as "-platform" can neither
// change nor end the program. Inside the start-up guard the application
// object is created from the program's name alone, then `steps` run with it;
// an exception from either is shown as RunStartUpSteps shows it. Returns 0.
int RunProgram(int argc, char **argv, const std::function<void(TApplication &)> &steps);

// The program's start-up: creates the main window, the timer form and the
// data form, shows the main window and runs the message loop until the main
// window has closed. Returns 0.
int StartUp(TApplication &app);
