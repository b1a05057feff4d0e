// The cages' video files through the real tracking and configuration
// windows, with a synthetic camera and scripted dialogs: each file is the
// local file of exactly its name, a file removed during the recording is
// told, and a disk that hangs never holds up "Stop". Every file is checked
// with the program's reader and with FFmpeg's command-line tools.
#include "RecordingFixture.h"
#include "tests/support/HangingDisk.h"
#include "tests/support/PlayableFile.h"
#include "tests/support/StandardOutputCapture.h"

#include <QElapsedTimer>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

class RecordingFiles : public RecordingWindows {
protected:
  void SetSubject(int cage, const std::string &subject) {
    Config->SubjectSG->SetCell(1, cage + 1, subject);
    Config->SubjectSG->OnCellEdited(1, cage + 1);
  }
  std::string InFolder(const std::string &name) const {
    return QDir(QDir::currentPath()).filePath(QString::fromStdString(name)).toStdString();
  }
  // "Record" of four cages for 30 s, whose end a message will tell.
  void StartRecording(TTestCamera &camera) {
    UseCamera(camera);
    SetTimer(0, 0, 30);
    Dialogs.ExpectErrors();
    camera.SetCounted(0);
    Track->RecButton->click();
    ASSERT_EQ(Track->RunState, 2);
  }
};

// Subjects with a colon name files that FFmpeg would take for addresses:
// each cage's video is the file of exactly its name, read back frame by
// frame; the file "file:x" would have meant stays as it was, and nothing
// reaches the standard output.
TEST_F(RecordingFiles, EveryCageWritesTheFileOfItsName) {
  SetSubject(0, "12:30");
  SetSubject(1, "file:x");
  SetSubject(2, "pipe:");
  const std::vector<std::string> files = FileNames(4);
  ASSERT_EQ(files[1].rfind("file:x-", 0), 0u) << files[1];
  const std::string bystander = files[1].substr(5); // "x-<date>-P1-N0.avi"
  std::ofstream(bystander) << "a recording of the lab's own";
  const std::string before = FileBytes(bystander);
  QTemporaryDir elsewhere;

  TTestCamera camera;
  UseCamera(camera);
  SetTimer(0, 0, 2);
  {
    TStandardOutputCapture output(QDir(elsewhere.path()).filePath("stdout").toStdString());
    ASSERT_TRUE(RecordToTheEnd(camera, 4));
    EXPECT_EQ(output.Taken(), "") << "frames went to the standard output";
  }

  EXPECT_EQ(FileBytes(bystander), before);
  std::vector<std::string> expected = files;
  expected.push_back(bystander);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FilesInFolder(), expected);
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(Track->Cages[c].PointCount, 20);
    ExpectPlayableWithFrames(InFolder(files[c]), Track->Cages[c].PointCount);
  }
}

// How a recording's files can leave their names.
struct TRemoval {
  const char *what;
  bool wholeFolder; // the folder of every cage's file, or one file
};

class FileRemovedDuringTheRecording : public RecordingFiles,
                                      public ::testing::WithParamInterface<TRemoval> {};

