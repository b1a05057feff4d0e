// A camera that stops on its own during a recording or a preview: through
// the real windows with a synthetic camera that ends, fails or stalls.
#include "RecordingFixture.h"

#include <QLabel>

#include <map>

namespace {

struct TCameraStop {
  const char *what;
  TCameraEnd end;
  const char *reason; // as the message gives it
};

class CameraStopsDuringARecording : public RecordingWindows,
                                    public ::testing::WithParamInterface<TCameraStop> {};

// The recording ends as "Stop" ends it: every file finished and readable
// with exactly the frames its cage counted, the totals in the grids, the
// results kept and unsaved, and one message saying that the camera stopped,
// why, and when. A following preview and a subject edit then leave every
// file as it was, byte for byte.
TEST_P(CameraStopsDuringARecording, EndsTheRecordingAndKeepsItsFiles) {
  const TCameraStop &stop = GetParam();
  TTestCamera camera(0, stop.end, 30);
  UseCamera(camera);
  SetTimer(0, 0, 30);
  Dialogs.AnswerMessage(mrOk);
  Track->RecButton->click();
  ASSERT_EQ(Track->RunState, 2);
  ASSERT_TRUE(Pump(camera, 4, [&] { return !Dialogs.Asked().empty(); }));
  ASSERT_TRUE(Pump(camera, 4, [&] { return Settled(4); }));
  PumpFor(300); // a second message would come now

  // The camera is switched on before the loggers, so its first picture may
  // come before there is a file to take it: a recording holds the camera's
  // 30 pictures, or all but that first one.
  const int counted = Track->Cages[0].PointCount;
  EXPECT_GE(counted, 29);
  EXPECT_LE(counted, 30);
  ASSERT_EQ(Dialogs.Asked().size(), 1u);
  EXPECT_EQ(Dialogs.Asked()[0].Kind, TScriptedDialogs::MessageQuestion);
  EXPECT_EQ(Dialogs.Asked()[0].Caption, "Message");
  EXPECT_EQ(Dialogs.Asked()[0].Text, "The camera stopped at 0:00:0" + std::to_string(counted / 10) +
                                         " of the recording: " + std::string(stop.reason) +
                                         ".\nThe recording has ended; its video files and "
                                         "results are kept.");
  EXPECT_EQ(Track->RunState, 0);
  EXPECT_FALSE(Track->Recording);
  EXPECT_FALSE(Config->VLDSCapture->GetEnabled());
  EXPECT_TRUE(Track->RecButton->isEnabled());
  EXPECT_TRUE(Track->PreviewButton->isEnabled());
  EXPECT_TRUE(Track->ResultsUnsaved);
  const std::vector<std::string> files = FileNames(4);
  std::map<std::string, std::string> bytes;
  for (int c = 0; c < 4; ++c) {
    SCOPED_TRACE(files[c]);
    EXPECT_EQ(Track->StateLabels[c]->text(), "Idle");
    EXPECT_EQ(Track->Cages[c].PointCount, counted);
    EXPECT_EQ(Track->Cages[c].Totals.Time, 100 * counted);
    EXPECT_EQ(FramesIn(files[c]), counted);
    bytes[files[c]] = FileBytes(files[c]);
  }
  ExpectGridsHoldTheRecords(4);
  const std::vector<std::string> folder = FilesInFolder();
  ASSERT_EQ(folder.size(), 4u);

  // A preview with the camera back, and a subject renamed meanwhile.
  TTestCamera live(1 << 30);
  UseCamera(live);
  Track->PreviewButton->click();
  EXPECT_EQ(Track->RunState, 1);
  ASSERT_TRUE(PumpUntil([&] { return live.Given() >= 20; }));
  Config->SubjectSG->SetCell(1, 1, "Renamed");
  Config->SubjectSG->OnCellEdited(1, 1);
  const long long given = live.Given();
  ASSERT_TRUE(PumpUntil([&] { return live.Given() >= given + 20; }));
  Track->StopButton->click();
  PumpFor(200);

  EXPECT_EQ(FilesInFolder(), folder);
  for (const auto &[file, content] : bytes)
    EXPECT_TRUE(FileBytes(file) == content) << file << " changed";
  EXPECT_EQ(Dialogs.Asked().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cameras, CameraStopsDuringARecording,
    ::testing::Values(TCameraStop{"StreamEnds", TCameraEnd::Ends, "the camera's stream ended"},
                      TCameraStop{"CameraFails", TCameraEnd::Fails, TTestCamera::FailureText},
                      TCameraStop{"CameraStalls", TCameraEnd::Stalls,
                                  "the camera delivered no picture for 3 s"}),
    [](const ::testing::TestParamInfo<TCameraStop> &info) { return info.param.what; });

using CameraStopsDuringAPreview = RecordingWindows;

// A preview whose camera stops ends, and says so; nothing is written.
TEST_F(CameraStopsDuringAPreview, EndsThePreview) {
  TTestCamera camera(1 << 30, TCameraEnd::Ends, 15);
  UseCamera(camera);
  Dialogs.AnswerMessage(mrOk);
  Track->PreviewButton->click();
  ASSERT_EQ(Track->RunState, 1);
  ASSERT_TRUE(PumpUntil([&] { return !Dialogs.Asked().empty(); }));
  PumpFor(200);
  ASSERT_EQ(Dialogs.Asked().size(), 1u);
  EXPECT_EQ(Dialogs.Asked()[0].Text,
            "The camera stopped: the camera's stream ended.\nThe preview has ended.");
  EXPECT_EQ(Dialogs.Asked()[0].Caption, "Message");
  EXPECT_EQ(Track->RunState, 0);
  EXPECT_EQ(Track->StateLabels[0]->text(), "Idle");
  EXPECT_FALSE(Config->VLDSCapture->GetEnabled());
  EXPECT_FALSE(Track->ResultsUnsaved);
  EXPECT_TRUE(FilesInFolder().empty());
}

} // namespace
