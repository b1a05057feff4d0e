#pragma once

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <exception>
#include <string>
#include <utility>
#include <vector>

// The application object: one message loop for the whole program. An
// exception that escapes an event handler is shown in the standard error box
// and the loop goes on, so one failing handler never takes down a recording
// that runs in another window.
class TApplication : public QApplication {
  Q_OBJECT
public:
  TApplication(int &argc, char **argv);
  ~TApplication() override;

  bool notify(QObject *receiver, QEvent *event) override;

  // Creates a form owned by the application and stores it in `reference`.
  // The first form created becomes the main window.
  template <class TFormClass> void CreateForm(TFormClass *&reference) {
    auto *form = new TFormClass();
    reference = form;
    Own(form);
  }
  QWidget *MainForm() const { return MainWindow; }

  // Shows an exception in the standard error box through the dialog service.
  static void ShowException(const std::exception &e);
  // Shows the exception being handled; call it inside a catch block. An
  // exception that is not a std::exception is shown with an empty message.
  static void HandleException();

private:
  void Own(QWidget *form);

  QPointer<QWidget> MainWindow;
  std::vector<QPointer<QWidget>> Forms;
};

// The application object of the running program (null before it exists).
extern TApplication *Application;

// Runs `handler` and shows whatever it throws, the way the message loop does.
// Handlers that Qt calls outside its event delivery (a QAction triggered from
// code, a direct signal) go through this so the guarantee holds everywhere.
// Returns false when the handler threw.
template <class F> bool RunGuarded(F &&handler) {
  try {
    std::forward<F>(handler)();
    return true;
  } catch (...) {
    TApplication::HandleException();
    return false;
  }
}

// Wraps a handler for connecting to a signal: guarded(args...) runs it under
// RunGuarded.
template <class F> auto Guarded(F handler) {
  return [handler = std::move(handler)](auto &&...args) mutable {
    RunGuarded([&] { handler(std::forward<decltype(args)>(args)...); });
  };
}
