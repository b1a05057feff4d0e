// Closing the program over two tracking windows that record: every window
// answers its questions before any acts, so a Cancel in the second leaves
// the first recording, its files open and its results unsaved; when all
// agree, every recording ends with its files finished.
#include "app/MainUnit.h"
#include "tests/support/Pump.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/tracking/CodedCamera.h"
#include "tests/tracking/TrackGridsCheck.h"
#include "tracking/TrackUnit.h"
#include "tracking/VideoConfigUnit.h"
#include "ui/AdvStringGrid.h"
#include "ui/UpDown.h"
#include "video/VLDSCapture.h"
#include "video/VLDSVideoLogger.h"

#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// One tracking window that "Mouse" opened, with its own camera.
struct TRecordingWindow {
  QPointer<TTrackForm> Track;
  TVideoConfigForm *Config = nullptr;
  std::unique_ptr<TCodedCamera> Camera = std::make_unique<TCodedCamera>();

  // Each cage's frames, each file's size and both grids at one moment.
  struct TState {
    std::vector<int> Counted;
    std::vector<int64_t> Written;
    std::vector<qint64> Sizes;
    std::string Data, List;
    bool operator==(const TState &) const = default;
    // What the window holds is the same; the encoders, which write in their
    // own threads, may only have gone on with frames already taken.
    bool Untouched(const TState &before) const {
      for (std::size_t c = 0; c < Written.size(); ++c)
        if (Written[c] < before.Written[c] || Sizes[c] < before.Sizes[c])
          return false;
      return Counted == before.Counted && Data == before.Data && List == before.List;
    }
  };
  TState State() const {
    TState s;
    for (int c = 0; c < 4; ++c) {
      s.Counted.push_back(Track->Cages[c].PointCount);
      s.Written.push_back(Track->Loggers[c]->GetFramesWritten());
      s.Sizes.push_back(QFileInfo(QString::fromStdString(File(c))).size());
    }
    s.Data = Track->DataSG->Cells().ClipboardText();
    s.List = Track->SumSG->Cells().ClipboardText();
    return s;
  }
  std::string File(int cage) const { return Track->Loggers[cage]->GetFileName(); }
  bool Recording() const {
    bool writing = true;
    for (int c = 0; c < 4; ++c)
      writing = writing && Track->Loggers[c]->GetEnabled();
    return Track->RunState == 2 && Track->Recording && writing && Config->VLDSCapture->GetEnabled();
  }
  // Ended, and every frame its loggers wrote counted.
  bool Settled() const {
    if (Track->RunState != 0 || Track->Recording)
      return false;
    for (int c = 0; c < 4; ++c)
      if (Track->Loggers[c]->GetEnabled() ||
          Track->Cages[c].PointCount != Track->Loggers[c]->GetFramesWritten())
        return false;
    return true;
  }
  long long LeastCounted() const {
    long long least = Track->Cages[0].PointCount;
    for (int c = 1; c < 4; ++c)
      least = std::min<long long>(least, Track->Cages[c].PointCount);
    return least;
  }
  // Every file holds its cage's picture in every frame, as many as the
  // cage counted, and the grids hold the records.
  void ExpectFilesAndGridsHoldTheRecording() const {
    for (int c = 0; c < 4; ++c) {
      SCOPED_TRACE(File(c));
      const TCodedFile f = ReadCodedFile(File(c));
      EXPECT_GE(Track->Cages[c].PointCount, 15);
      EXPECT_EQ(static_cast<int>(f.Levels.size()), Track->Cages[c].PointCount);
      for (size_t k = 0; k < f.Levels.size(); ++k)
        ASSERT_NEAR(f.Levels[k], TCodedCamera::CageLevel(c), 6) << "frame " << k;
    }
    ExpectGridsHoldTheRecords(*Track, 4);
  }
};

class MainFormCloseRecordings : public ::testing::Test {
protected:
  MainFormCloseRecordings() {
    EXPECT_TRUE(Dir.isValid());
    Previous = QDir::currentPath();
    QDir::setCurrent(Dir.path()); // the video files go here
    Form = std::make_unique<TMainForm>();
    Form->show();
  }
  ~MainFormCloseRecordings() override {
    Form.reset();
    QDir::setCurrent(Previous);
  }

  // "Mouse" twice, the second window's subjects renamed so that the two
  // record different files; both record for ten minutes.
  void StartTwoRecordings() {
    for (int w = 0; w < 2; ++w) {
      Form->Mouse1->trigger();
      TRecordingWindow &window = Windows[w];
      window.Track = TrackForm;
      window.Config = VideoConfigForm;
      ASSERT_TRUE(window.Track && window.Config);
      window.Config->VLDSCapture->SetFrameSource(window.Camera->Source());
      if (w == 1) {
        QAbstractItemModel *subjects = window.Config->SubjectSG->model();
        for (int row = 1; row <= 4; ++row)
          subjects->setData(subjects->index(row, 1), QString("W2M%1").arg(row));
      }
      window.Track->RMinUpDown->SetPosition(10);
      window.Track->RecButton->click();
      ASSERT_TRUE(window.Recording());
    }
    ASSERT_NE(Windows[0].File(0), Windows[1].File(0));
    ASSERT_TRUE(
        Pump([&] { return Windows[0].LeastCounted() >= 15 && Windows[1].LeastCounted() >= 15; }));
  }

