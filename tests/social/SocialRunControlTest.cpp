#include "SocialArenaFixture.h"

#include "social/SocialBehaviorUnit.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/video/MediaTestSupport.h"
#include "tools/ArenaScene.h"
#include "ui/AdvStringGrid.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/Timer.h"
#include "ui/UpDown.h"
#include "video/AviReader.h"
#include "video/AviWriter.h"
#include "video/VLDSCapture.h"
#include "video/VLDSVideoLogger.h"
#include "video/VLDSVideoPlayer.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {
// Writes `frames` frames of the synthetic arena (320 x 240 at 10 frames per
// second) and returns the file's name.
std::string WriteArenaVideo(const QTemporaryDir &dir, int frames) {
  const std::string name = TempPath(dir, "arena.avi");
  TArenaScene scene;
  TAviWriter writer;
  writer.Open(name, scene.Width(), scene.Height());
  for (int n = 0; n < frames; ++n)
    writer.Write(scene.DrawFrame(n));
  writer.Close();
  return name;
}

// The animal's true centre in frame n, in pixels of the 360 x 180 view the
// arena video is scaled to.
T2DPoint TrueCentreInView(int frame) {
  const TArenaScene scene;
  const TArenaPoint p = scene.AnimalCentre(frame);
  return T2DPoint{p.X * 360.0 / scene.Width(), p.Y * 180.0 / scene.Height()};
}

class SocialRunControlTest : public ::testing::Test {
protected:
  void SetUp() override {
    Form = new TSocialBehaviorForm;
    SetUpDefaultArena(Form->Data);
    Timer = std::make_unique<TTimer>(nullptr, 200);
    SocialBehaviorTimer = Timer.get();
  }
  void TearDown() override {
    delete Form.data();
    SocialBehaviorTimer = nullptr;
  }

  // Opens `file` through the open dialog and plays it to its end.
  void Analyse(const std::string &file, int steps) {
    Dialogs.AnswerOpenFile(file);
    Form->FileOpenBitBtn->click();
    ASSERT_EQ(Form->RunState, 2);
    Form->StartButton->click();
    ASSERT_TRUE(PumpUntil([&] { return Form->StepCount >= steps; }, 30000));
    ASSERT_TRUE(PumpUntil([&] { return !Form->VLDSVideoPlayer->IsPlaying(); }));
    PumpFor(100);
  }

  TScriptedDialogs Dialogs;
  QTemporaryDir Dir;
  std::unique_ptr<TTimer> Timer;
  QPointer<TSocialBehaviorForm> Form;
};
} // namespace

// The distances between the positions a method delivered at each step and
// the animal's true centre in the frame of that step.
std::vector<double> TrackErrors(const TSocialBehaviorForm &form, int steps) {
  std::vector<double> errors;
  for (int i = 0; i < steps; ++i) {
    const T2DPoint truth = TrueCentreInView(2 * i);
    const T2DPoint seen = form.Data.RawTrack[i];
    errors.push_back(std::hypot(seen.x - truth.x, seen.y - truth.y));
  }
  std::sort(errors.begin(), errors.end());
  return errors;
}

TEST_F(SocialRunControlTest, ActiveGridsAnalysisOfTheArenaVideoFollowsTheAnimal) {
  const std::string file = WriteArenaVideo(Dir, 50);

  Analyse(file, 25);

  EXPECT_EQ(Form->RunState, 2);
  EXPECT_EQ(Form->StepCount, 25);
  EXPECT_FALSE(Form->FirstFrame);
  // 25 steps of 200 ms: the file's length.
  EXPECT_EQ(Form->Data.Blocks[0].Time, 5000);
  EXPECT_EQ(Form->DataSG->Cells().Cell(6, 1), "   5.0");
  EXPECT_EQ(Form->FrameLabel->text(), "Frame: 48");
  // The animal walks along the top from left to right: through all three
  // zones, and more than a metre.
  for (int k = 0; k < 3; ++k)
    EXPECT_GT(Form->Data.Zones[k].Totals.Time, 0) << "zone " << k + 1;
  EXPECT_GT(Form->Data.Totals.Travel, 80.0);
  // Motion between two frames lies between the two positions, so the grid
  // method runs up to about half a step behind the animal.
  const std::vector<double> errors = TrackErrors(*Form, 25);
  EXPECT_LT(errors[errors.size() / 2], 20.0) << ::testing::PrintToString(errors);
  EXPECT_LT(errors.back(), 40.0) << ::testing::PrintToString(errors);
}

class SocialRunMethodTest : public SocialRunControlTest,
                            public ::testing::WithParamInterface<const char *> {};

TEST_P(SocialRunMethodTest, OtherMethodsFindTheAnimalInTheArenaVideo) {
  const std::string method = GetParam();
  if (method == "Moving Contour")
    Form->MovingContourRadioButton->setChecked(true);
  else
    Form->TargetTrackingRadioButton->setChecked(true);
  const std::string file = WriteArenaVideo(Dir, 50);

  Analyse(file, 25);

  EXPECT_FALSE(Form->FirstFrame);
  const std::vector<double> errors = TrackErrors(*Form, 25);
  EXPECT_LT(errors[errors.size() / 2], 25.0) << ::testing::PrintToString(errors);
}

INSTANTIATE_TEST_SUITE_P(Methods, SocialRunMethodTest,
                         ::testing::Values("Moving Contour", "Target Tracking"),
                         [](const auto &info) {
                           std::string name = info.param;
                           name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
                           return name;
                         });
