#include "app/StartUp.h"

#include "app/DataUnit.h"
#include "app/MainUnit.h"
#include "app/TimerUnit.h"
#include "ui/Application.h"

#include <csignal>
#include <memory>
#include <string>

int RunStartUpSteps(const std::function<void()> &steps) {
  try {
    steps();
  } catch (...) {
    TApplication::HandleException();
  }
  return 0;
}

int RunProgram(int argc, char **argv, const std::function<void(TApplication &)> &steps) {
  // A file size limit (ulimit -f) must end a recording as a full disk does,
  // with its files finished and a message, not end the program: the write
  // past the limit then fails with "File too large" instead of a signal.
  std::signal(SIGXFSZ, SIG_IGN);
  // Qt keeps the argument count and vector it is given for the life of the
  // application object, so both outlive it here.
  std::string name = argc > 0 && argv && argv[0] ? argv[0] : "VideoRecorder";
  int qtArgc = 1;
  char *qtArgv[] = {name.data(), nullptr};
  std::unique_ptr<TApplication> app;
  return RunStartUpSteps([&] {
    app = std::make_unique<TApplication>(qtArgc, qtArgv);
    steps(*app);
  });
}

int StartUp(TApplication &app) {
  return RunStartUpSteps([&app] {
    app.CreateForm(MainForm);
    app.CreateForm(TimerForm);
    app.CreateForm(DataForm);
    MainForm->showMaximized();
    app.exec();
  });
}
