#include "app/StartUp.h"

#include "app/DataUnit.h"
#include "app/MainUnit.h"
#include "app/TimerUnit.h"
#include "ui/Application.h"
#include "video/VLThreading.h"

int RunStartUpSteps(const std::function<void()> &steps) {
  try {
    steps();
  } catch (...) {
    TApplication::HandleException();
  }
  return 0;
}

int StartUp(TApplication &app) {
  VLSetUpThreading();
  return RunStartUpSteps([&app] {
    app.CreateForm(MainForm);
    app.CreateForm(TimerForm);
    app.CreateForm(DataForm);
    MainForm->showMaximized();
    app.exec();
  });
}
