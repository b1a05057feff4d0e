#pragma once

#include "ui/UpDown.h"

#include <QLineEdit>
#include <QToolButton>

// An up-down spinner named as the window names it, its edit box named too, so
// that tests and later code find both by the window's names.
inline TUpDown *Spinner(QWidget *parent, const char *name, const char *editName, int min, int max,
                        int position) {
  auto *upDown = new TUpDown(parent, min, max, position);
  upDown->setObjectName(name);
  upDown->Edit()->setObjectName(editName);
  upDown->setFixedWidth(64);
  return upDown;
}

// A spinner in a row of taller controls (the tool bar): its arrows share the
// height of its edit box beside it, and it keeps that height and the page
// spinners' width however tall or wide the row is.
inline void FitSpinnerToItsBox(TUpDown *upDown) {
  const int box = upDown->Edit()->sizeHint().height();
  upDown->Edit()->setFixedHeight(box);
  upDown->UpButton()->setFixedHeight(box / 2);
  upDown->DownButton()->setFixedHeight(box - box / 2);
  upDown->setFixedSize(64, box);
}
