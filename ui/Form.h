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

  // Asks OnCloseQuery; true when the form may close.
  bool CloseQuery();

  // Shows the window where the user can reach it: restored if it was
  // minimised, above the other windows and active.
  void BringToFront();

protected:
  void closeEvent(QCloseEvent *event) override;
};
