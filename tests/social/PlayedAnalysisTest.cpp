#include "ArenaMedia.h"
#include "SocialWindowFixture.h"
#include "tests/social/core/SocialArenaFixture.h"

#include "social/SocialBehaviorUnit.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/video/TimelineAvi.h"
#include "ui/AdvStringGrid.h"
#include "ui/Timer.h"
#include "ui/UpDown.h"
#include "video/VLDSVideoPlayer.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {
// The window in its default set-up, as a new user finds it.
class PlayedAnalysisTest : public SocialWindowFixture {
protected:
  void Open(const std::string &file, bool warned = false) {
    Dialogs.AnswerOpenFile(file);
    if (warned)
      Dialogs.AnswerMessage(mrOk);
    Form->FileOpenBitBtn->click();
    ASSERT_EQ(Form->RunState, 2);
  }

  // Plays the open file to its end and returns the result grid; paced, on
  // `clock` (null: the steady clock).
  TGridRows Analyse(bool paced, std::shared_ptr<TVLClock> clock = nullptr) {
    Form->VLDSVideoPlayer->SetPaced(paced);
    Form->VLDSVideoPlayer->SetClock(std::move(clock));
    if (Form->ResultsUnsaved)
      Dialogs.AnswerMessage(mrOk); // the last run's results may go
    Form->StartButton->click();
    EXPECT_TRUE(PumpUntil([&] { return !Form->VLDSVideoPlayer->IsPlaying(); }, 120000));
    PumpFor(100);
    return GridRows(Form->DataSG->Cells());
  }

  double Cell(int col, int row) const { return std::stod(Form->DataSG->Cells().Cell(col, row)); }
};

// Every core kept busy for as long as it lives.
class TBusyMachine {
public:
  TBusyMachine() {
    const unsigned n = std::max(2u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < n; ++i)
      Threads.emplace_back([this] {
        volatile unsigned long long spin = 0;
        while (!Done.load(std::memory_order_relaxed))
          spin = spin + 1;
      });
  }
  ~TBusyMachine() {
    Done = true;
    for (std::thread &t : Threads)
      t.join();
  }

private:
  std::atomic<bool> Done{false};
  std::vector<std::thread> Threads;
};

// The totals band of the default layout: rows of occupancy and travel.
constexpr int OccupancyRow = 13;
constexpr int TravelRow = 14;
constexpr int SumColumn = 6;
} // namespace

// The README's walk-through: the demo video as the tool makes it by default,
// analysed in the window as it opens, measures the tool's truth.
TEST_F(PlayedAnalysisTest, DemoVideoMeasuresTheToolsTruthInTheDefaultSetUp) {
  const int frames = 600; // the tool's default
  const std::string file = WriteArenaVideo(Dir, frames);
  Open(file);
  EXPECT_EQ(Dialogs.Asked().size(), 1u) << "no warning: the video fits the view";
  Analyse(false);
  const TArenaDemoTruth truth = ArenaDemoTruth(ArenaVideoScene(), frames);

  EXPECT_NEAR(Cell(SumColumn, TravelRow), truth.TravelMetres, 0.05 * truth.TravelMetres);
  for (int zone = 0; zone < 3; ++zone) {
    SCOPED_TRACE(zone + 1);
    EXPECT_NEAR(Cell(3 + zone, OccupancyRow), truth.ZoneSeconds[zone],
                0.05 * truth.ZoneSeconds[zone]);
  }
  EXPECT_EQ(Form->SecondsLabel->text(), "Seconds: 59");
}

// A file of other proportions than the view is stretched to it: the window
// says so, naming both sizes and a crop that fits, and analyses as set.
TEST_F(PlayedAnalysisTest, OpeningAFileOfOtherProportionsWarnsAndAnalysesAsSet) {
  const std::string file = TempPath(Dir, "camera.avi");
  WriteArenaFile(file, 10, TArenaScene(320, 240));
  Open(file, true);
  ASSERT_EQ(Dialogs.Asked().size(), 2u);
  const auto &warning = Dialogs.Asked()[1];
  EXPECT_EQ(warning.Caption, "Message");
  EXPECT_NE(warning.Text.find("320 x 240 pixels and the view 360 x 180 pixels"), std::string::npos)
      << warning.Text;
  EXPECT_NE(warning.Text.find("Set \"Size after Crop (W, H)\" to 240 x 180"), std::string::npos)
      << warning.Text;
  Analyse(false);
  EXPECT_EQ(Form->StepCount, 5);

  // Following the advice, the same file raises no warning.
  Form->FieldHUpDown->SetPosition(180);
  Dialogs.AnswerMessage(mrOk); // the results of the run may go
  Form->CropResizeOKButton->click();
  ASSERT_EQ(Dialogs.Asked().size(), 3u);
  EXPECT_EQ(Dialogs.Asked()[2].Text, "Data is not saved. Discard?");
  Open(file);
  EXPECT_EQ(Dialogs.Asked().size(), 4u);
}

// The file's own time is scored, whatever its rate and its dropped frames:
// 25 frames per second, a width that is no multiple of 16, every sixth frame
// a dropped-frame chunk. And the same file gives the same grid, cell for
// cell, whichever method finds the animal, also when every core is busy and
// the file plays paced: at its own pace on the steady clock for the first
// method, on a clock running free for the others, where the main thread is
// always the one behind.
TEST_F(PlayedAnalysisTest, SameFileGivesTheSameGridUnderLoadWithEachMethod) {
  const TArenaScene scene(248, 124);
  TTimelineAvi spec;
  spec.Width = 248;
  spec.Height = 124;
  spec.Rate = AVRational{25, 1};
  spec.Frames = 100; // 4 s
  spec.Dropped = [](int n) { return n % 6 == 5; };
  spec.Draw = [&scene](int n) { return scene.DrawFrame(n); };
  const std::string file = TempPath(Dir, "arena25.avi");
  WriteTimelineAvi(file, spec);
  Open(file);

  QRadioButton *methods[] = {Form->ActiveGridsRadioButton, Form->MovingContourRadioButton,
                             Form->TargetTrackingRadioButton};
  for (QRadioButton *method : methods) {
    const bool steady = method == methods[0];
    SCOPED_TRACE(method->text().toStdString());
    method->setChecked(true);
    const TGridRows quiet = Analyse(false);
    EXPECT_EQ(Form->StepCount, 20); // 4 s in steps of 200 ms
    EXPECT_EQ(Form->SecondsLabel->text(), "Seconds: 3");
    const std::vector<T2DPoint> track(Form->Data.RawTrack.begin(),
                                      Form->Data.RawTrack.begin() + Form->StepCount);
    // The animal walks, so a method that finds it gives a track that moves:
    // two runs that find nothing would agree as well.
    EXPECT_TRUE(std::any_of(track.begin(), track.end(), [&](const T2DPoint &p) {
      return p.x != track.front().x || p.y != track.front().y;
    }));
    TGridRows loaded;
    {
      TBusyMachine busy;
      loaded = Analyse(true, steady ? nullptr : std::make_shared<TVLTestClock>());
    }
    ExpectGrid(loaded, quiet);
    for (size_t i = 0; i < track.size(); ++i) {
      EXPECT_EQ(Form->Data.RawTrack[i].x, track[i].x) << "step " << i;
      EXPECT_EQ(Form->Data.RawTrack[i].y, track[i].y) << "step " << i;
    }
  }
}
