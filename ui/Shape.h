#pragma once

#include "ui/Graphics.h"

#include <QWidget>

enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

// A shape control: a rectangle or a circle drawn inside its bounds with a pen
// and a brush. A circle is inscribed in the control's box, its diameter the
// smaller side; the outline stays inside the bounds whatever the pen width.
// Where the brush is clear or hatched, what lies below shows through.
class TShape : public QWidget {
  Q_OBJECT
public:
  explicit TShape(QWidget *parent = nullptr);

  TShapeType Shape() const { return Kind; }
  void SetShape(TShapeType shape);
  TPen &Pen() { return ShapePen; }
  TBrush &Brush() { return ShapeBrush; }

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  TShapeType Kind = stRectangle;
  TPen ShapePen;
  TBrush ShapeBrush;
};
