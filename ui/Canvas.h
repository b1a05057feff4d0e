#pragma once

#include "ui/Graphics.h"

#include <QPoint>

#include <functional>
#include <string>

class QImage;

// Drawing on a bitmap with a current pen, pen position and brush. The
// drawing stays in the bitmap, so it survives repaints and can be read back
// pixel by pixel. Coordinates are whole pixels of the bitmap.
class TCanvas {
public:
  // `surface` must outlive the canvas; `onChanged` runs after each drawing
  // operation (a control repaints itself there).
  explicit TCanvas(QImage *surface, std::function<void()> onChanged = {});

  TPen &Pen() { return CanvasPen; }
  TBrush &Brush() { return CanvasBrush; }
  TColor FontColor() const { return TextColor; }
  void SetFontColor(TColor color) { TextColor = color; }

  QPoint PenPos() const { return Position; }
  void SetPenPos(int x, int y) { Position = QPoint(x, y); }

  void MoveTo(int x, int y);
  // A line from the pen position to (x, y), both ends drawn, with the pen;
  // the pen position becomes (x, y).
  void LineTo(int x, int y);
  // The rectangle whose corners are (x1, y1) and (x2 - 1, y2 - 1), filled
  // with the brush (unless it is clear) and outlined with the pen.
  void Rectangle(int x1, int y1, int x2, int y2);
  // Text with its top left corner at (x, y); its background is filled with
  // the brush unless the brush is clear.
  void TextOut(int x, int y, const std::string &text);

  // The colour of one pixel; clBlack outside the bitmap.
  TColor Pixel(int x, int y) const;
  void SetPixel(int x, int y, TColor color);

  int Width() const;
  int Height() const;

private:
  void Changed() const {
    if (OnChanged)
      OnChanged();
  }

  QImage *Surface;
  std::function<void()> OnChanged;
  TPen CanvasPen;
  TBrush CanvasBrush;
  TColor TextColor = clBlack;
  QPoint Position;
};
