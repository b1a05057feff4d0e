#pragma once

#include "video/LPComponent.h"
#include "video/OWPins.h"
#include "video/VLImageBuffer.h"

#include <QImage>
#include <QWidget>
#include <memory>
#include <mutex>

// A video display: shows the newest frame that reaches its input pin, scaled
// into the largest rectangle of the set aspect ratio centred in the widget
// (the frame's own ratio when none is set). Frames may come from any thread;
// the widget repaints in the main thread and skips frames it has no time for.
class TVLDSImageDisplay : public QWidget, public TLPComponent {
  Q_OBJECT
public:
  explicit TVLDSImageDisplay(QWidget *Parent = nullptr);
  ~TVLDSImageDisplay() override;

  TVLOWImageSinkPin InputPin;

  // Width to height, e.g. 4 and 3; 0 and 0 keep the frame's own ratio.
  void SetAspectRatio(int X, int Y);
  int GetAspectRatioX() const { return AspectX; }
  int GetAspectRatioY() const { return AspectY; }

  // The newest frame received (empty before the first).
  TVLImageBuffer GetFrame() const;
  // Where the picture lies in the widget for its current size.
  QRect GetImageRect() const;
  // Forgets the picture; the display shows its background again.
  void Clear();

protected:
  void paintEvent(QPaintEvent *Event) override;

private:
  TOWNotifyResult SinkDispatch(TOWPin &Pin, TOWOperation &Operation);
  static QImage ToImage(const TVLImageBuffer &Frame);

  int AspectX = 0;
  int AspectY = 0;
  mutable std::mutex Mutex;
  TVLImageBuffer Newest;
  bool RepaintPending = false;
};
