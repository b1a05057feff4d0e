#pragma once

#include "ui/Graphics.h"

#include <QComboBox>

// A colour box: a drop-down of the standard colours, each shown as a swatch
// with its name. Selected() is the colour chosen.
class TColorBox : public QComboBox {
  Q_OBJECT
public:
  explicit TColorBox(QWidget *parent = nullptr);
  TColor Selected() const;
  // A colour not in the list is added to it.
  void SetSelected(TColor color);
};
