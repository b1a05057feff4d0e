#pragma once

#include "ui/Graphics.h"

#include <QComboBox>

// A colour box: a drop-down list of the sixteen standard colours, each shown
// with a swatch and its name. The user picks one; the program reads and sets
// the choice as a TColor. A colour that is not in the list is added to it when
// the program selects it, so the box always shows what it holds.
class TColorBox : public QComboBox {
  Q_OBJECT
public:
  explicit TColorBox(QWidget *parent = nullptr, TColor selected = clBlack);

  TColor Selected() const;
  void SetSelected(TColor color);

private:
  void AddColor(TColor color, const QString &name);
};
