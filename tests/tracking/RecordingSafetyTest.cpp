// Recordings through the real tracking and configuration windows, with a
// synthetic camera handed to the capture and every question answered by the
// scripted dialog service: files, records and result grids must agree, and
// nothing already recorded or measured may be lost without a question.
#include "RecordingFixture.h"
#include "tests/support/SmallDisk.h"
#include "tests/video/MediaTestSupport.h"
#include "video/AviWriter.h"

#include <QFileInfo>
#include <QToolButton>

#include <unistd.h>

#include <gtest/gtest.h>

namespace {

class RecordingSafety : public RecordingWindows {
protected:
  // A slow machine (or a sanitizer build) takes minutes for what takes
  // seconds elsewhere; only a recording that never ends runs into this.
  RecordingSafety() { PumpLimitMs = 400000; }
};

// Four cages for 30 s; during that run the count is raised to eight through
// the configuration window's "OK", which takes effect at the next "Record";
// that run of eight cages for 30 s sets up the new cages without touching
// the timer. Every file holds 300 frames, every cage counted 300, and the
// grids hold the final totals in the layout each run was laid with.
TEST_F(RecordingSafety, FourThenEightCagesRecordThirtySecondsEach) {
  // A few frames of lead let capture, encoding and counting overlap, as
  // they do behind a real camera.
  TTestCamera camera(3);
  UseCamera(camera);
  SetTimer(0, 0, 30);
  camera.SetCounted(0);
  Track->RecButton->click();
  ASSERT_EQ(Track->RunState, 2);
  ASSERT_TRUE(Pump(camera, 4, [&] { return Track->Cages[0].PointCount >= 50; }));

  Dialogs.AnswerMessage(mrOk);
  UseEightCages();
  ASSERT_EQ(Dialogs.Asked().size(), 1u);
  EXPECT_EQ(Dialogs.Asked()[0].Text,
            "Recording is running. The new number of cages takes effect at the next Record");
  EXPECT_EQ(Dialogs.Asked()[0].Caption, "Message");
  EXPECT_EQ(Track->RecordingCageCount(), 4);

  ASSERT_TRUE(Pump(camera, 4, [&] { return Settled(4); }));
  const std::vector<std::string> first = FileNames(4);
  for (int c = 0; c < 4; ++c) {
    SCOPED_TRACE(first[c]);
    EXPECT_EQ(Track->Cages[c].PointCount, 300);
    EXPECT_EQ(Track->Cages[c].Totals.Time, 30000);
    EXPECT_EQ(FramesIn(first[c]), 300);
  }
  EXPECT_FALSE(QFile::exists(QString::fromStdString(Track->Loggers[4]->GetFileName())));
  ExpectGridsHoldTheRecords(4);
  EXPECT_EQ(Track->RSecUpDown->Position(), 0); // counted down to 0:00:00

  // The next run: the earlier results and files are given up knowingly.
  SetTimer(0, 0, 30);
  Dialogs.AnswerMessage(mrOk);
  Dialogs.AnswerMessage(mrOk);
  ASSERT_TRUE(RecordToTheEnd(camera, 8));
  ASSERT_EQ(Dialogs.Asked().size(), 3u);
  EXPECT_EQ(Dialogs.Asked()[1].Text, "Data is not saved. Discard?");
  EXPECT_EQ(Dialogs.Asked()[2].Text, "Files exist:\n" + first[0] + "\n" + first[1] + "\n" +
                                         first[2] + "\n" + first[3] + "\nOverwrite?");
  EXPECT_EQ(Track->RecordingCages, 8);
  for (int c = 0; c < 8; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(Track->Cages[c].PointCount, 300);
    EXPECT_EQ(Track->Cages[c].Totals.Time, 30000);
    EXPECT_EQ(FramesIn(Track->Loggers[c]->GetFileName()), 300);
  }
  ExpectGridsHoldTheRecords(8);
}

// What a refused "Record" must leave exactly as it was.
struct TSnapshot {
  std::string Data, List;
  std::vector<int> Points;
  std::vector<int64_t> Frames;
  bool operator==(const TSnapshot &) const = default;
};

TSnapshot Snapshot(const TTrackForm &track, const std::vector<std::string> &files) {
  TSnapshot s{track.DataSG->Cells().ClipboardText(), track.SumSG->Cells().ClipboardText(), {}, {}};
  for (size_t c = 0; c < files.size(); ++c) {
    s.Points.push_back(track.Cages[c].PointCount);
    s.Frames.push_back(FramesIn(files[c]));
  }
  return s;
}

// A timer of 0:00:00 is refused with a message saying so; a new "Record"
// over results never saved, or over existing files, asks first, and "No"
// (Cancel) leaves every file and every result as it was.
TEST_F(RecordingSafety, RecordNeverReplacesARunWithoutAsking) {
  TTestCamera camera;
  UseCamera(camera);
  SetTimer(0, 0, 2);
  ASSERT_TRUE(RecordToTheEnd(camera, 4));
  const std::vector<std::string> files = FileNames(4);
  const TSnapshot before = Snapshot(*Track, files);
  ASSERT_EQ(before.Points[0], 20);
  ASSERT_EQ(before.Frames[3], 20);
  ASSERT_EQ(Track->RSecUpDown->Position(), 0);

  struct Case {
    const char *what;
    int seconds;
    bool saved;
    std::vector<std::string> questions;
  } cases[] = {
      {"timer at zero",
       0,
       false,
       {"Recording Timer is 0:00:00. Please set the recording time first"}},
      {"results not saved", 2, false, {"Data is not saved. Discard?"}},
      {"files exist",
       2,
       true,
       {"Files exist:\n" + files[0] + "\n" + files[1] + "\n" + files[2] + "\n" + files[3] +
        "\nOverwrite?"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    SetTimer(0, 0, c.seconds);
    if (c.saved) {
      Dialogs.AnswerSaveFile(QDir(Dir.path()).filePath("Data.xlsx").toStdString());
      Dialogs.AnswerSaveFile(QDir(Dir.path()).filePath("Data List.xlsx").toStdString());
      Track->FileSaveBitBtn->click();
    }
    const size_t asked = Dialogs.Asked().size();
    for (size_t q = 0; q < 2 * c.questions.size(); ++q)
      Dialogs.AnswerMessage(mrCancel);
    Track->RecButton->click();
    Config->RecordButton->click();
    PumpFor(100);
    std::vector<std::string> texts;
    for (size_t q = asked; q < Dialogs.Asked().size(); ++q)
      if (Dialogs.Asked()[q].Kind == TScriptedDialogs::MessageQuestion)
        texts.push_back(Dialogs.Asked()[q].Text);
    // Each of the two "Record" buttons asked once.
    std::vector<std::string> twice = c.questions;
    twice.insert(twice.end(), c.questions.begin(), c.questions.end());
    EXPECT_EQ(texts, twice);
    EXPECT_EQ(Track->RunState, 0);
    EXPECT_FALSE(Config->VLDSCapture->GetEnabled());
    EXPECT_TRUE(Snapshot(*Track, files) == before);
  }
  EXPECT_EQ(Dialogs.Unused(), 0u);
}

// Closing the window during a recording asks about the recording, also
// after a file was opened and closed while it ran: Cancel keeps the window
// and the recording, OK ends the recording with its totals in the grids.
TEST_F(RecordingSafety, ClosingAsksAboutARecordingAfterAFileWasOpenedAndClosed) {
  const std::string played = QDir(Dir.path()).filePath("played.avi").toStdString();
  {
    TAviWriter writer;
    writer.Open(played, 64, 48, 10);
    for (int n = 0; n < 3; ++n)
      writer.Write(cv::Mat(48, 64, CV_8UC3, cv::Scalar(40 * n, 90, 160)));
    writer.Close();
  }
  TTestCamera camera;
  UseCamera(camera);
  SetTimer(0, 0, 30);
  camera.SetCounted(0);
  Track->RecButton->click();
  ASSERT_TRUE(Pump(camera, 4, [&] { return Track->Cages[0].PointCount >= 5; }));
  Dialogs.AnswerOpenFile(played);
  Track->FileOpenBitBtn->click();
  Track->CloseBitBtn->click();

  Dialogs.AnswerMessage(mrCancel);
  EXPECT_FALSE(Track->CloseQuery());
  ASSERT_FALSE(Dialogs.Asked().empty());
  EXPECT_EQ(Dialogs.Asked().back().Text, "Recording is running. Stop?");
  EXPECT_TRUE(Config->VLDSCapture->GetEnabled());
  const long long counted = Track->Cages[0].PointCount;
  ASSERT_TRUE(Pump(camera, 4, [&] { return Track->Cages[0].PointCount > counted; }));

  // OK ends the recording; its results, now unsaved, are asked about next.
  Dialogs.AnswerMessage(mrOk);
  Dialogs.AnswerMessage(mrOk);
  EXPECT_TRUE(Track->CloseQuery());
  ASSERT_GE(Dialogs.Asked().size(), 2u);
  EXPECT_EQ(Dialogs.Asked()[Dialogs.Asked().size() - 2].Text, "Recording is running. Stop?");
  EXPECT_EQ(Dialogs.Asked().back().Text, "Data is not saved. Discard?");
  ASSERT_TRUE(Pump(camera, 4, [&] { return Settled(4); }));
  ExpectGridsHoldTheRecords(4);
  EXPECT_EQ(Dialogs.Unused(), 0u);
}

// However far the camera runs ahead of the counting, a recording ended by
// "Stop" or by its timer leaves each cage's file with exactly the frames its
// results counted, and the grids with the totals of the last frame, not of
// the last tenth one.
TEST_F(RecordingSafety, FilesAndGridsEndWithTheLastCountedFrame) {
  struct Case {
    const char *what;
    int seconds;
    int stopAt; // frames cage 1 has counted when "Stop" is pressed; 0: the timer ends it
  } cases[] = {{"stop", 60, 123}, {"timer", 5, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    TTestCamera camera(5);
    UseCamera(camera);
    SetTimer(0, 0, c.seconds);
    if (Track->ResultsUnsaved) {
      Dialogs.AnswerMessage(mrOk);
      Dialogs.AnswerMessage(mrOk);
    }
    camera.SetCounted(0);
    Track->RecButton->click();
    ASSERT_EQ(Track->RunState, 2);
    if (c.stopAt) {
      ASSERT_TRUE(Pump(camera, 4, [&] { return Track->Cages[0].PointCount >= c.stopAt; }));
      Track->StopButton->click();
    }
    ASSERT_TRUE(Pump(camera, 4, [&] { return Settled(4); }));
    for (int k = 0; k < 4; ++k) {
      SCOPED_TRACE(k);
      const int counted = Track->Cages[k].PointCount;
      EXPECT_EQ(FramesIn(Track->Loggers[k]->GetFileName()), counted);
      if (c.stopAt) {
        // The camera was a few frames ahead; none of them was a tenth one.
        EXPECT_GE(counted, c.stopAt);
        EXPECT_NE(counted % 10, 0);
      } else {
        EXPECT_EQ(counted, 10 * c.seconds);
      }
      EXPECT_EQ(Track->Cages[k].Totals.Time, 100 * counted);
    }
    ExpectGridsHoldTheRecords(4);
    Config->VLDSCapture->SetEnabled(false);
  }
}

// How a video file can fail to be written.
struct TWriteFailure {
  const char *what;
  bool fullDisk; // the file is on a full disk; else its name leads into a missing folder
};

class RecordingWriteError : public RecordingSafety,
                            public ::testing::WithParamInterface<TWriteFailure> {};

// A cage whose file cannot be written ends the recording as "Stop" does: the
// other files are finished and readable with the frames their cages counted,
// the results stay, and the message names the file and the reason.
TEST_P(RecordingWriteError, EndsTheRecordingAndNamesTheFile) {
  const TWriteFailure &failure = GetParam();
  const std::string bad = Track->Loggers[1]->GetFileName();
  std::unique_ptr<TFullFile> full;
  std::string reason = "No such file or directory";
  if (failure.fullDisk) {
    full = std::make_unique<TFullFile>(bad, QDir(Dir.path()).filePath("disk").toStdString());
    reason = full->Reason();
    Dialogs.AnswerMessage(mrOk); // the file exists: overwrite it
  } else {
    ASSERT_EQ(symlink("missing/video.avi", bad.c_str()), 0);
  }
  TTestCamera camera;
  UseCamera(camera);
  SetTimer(0, 0, 30);
  Dialogs.ExpectErrors();
  camera.SetCounted(0);
  Track->RecButton->click();
  ASSERT_TRUE(PumpUntil([&] { return !Dialogs.Errors().empty(); }, 120000));
  ASSERT_EQ(Dialogs.Errors().size(), 1u);
  const std::string message = Dialogs.Errors()[0];
  EXPECT_NE(message.find(bad), std::string::npos) << message;
  EXPECT_NE(message.find(reason), std::string::npos) << message;
  EXPECT_EQ(Track->RunState, 0);
  EXPECT_FALSE(Config->VLDSCapture->GetEnabled());
  EXPECT_TRUE(Track->RecButton->isEnabled());

  ASSERT_TRUE(Pump(camera, 4, [&] { return Settled(4); }));
  EXPECT_EQ(Track->Cages[1].PointCount, 0);
  for (int k : {0, 2, 3}) {
    SCOPED_TRACE(k);
    EXPECT_GT(Track->Cages[k].PointCount, 0);
    EXPECT_EQ(FramesIn(Track->Loggers[k]->GetFileName()), Track->Cages[k].PointCount);
  }
  ExpectGridsHoldTheRecords(4);
}

INSTANTIATE_TEST_SUITE_P(Failures, RecordingWriteError,
                         // A folder, a pipe or a device under the name is
                         // refused before the recording starts; a link into a
                         // folder that does not exist passes that check and
                         // fails when the file is created.
                         ::testing::Values(TWriteFailure{"FullDisk", true},
                                           TWriteFailure{"NameLeadsIntoAMissingFolder", false}),
                         [](const ::testing::TestParamInfo<TWriteFailure> &info) {
                           return info.param.what;
                         });

} // namespace
