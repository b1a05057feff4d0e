#include "ui/Application.h"

#include "ui/DialogService.h"
#include "video/VLThreading.h"

#include <clocale>

TApplication *Application = nullptr;

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv) {
  // Qt adopts the user's locale for the C library; result cells are written
  // with printf-style formats and must keep the decimal point whatever the
  // desktop language is.
  std::setlocale(LC_NUMERIC, "C");
  // Once per program, before any window builds its video components.
  VLSetUpThreading();
  Application = this;
}

TApplication::~TApplication() {
  for (auto it = Forms.rbegin(); it != Forms.rend(); ++it)
    delete it->data();
  Forms.clear();
  if (Application == this)
    Application = nullptr;
}

bool TApplication::notify(QObject *receiver, QEvent *event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    HandleException();
    return false;
  }
}

void TApplication::ShowException(const std::exception &e) {
  try {
    Dialogs().ErrorBox(e.what());
  } catch (...) {
    // Showing must never throw out of the message loop.
  }
}

void TApplication::HandleException() {
  try {
    throw;
  } catch (const std::exception &e) {
    ShowException(e);
  } catch (...) {
    ShowException(std::runtime_error(""));
  }
}

void TApplication::Own(QWidget *form) {
  if (!MainWindow)
    MainWindow = form;
  Forms.emplace_back(form);
}
