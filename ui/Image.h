#pragma once

#include "ui/Canvas.h"

#include <QImage>
#include <QWidget>

#include <memory>

// A bitmap with a canvas, for drawing off screen. A new bitmap is white.
class TBitmap {
public:
  TBitmap(int width = 0, int height = 0);
  TBitmap(const TBitmap &other);
  TBitmap &operator=(const TBitmap &other);

  int Width() const { return Pixels.width(); }
  int Height() const { return Pixels.height(); }
  TCanvas *Canvas() { return &BitmapCanvas; }
  const QImage &Image() const { return Pixels; }

private:
  QImage Pixels;
  TCanvas BitmapCanvas{&Pixels};
};

// An image control whose canvas keeps its drawing in a bitmap. The bitmap
// takes the control's size when the canvas is first used and grows (never
// shrinks) with the control, so drawing coordinates are the control's pixels.
class TImage : public QWidget {
  Q_OBJECT
public:
  explicit TImage(QWidget *parent = nullptr);

  TCanvas *Canvas();
  // Replaces the picture with a copy of `bitmap`.
  void AssignPicture(const TBitmap &bitmap);
  const QImage &Picture() const { return Pixels; }

protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

private:
  void CoverWidget();

  QImage Pixels;
  std::unique_ptr<TCanvas> ImageCanvas;
};