  // Runs the events, each camera paced by what its window counted, until
  // `done` holds or the time is up.
  template <class F> bool Pump(F done) {
    return PumpUntil(
        [&] {
          for (TRecordingWindow &w : Windows)
            if (w.Track)
              w.Camera->SetCounted(w.LeastCounted());
          return done();
        },
        60000);
  }

  std::vector<std::string> Questions() const {
    std::vector<std::string> texts;
    for (const TScriptedDialogs::TQuestion &q : Dialogs.Asked())
      texts.push_back(q.Text);
    return texts;
  }

  QTemporaryDir Dir;
  QString Previous;
  TScriptedDialogs Dialogs;
  std::unique_ptr<TMainForm> Form;
  TRecordingWindow Windows[2];
};

// OK to both questions of the first window, Cancel at the second: the
// program stays, and so does everything of both windows. Both go on
// recording into their open files, and after "Stop" every file holds every
// frame its cage counted; the first window's results still count as unsaved,
// so its next "Record" asks before it clears them.
TEST_F(MainFormCloseRecordings, CancelInTheSecondWindowLeavesBothRecording) {
  StartTwoRecordings();
  const TRecordingWindow::TState first = Windows[0].State(), second = Windows[1].State();
  Dialogs.AnswerMessage(mrOk);
  Dialogs.AnswerMessage(mrOk);
  Dialogs.AnswerMessage(mrCancel);
  EXPECT_FALSE(Form->close());
  EXPECT_EQ(Questions(),
            (std::vector<std::string>{"Recording is running. Stop?", "Data is not saved. Discard?",
                                      "Recording is running. Stop?"}));
  EXPECT_TRUE(Form->isVisible());
  EXPECT_EQ(Form->MDIClient()->subWindowList().size(), 2);
  for (const TRecordingWindow &w : Windows) {
    ASSERT_FALSE(w.Track.isNull());
    EXPECT_TRUE(w.Recording());
    EXPECT_FALSE(w.Track->ResultsUnsaved);
    EXPECT_FALSE(w.Track->RecButton->isEnabled());
  }
  // Nothing was touched while the windows answered.
  EXPECT_TRUE(Windows[0].State().Untouched(first));
  EXPECT_TRUE(Windows[1].State().Untouched(second));

  // Both go on: more frames counted and written, the files no smaller.
  ASSERT_TRUE(Pump([&] {
    return Windows[0].LeastCounted() >= first.Counted[0] + 10 &&
           Windows[1].LeastCounted() >= second.Counted[0] + 10;
  }));
  for (int w = 0; w < 2; ++w) {
    const TRecordingWindow::TState before = w == 0 ? first : second;
    const TRecordingWindow::TState now = Windows[w].State();
    EXPECT_TRUE(Windows[w].Recording());
    for (int c = 0; c < 4; ++c) {
      EXPECT_GT(now.Written[c], before.Written[c]);
      EXPECT_GE(now.Sizes[c], before.Sizes[c]);
    }
  }

  for (TRecordingWindow &w : Windows)
    w.Track->StopButton->click();
  ASSERT_TRUE(Pump([&] { return Windows[0].Settled() && Windows[1].Settled(); }));
  for (const TRecordingWindow &w : Windows) {
    SCOPED_TRACE(w.File(0));
    w.ExpectFilesAndGridsHoldTheRecording();
    EXPECT_TRUE(w.Track->ResultsUnsaved);
  }

  // The first window's results were never given up: "Record" asks, and
  // Cancel keeps every value.
  const std::string data = Windows[0].Track->DataSG->Cells().ClipboardText();
  const size_t asked = Dialogs.Asked().size();
  Dialogs.AnswerMessage(mrCancel);
  Windows[0].Track->RecButton->click();
  ASSERT_EQ(Dialogs.Asked().size(), asked + 1);
  EXPECT_EQ(Dialogs.Asked().back().Text, "Data is not saved. Discard?");
  EXPECT_EQ(Windows[0].Track->RunState, 0);
  EXPECT_EQ(Windows[0].Track->DataSG->Cells().ClipboardText(), data);
  EXPECT_EQ(Dialogs.Unused(), 0u);
}

// Every window agrees: both recordings end, every file is finished with
// every frame its cage counted, and the program closes.
TEST_F(MainFormCloseRecordings, WhenAllAgreeBothRecordingsEndWithTheirFilesFinished) {
  StartTwoRecordings();
  for (int q = 0; q < 4; ++q)
    Dialogs.AnswerMessage(mrOk);
  EXPECT_TRUE(Form->close());
  EXPECT_EQ(Questions(), (std::vector<std::string>{
                             "Recording is running. Stop?", "Data is not saved. Discard?",
                             "Recording is running. Stop?", "Data is not saved. Discard?"}));
  EXPECT_FALSE(Form->isVisible());
  for (const TRecordingWindow &w : Windows) {
    ASSERT_FALSE(w.Track.isNull());
    EXPECT_EQ(w.Track->RunState, 0);
    EXPECT_FALSE(w.Config->VLDSCapture->GetEnabled());
  }
  ASSERT_TRUE(Pump([&] { return Windows[0].Settled() && Windows[1].Settled(); }));
  for (const TRecordingWindow &w : Windows) {
    SCOPED_TRACE(w.File(0));
    for (int c = 0; c < 4; ++c)
      EXPECT_FALSE(TVLDSVideoLogger::IsWriting(w.File(c)));
    w.ExpectFilesAndGridsHoldTheRecording();
  }
  EXPECT_EQ(Dialogs.Unused(), 0u);
}

} // namespace
