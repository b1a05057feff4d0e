#include "ui/ColorBox.h"

#include <QPixmap>

namespace {
struct TNamedColor {
  TColor Color;
  const char *Name;
};
constexpr TNamedColor StandardColors[] = {
    {clBlack, "Black"},   {clMaroon, "Maroon"},   {clGreen, "Green"}, {clOlive, "Olive"},
    {clNavy, "Navy"},     {clPurple, "Purple"},   {clTeal, "Teal"},   {clGray, "Gray"},
    {clSilver, "Silver"}, {clRed, "Red"},         {clLime, "Lime"},   {clYellow, "Yellow"},
    {clBlue, "Blue"},     {clFuchsia, "Fuchsia"}, {clAqua, "Aqua"},   {clWhite, "White"}};
} // namespace

TColorBox::TColorBox(QWidget *parent, TColor selected) : QComboBox(parent) {
  for (const TNamedColor &c : StandardColors)
    AddColor(c.Color, c.Name);
  SetSelected(selected);
}

void TColorBox::AddColor(TColor color, const QString &name) {
  QPixmap swatch(16, 12);
  swatch.fill(ToQColor(color));
  addItem(QIcon(swatch), name, QVariant::fromValue(static_cast<uint>(color)));
}

TColor TColorBox::Selected() const {
  const QVariant data = currentData();
  return data.isValid() ? static_cast<TColor>(data.toUInt()) : clBlack;
}

void TColorBox::SetSelected(TColor color) {
  int index = findData(QVariant::fromValue(static_cast<uint>(color)));
  if (index < 0) {
    AddColor(color, QString("$%1").arg(color, 8, 16, QChar('0')).toUpper());
    index = count() - 1;
  }
  setCurrentIndex(index);
}
