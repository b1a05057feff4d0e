#include "ui/VLDSImageDisplay.h"
#include "tests/video/MediaTestSupport.h"

#include <gtest/gtest.h>

#include <QImage>
#include <thread>

namespace {
TVLImageBuffer ColourFrame(int Width, int Height, cv::Scalar BlueGreenRed) {
  return TVLImageBuffer::FromMat(cv::Mat(Height, Width, CV_8UC3, BlueGreenRed), vfRGB24);
}
} // namespace

TEST(ImageDisplay, ShowsTheNewestFrameFromAnotherThread) {
  TFrameFeeder Camera;
  TVLDSImageDisplay Display;
  Camera.Output.Connect(Display.InputPin);
  Display.resize(160, 120);
  std::thread Sender([&] {
    for (int N = 0; N < 30; ++N)
      Camera.Send(FlatFrame(64, 48, N * 8));
    Camera.Send(ColourFrame(64, 48, cv::Scalar(200, 40, 10))); // blue-ish, last
  });
  Sender.join();
  PumpFor(50);
  EXPECT_EQ(Display.GetFrame().GetFormat(), vfRGB24);
  const QImage Shown = Display.grab().toImage();
  const QColor Centre = Shown.pixelColor(80, 60);
  EXPECT_NEAR(Centre.blue(), 200, 3);
  EXPECT_NEAR(Centre.green(), 40, 3);
  EXPECT_NEAR(Centre.red(), 10, 3);
}

TEST(ImageDisplay, KeepsTheSetAspectRatioCentred) {
  struct TCase {
    int AspectX, AspectY, Width, Height;
    QRect Expected;
  } Cases[] = {
      {4, 3, 400, 200, QRect(67, 0, 266, 200)}, // wide widget: bars left and right
      {4, 3, 300, 400, QRect(0, 87, 300, 225)}, // tall widget: bars above and below
      {4, 3, 360, 270, QRect(0, 0, 360, 270)},  // exact fit
      {0, 0, 200, 200, QRect(0, 50, 200, 100)}, // the frame's own 2:1
  };
  for (const TCase &C : Cases) {
    SCOPED_TRACE(testing::Message()
                 << C.AspectX << ":" << C.AspectY << " in " << C.Width << "x" << C.Height);
    TFrameFeeder Camera;
    TVLDSImageDisplay Display;
    Camera.Output.Connect(Display.InputPin);
    Display.SetAspectRatio(C.AspectX, C.AspectY);
    Display.resize(C.Width, C.Height);
    Camera.Send(FlatFrame(100, 50, 255));
    PumpFor(20);
    EXPECT_EQ(Display.GetImageRect(), C.Expected);
    const QImage Shown = Display.grab().toImage();
    const QRect R = C.Expected;
    EXPECT_GT(qGray(Shown.pixel(R.center())), 240);
    if (R.left() > 1) {
      EXPECT_LT(qGray(Shown.pixel(R.left() - 2, R.center().y())), 10);
    }
    if (R.top() > 1) {
      EXPECT_LT(qGray(Shown.pixel(R.center().x(), R.top() - 2)), 10);
    }
  }
}

TEST(ImageDisplay, ShowsBackgroundBeforeAnyFrameAndAfterClear) {
  TFrameFeeder Camera;
  TVLDSImageDisplay Display;
  Camera.Output.Connect(Display.InputPin);
  Display.SetAspectRatio(4, 3);
  Display.resize(80, 60);
  EXPECT_TRUE(Display.GetFrame().IsEmpty());
  EXPECT_LT(qGray(Display.grab().toImage().pixel(40, 30)), 10);
  Camera.Send(FlatFrame(8, 6, 255));
  PumpFor(20);
  EXPECT_GT(qGray(Display.grab().toImage().pixel(40, 30)), 240);
  Display.Clear();
  EXPECT_LT(qGray(Display.grab().toImage().pixel(40, 30)), 10);
}

TEST(ImageDisplay, DestroyedWhileFramesArriveIsSafe) {
  TFrameFeeder Camera;
  auto Display = std::make_unique<TVLDSImageDisplay>();
  Camera.Output.Connect(Display->InputPin);
  std::atomic<bool> Run{true};
  std::thread Sender([&] {
    while (Run)
      Camera.Send(FlatFrame(32, 24, 100));
  });
  PumpFor(30);
  Display.reset(); // unlinks, then its queued repaints are dropped
  PumpFor(30);
  Run = false;
  Sender.join();
}