// A file removed while it records ends the recording within a few seconds,
// as a write error does: one message naming each file gone and saying its
// frames are lost, every other file finished with the frames its cage
// counted, and the results kept.
TEST_P(FileRemovedDuringTheRecording, EndsItWithOneMessage) {
  const QString folder = QDir(Dir.path()).filePath("cages");
  ASSERT_TRUE(QDir().mkdir(folder));
  ASSERT_TRUE(QDir::setCurrent(folder));
  const std::vector<std::string> files = FileNames(4);
  TTestCamera camera;
  StartRecording(camera);
  ASSERT_TRUE(Pump(camera, 4, [&] { return Track->Cages[3].PointCount >= 20; }));

  if (GetParam().wholeFolder)
    ASSERT_TRUE(QDir(folder).removeRecursively());
  else
    ASSERT_EQ(std::remove(files[1].c_str()), 0);
  QElapsedTimer told;
  told.start();
  ASSERT_TRUE(Pump(
      camera, 4, [&] { return !Dialogs.Errors().empty(); }, 10000));
  EXPECT_LT(told.elapsed(), 3000);
  ASSERT_TRUE(Pump(camera, 4, [&] { return Settled(4); }));
  PumpFor(300); // a second box would come now

  ASSERT_EQ(Dialogs.Errors().size(), 1u);
  EXPECT_EQ(Track->RunState, 0);
  EXPECT_FALSE(Config->VLDSCapture->GetEnabled());
  auto gone = [](const std::string &file) {
    return "Video file \"" + file + "\" was removed during the recording; its frames are lost";
  };
  if (GetParam().wholeFolder) {
    EXPECT_EQ(Dialogs.Errors()[0], "Video files could not be written:\n" + gone(files[0]) + "\n" +
                                       gone(files[1]) + "\n" + gone(files[2]) + "\n" +
                                       gone(files[3]));
  } else {
    EXPECT_EQ(Dialogs.Errors()[0], gone(files[1]));
    for (int c : {0, 2, 3})
      ExpectPlayableWithFrames(InFolder(files[c]), Track->Cages[c].PointCount);
  }
  for (int c = 0; c < 4; ++c)
    EXPECT_GE(Track->Cages[c].PointCount, 20);
  ExpectGridsHoldTheRecords(4);
}

INSTANTIATE_TEST_SUITE_P(Removals, FileRemovedDuringTheRecording,
                         ::testing::Values(TRemoval{"OneFile", false},
                                           TRemoval{"TheirFolder", true}),
                         [](const ::testing::TestParamInfo<TRemoval> &info) {
                           return info.param.what;
                         });

class DiskHangsUnderACage : public RecordingFiles, public ::testing::WithParamInterface<bool> {};

// A disk that hangs under one cage's file holds up neither "Stop" nor the
// recording beyond the logger's bound: the recording ends, the file is
// named as given up, the other files are finished and the results kept.
TEST_P(DiskHangsUnderACage, NeverHoldsUpTheWindow) {
  const bool stopPressed = GetParam();
  const std::vector<std::string> files = FileNames(4);
  THangingDisk disk(files[2]);
  TTestCamera camera;
  StartRecording(camera);
  ASSERT_TRUE(Pump(camera, 4, [&] { return disk.Hung() && Track->Cages[0].PointCount >= 3; }));

  const qint64 bound = 1000 * TVLDSVideoLogger::StuckSeconds + 1500;
  QElapsedTimer ending;
  ending.start();
  if (stopPressed) {
    Track->StopButton->click();
    EXPECT_LT(ending.elapsed(), bound);
    EXPECT_EQ(Track->RunState, 0);
  }
  ASSERT_TRUE(Pump(
      camera, 4, [&] { return !Dialogs.Errors().empty(); }, 2 * bound));
  EXPECT_LT(ending.elapsed(), bound);
  ASSERT_TRUE(Pump(camera, 4, [&] { return Track->RunState == 0 && !Track->Recording; }));
  PumpFor(300);
  disk.Release();

  ASSERT_EQ(Dialogs.Errors().size(), 1u);
  const std::string message = Dialogs.Errors()[0];
  EXPECT_EQ(message, "Cannot write video file \"" + files[2] +
                         "\": the disk took nothing for 3 s, so the file was given up unfinished");
  EXPECT_FALSE(Config->VLDSCapture->GetEnabled());
  EXPECT_TRUE(Track->RecButton->isEnabled());
  for (int c : {0, 1, 3}) {
    EXPECT_GE(Track->Cages[c].PointCount, 3);
    ExpectPlayableWithFrames(InFolder(files[c]), Track->Cages[c].PointCount);
  }
  ExpectGridsHoldTheRecords(4);
}

INSTANTIATE_TEST_SUITE_P(Ends, DiskHangsUnderACage, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool> &info) {
                           return info.param ? "StopPressed" : "LeftToItself";
                         });

} // namespace
