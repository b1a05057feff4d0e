#include "ArenaMedia.h"

#include "social/SocialBehaviorUnit.h"
#include "tests/support/ScriptedDialogs.h"
#include "ui/UpDown.h"
#include "ui/VLDSImageDisplay.h"
#include "video/VLCrop.h"
#include "video/VLDSCapture.h"
#include "video/VLDSVideoPlayer.h"

#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <string>

// Rec and Play read the set-up of the window as it stands when they start:
// Rec applies the crop and resize spinners and lays the zone grid in use over
// the new view, Play takes the object zones from the object page.
namespace {
class SocialSetupRunTest : public ::testing::Test {
protected:
  void SetUp() override { Form.SetDefaultConfiguration(); }

  TScriptedDialogs Dialogs;
  QTemporaryDir Dir;
  TSocialBehaviorForm Form;
};
} // namespace

TEST_F(SocialSetupRunTest, RecAppliesTheCropAndResizeAndRelaysTheZoneGrid) {
  Form.SetCropControls(10, 20, 160, 100);
  Form.ResizeUpDown->SetPosition(200);
  Form.ZoneColUpDown->SetPosition(2);
  ASSERT_EQ(Form.Data.DisplayWidth, 360); // nothing applied yet

  const std::string file = TempPath(Dir, "rec.avi");
  Form.VLDSCapture->SetFrameSource(ArenaCamera(5));
  Dialogs.ExpectErrors(); // the camera's stream ends after its pictures
  Dialogs.AnswerSaveFile(file);
  Form.RecButton->click();

  EXPECT_EQ(Form.VLCrop->GetLeft(), 10);
  EXPECT_EQ(Form.VLCrop->GetTop(), 20);
  EXPECT_EQ(Form.Data.DisplayWidth, 320);
  EXPECT_EQ(Form.Data.DisplayHeight, 200);
  EXPECT_EQ(Form.ResizedVLDSImageDisplay->size(), QSize(320, 200));
  EXPECT_EQ(Form.Data.ResizeFactor, 2.0);
  EXPECT_DOUBLE_EQ(Form.Data.PixelsPerCm, 1.0 / (0.5625 / 2.0));
  // A zone count typed without "Set Zones" is not taken: the grid in use is
  // laid over the new view and the spinner shows it again.
  EXPECT_EQ(Form.ZoneColUpDown->Position(), 3);
  EXPECT_EQ(Form.Data.ZoneCount, 3);
  EXPECT_EQ(Form.Data.Zones[1].X1, 105);
  EXPECT_EQ(Form.Data.Zones[1].X2, 213);
  EXPECT_EQ(Form.Data.Zones[2].X2, 320);

  // The recording holds the new crop.
  ASSERT_TRUE(RecordingFinished(file, 5, 160, 100));
  Form.StopButton->click();
  Form.RunState = 0;
}

TEST_F(SocialSetupRunTest, PlayTakesTheObjectZonesFromThePage) {
  const std::string file = WriteArenaVideo(Dir, 6);
  Form.Object1ShapeComboBox->setCurrentIndex(1);
  Form.O2ZoneXUpDown->UpButton()->click();
  EXPECT_EQ(Form.Data.ObjectZones[0].Width, 0); // the page alone changes no record

  Dialogs.AnswerOpenFile(file);
  Form.FileOpenBitBtn->click();
  Form.VLDSVideoPlayer->SetClock(std::make_shared<TVLTestClock>());
  Form.StartButton->click();

  const auto &z1 = Form.Data.ObjectZones[0];
  const auto &z2 = Form.Data.ObjectZones[1];
  EXPECT_EQ(z1.Shape, 1);
  EXPECT_EQ(z1.Width, 106);
  EXPECT_NEAR(z1.X1, 1.0 / 3.0, 1e-9);
  EXPECT_EQ(z2.Shape, 0);
  EXPECT_NEAR(z2.Circle.x, 116 * 8.0 / 3.0, 1e-9);
  EXPECT_EQ(z2.Circle.radius, 53.0);

  ASSERT_TRUE(PumpUntil([&] { return !Form.VLDSVideoPlayer->IsPlaying(); }));
  Form.RunState = 0;
}
