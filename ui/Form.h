#pragma once

#include <QWidget>

#include <functional>

enum TCloseAction { caNone, caHide, caFree, caMinimize };

// A window of the program. Closing it first asks OnCloseQuery (which may
// refuse), then lets OnClose choose what closing does: nothing, hide, free
// the window or minimise it. Exceptions in either are shown and count as a
// refusal, so a failing handler never closes a window with its data.
class TForm : public QWidget {
  Q_OBJECT
public:
  explicit TForm(QWidget *parent = nullptr);

  std::function<void(bool &CanClose)> OnCloseQuery;
  std::function<void(TCloseAction &Action)> OnClose;

  // Closing several windows at once (the program) asks every window before
  // any acts, so a Cancel in the last one leaves the first untouched.
  // OnCloseAsk asks the window's questions and changes nothing; it sets
  // CanClose to false on a refusal. OnCloseAct then carries out what the
  // last OnCloseAsk agreed to (stopping what runs, letting results go). A
  // form that sets neither closes as OnCloseQuery says, asking and acting in
  // CloseAsk.
  std::function<void(bool &CanClose)> OnCloseAsk;
  std::function<void()> OnCloseAct;

  // Asks OnCloseQuery; true when the form may close. A form with OnCloseAsk
  // asks it and, when it agreed, acts at once.
  bool CloseQuery();
  // The two halves of CloseQuery, for closing many windows together:
  // CloseAsk changes nothing; CloseAct carries out the answers CloseAsk got.
  bool CloseAsk();
  void CloseAct();

  // Shows the window where the user can reach it: restored if it was
  // minimised, above the other windows and active.
  void BringToFront();

protected:
  void closeEvent(QCloseEvent *event) override;
};
