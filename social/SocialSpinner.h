#pragma once

#include "ui/UpDown.h"

#include <QLineEdit>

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
