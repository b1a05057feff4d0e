// Closing the tracking window over results never saved, and files that
// cannot be written: through the real windows with a synthetic camera.
#include "RecordingFixture.h"
#include "tests/support/PlayableFile.h"
#include "tests/support/SmallDisk.h"

#include <QToolButton>

#include <memory>

namespace {

using ClosingWithResults = RecordingWindows;

struct TGrids {
  std::string Data, List;
  bool operator==(const TGrids &) const = default;
};

TGrids Grids(const TTrackForm &track) {
  return {track.DataSG->Cells().ClipboardText(), track.SumSG->Cells().ClipboardText()};
}

// Closing after a recording whose results were never saved asks, in the
// words "Record" uses; Cancel keeps the window and every result. During a
// recording the recording is asked about first and, once OK has ended it,
// its results: each question on its own. Saved results close without one.
TEST_F(ClosingWithResults, AsksBeforeResultsAreThrownAway) {
  TTestCamera camera;
  UseCamera(camera);
  SetTimer(0, 0, 30);
  Track->RecButton->click();
  ASSERT_EQ(Track->RunState, 2);
  ASSERT_TRUE(Pump(camera, 4, [&] { return Track->Cages[3].PointCount >= 12; }));

  // Cancel to the recording's question: it goes on.
  Dialogs.AnswerMessage(mrCancel);
  EXPECT_FALSE(Track->CloseQuery());
  ASSERT_EQ(Dialogs.Asked().size(), 1u);
  EXPECT_EQ(Dialogs.Asked()[0].Text, "Recording is running. Stop?");
  EXPECT_EQ(Track->RunState, 2);

  // OK ends it; Cancel to its results keeps the window with them.
  Dialogs.AnswerMessage(mrOk);
  Dialogs.AnswerMessage(mrCancel);
  EXPECT_FALSE(Track->CloseQuery());
  ASSERT_EQ(Dialogs.Asked().size(), 3u);
  EXPECT_EQ(Dialogs.Asked()[1].Text, "Recording is running. Stop?");
  EXPECT_EQ(Dialogs.Asked()[2].Text, "Data is not saved. Discard?");
  EXPECT_EQ(Dialogs.Asked()[2].Caption, "Message");
  ASSERT_TRUE(Pump(camera, 4, [&] { return Settled(4); }));
  ExpectGridsHoldTheRecords(4);
  for (const std::string &file : FileNames(4))
    EXPECT_EQ(FramesIn(file), Track->Cages[0].PointCount) << file;

  // Closing again asks about the results only; Cancel changes nothing.
  const TGrids before = Grids(*Track);
  Dialogs.AnswerMessage(mrCancel);
  EXPECT_FALSE(Track->close());
  ASSERT_EQ(Dialogs.Asked().size(), 4u);
  EXPECT_EQ(Dialogs.Asked()[3].Text, "Data is not saved. Discard?");
  ASSERT_FALSE(Track.isNull());
  EXPECT_TRUE(Track->ResultsUnsaved);
  EXPECT_TRUE(Grids(*Track) == before);

  // Saved, they close without a question.
  Dialogs.AnswerSaveFile(QDir(Dir.path()).filePath("Data.xlsx").toStdString());
  Dialogs.AnswerSaveFile(QDir(Dir.path()).filePath("Data List.xlsx").toStdString());
  Track->FileSaveBitBtn->click();
  ASSERT_FALSE(Track->ResultsUnsaved);
  EXPECT_TRUE(Track->CloseQuery());
  EXPECT_EQ(Dialogs.Asked().size(), 6u); // the two save dialogs
  EXPECT_EQ(Dialogs.Unused(), 0u);
}

// OK to the results' question closes the window.
TEST_F(ClosingWithResults, OkDiscardsAndCloses) {
  TTestCamera camera;
  UseCamera(camera);
  SetTimer(0, 0, 2);
  Track->RecButton->click();
  ASSERT_TRUE(Pump(camera, 4, [&] { return Settled(4) && Track->Cages[0].PointCount == 20; }));
  Dialogs.AnswerMessage(mrOk);
  EXPECT_TRUE(Track->close());
  ASSERT_EQ(Dialogs.Asked().size(), 1u);
  EXPECT_EQ(Dialogs.Asked()[0].Text, "Data is not saved. Discard?");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(Track.isNull());
}

// How a disk under all eight cages fails them.
struct TSharedDiskFailure {
  const char *what;
  bool fullFromTheStart; // no file takes a byte
};

class FullDiskUnderEveryCage : public RecordingWindows,
                               public ::testing::WithParamInterface<TSharedDiskFailure> {};

// A disk that fails every cage's file at once ends the recording once and
// says so in one message that names each file that failed, with the reason;
// the files that could be finished hold exactly the frames their cages
// counted, and the results stay.
TEST_P(FullDiskUnderEveryCage, EndsTheRecordingWithOneMessage) {
  UseEightCages();
  const std::vector<std::string> files = FileNames(8);
  // The files go to a disk of 8 x 48 kB: one that fills under all of them a
  // few seconds into the recording, or one full from the start.
  const QString folder = QDir(Dir.path()).filePath("disk");
  auto disk = std::make_unique<TSmallDisk>(folder.toStdString(), 8 * 48 * 1024, 48 * 1024);
  const std::string reason = disk->Reason();
  ASSERT_TRUE(QDir::setCurrent(folder));
  if (GetParam().fullFromTheStart)
    disk->Fill();
  TTestCamera camera(2);
  UseCamera(camera);
  SetTimer(0, 0, 60);
  Dialogs.ExpectErrors();
  Track->RecButton->click();
  ASSERT_EQ(Track->RunState, 2);
  ASSERT_TRUE(Pump(camera, 8, [&] { return !Dialogs.Errors().empty(); }));
  ASSERT_TRUE(Pump(camera, 8, [&] { return Settled(8); }));
  PumpFor(300); // a second box would come now
  disk->Lift();

  ASSERT_EQ(Dialogs.Asked().size(), 1u);
  ASSERT_EQ(Dialogs.Errors().size(), 1u);
  const std::string message = Dialogs.Errors()[0];
  EXPECT_EQ(Track->RunState, 0);
  EXPECT_FALSE(Config->VLDSCapture->GetEnabled());
  EXPECT_TRUE(Track->RecButton->isEnabled());
  int named = 0;
  size_t previous = 0; // the files are named in cage order
  for (int c = 0; c < 8; ++c) {
    SCOPED_TRACE(files[c]);
    const size_t at = message.find(files[c]);
    if (!GetParam().fullFromTheStart) {
      // Finished, before the disk failed it or at its last whole frame:
      // every player reads the frames its cage counted, without an error.
      ExpectPlayableWithFrames(files[c], Track->Cages[c].PointCount);
    }
    if (at == std::string::npos) {
      EXPECT_FALSE(GetParam().fullFromTheStart);
      continue;
    }
    ++named;
    EXPECT_GE(at, previous);
    previous = at;
    EXPECT_EQ(message.find(files[c], at + 1), std::string::npos) << "named twice: " << message;
    // Each file's line says why.
    const size_t lineEnd = message.find('\n', at);
    const std::string line = message.substr(at, lineEnd - at);
    EXPECT_NE(line.find(reason), std::string::npos) << line;
  }
  if (GetParam().fullFromTheStart) {
    EXPECT_EQ(named, 8) << message;
  } else {
    EXPECT_GE(named, 1) << message;
    EXPECT_GT(Track->Cages[0].PointCount, 10);
    ExpectGridsHoldTheRecords(8);
  }
  if (named > 1) {
    EXPECT_EQ(message.rfind("Video files could not be written:\n", 0), 0u) << message;
  }
}

INSTANTIATE_TEST_SUITE_P(Disks, FullDiskUnderEveryCage,
                         ::testing::Values(TSharedDiskFailure{"FullFromTheStart", true},
                                           TSharedDiskFailure{"FillsDuringTheRecording", false}),
                         [](const ::testing::TestParamInfo<TSharedDiskFailure> &info) {
                           return info.param.what;
                         });

} // namespace
