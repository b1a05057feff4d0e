// What "Preview" and "Record" leave behind when they cannot start, through
// the real tracking and configuration windows with the scripted dialog
// service: names whose targets are no regular files are refused before
// anything is written, and a camera that cannot be opened leaves both
// windows as they were.
#include "CodedCamera.h"
#include "RecordingFixture.h"
#include "tests/support/Pump.h"

#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QPointer>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// A camera that is missing or taken by another program.
class TCameraInUse : public TVLFrameSource {
public:
  static constexpr const char *Reason = "the camera is in use by another program";
  void Open(int, int, double) override { throw std::runtime_error(Reason); }
  bool Grab(cv::Mat &, double &) override { return false; }
  void Close() override {}
};

// Everything of the two windows a start that failed must leave as it was.
struct TWindowState {
  int RunState = 0;
  bool Recording = false;
  bool ResultsUnsaved = false;
  bool CaptureOn = false;
  std::string Title;
  std::vector<std::string> StateCaptions, CageCaptions, LoggerNames, Crops;
  std::vector<bool> LoggersOn;
  std::vector<int> Counted;
  std::string Data, List;
  int Timer = 0;
  bool RecordEnabled = false, PreviewEnabled = false;
  std::vector<std::string> Files; // name and bytes of every file of the folder
  bool operator==(const TWindowState &) const = default;
};

class RecordStart : public RecordingWindows {
protected:
  RecordStart() { UseCamera(Camera); }

  TWindowState State() const {
    TWindowState s;
    s.RunState = Track->RunState;
    s.Recording = Track->Recording;
    s.ResultsUnsaved = Track->ResultsUnsaved;
    s.CaptureOn = Config->VLDSCapture->GetEnabled();
    s.Title = Track->windowTitle().toStdString();
    for (int c = 0; c < TTrackForm::CageSlots; ++c) {
      s.StateCaptions.push_back(Track->StateLabels[c]->text().toStdString());
      s.CageCaptions.push_back(Track->CageLabels[c]->text().toStdString());
      s.LoggerNames.push_back(Track->Loggers[c]->GetFileName());
      s.LoggersOn.push_back(Track->Loggers[c]->GetEnabled());
      s.Counted.push_back(Track->Cages[c].PointCount);
      TVLCrop *crop = Track->Crops[c];
      s.Crops.push_back(std::to_string(crop->GetLeft()) + "," + std::to_string(crop->GetTop()) +
                        "," + std::to_string(crop->GetWidth()) + "," +
                        std::to_string(crop->GetHeight()));
    }
    s.Data = Track->DataSG->Cells().ClipboardText();
    s.List = Track->SumSG->Cells().ClipboardText();
    s.Timer = Track->RHourUpDown->Position() * 3600 + Track->RMinUpDown->Position() * 60 +
              Track->RSecUpDown->Position();
    s.RecordEnabled = Track->RecButton->isEnabled();
    s.PreviewEnabled = Track->PreviewButton->isEnabled();
    for (const std::string &f : FilesInFolder()) {
      struct stat info {};
      const bool regular = lstat(f.c_str(), &info) == 0 && S_ISREG(info.st_mode);
      s.Files.push_back(f + ":" + (regular ? FileBytes(f) : std::string("(not a file)")));
    }
    return s;
  }

  // A first recording, so that there are files, results and captions to
  // keep.
  void RecordTwoSeconds() {
    SetTimer(0, 0, 2);
    ASSERT_TRUE(RecordToTheEnd(Camera, 4));
    ASSERT_EQ(Track->Cages[0].PointCount, 20);
    ASSERT_TRUE(Track->ResultsUnsaved);
  }

  TCodedCamera Camera;
};

// While it exists, reads whatever is written into the given pipes, so that a
// writer never waits on one for a reader or for room; when it goes it first
// ends the window's run. Whatever the program does with a pipe, the test
// ends.
class TPipeDrain {
public:
  TPipeDrain(TTrackForm &track, std::vector<std::string> pipes)
      : Track(&track), Pipes(std::move(pipes)), Thread([this] { Run(); }) {}
  ~TPipeDrain() {
    if (Track)
      Track->EndRun();
    Stop = true;
    Thread.join();
  }

private:
  void Run() {
    std::vector<int> fds(Pipes.size(), -1);
    char buffer[65536];
    while (!Stop) {
      for (size_t i = 0; i < Pipes.size(); ++i) {
        if (fds[i] < 0)
          fds[i] = ::open(Pipes[i].c_str(), O_RDONLY | O_NONBLOCK);
        while (fds[i] >= 0 && ::read(fds[i], buffer, sizeof buffer) > 0) {
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (int fd : fds)
      if (fd >= 0)
        ::close(fd);
  }

  QPointer<TTrackForm> Track;
  std::vector<std::string> Pipes;
  std::atomic<bool> Stop{false};
  std::thread Thread;
};

// The cages' names already exist as a link to a pipe, a pipe, a folder and a
// link to a device: "Record" says so in one message naming each, writes
// nothing, starts nothing and leaves the window as it was, results included.
TEST_F(RecordStart, TargetsThatAreNoRegularFilesAreRefused) {
  RecordTwoSeconds();
  SetTimer(0, 0, 3);
  const std::vector<std::string> names = FileNames(4);
  for (const std::string &n : names)
    ASSERT_EQ(::unlink(n.c_str()), 0) << n;
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  ASSERT_EQ(symlink("pipe", names[0].c_str()), 0);
  ASSERT_EQ(mkfifo(names[1].c_str(), 0600), 0);
  TPipeDrain drain(*Track, {"pipe", names[1]});
  ASSERT_EQ(::mkdir(names[2].c_str(), 0700), 0);
  ASSERT_EQ(symlink("/dev/full", names[3].c_str()), 0);
  const TWindowState before = State();
  const long long given = Camera.Given();

  std::string expected;
  for (const std::string &n : names)
    expected += "Cannot record to \"" + n +
                "\": it exists and is not a regular file (a folder, a pipe or a device).\n";
  expected += "Recording is not started.";
  struct TCase {
    const char *Button;
    QPushButton *Click;
  } cases[] = {{"Record of the tracking window", Track->RecButton},
               {"Record of the configuration window", Config->RecordButton}};
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Button);
    const size_t asked = Dialogs.Asked().size();
    Dialogs.AnswerMessage(mrOk);
    c.Click->click();
    ASSERT_EQ(Dialogs.Asked().size(), asked + 1);
    EXPECT_EQ(Dialogs.Asked()[asked].Text, expected);
    EXPECT_EQ(Dialogs.Asked()[asked].Caption, "Message");
    // Whatever a start would have set going has had the time to show.
    PumpFor(300);
    EXPECT_TRUE(State() == before);
    EXPECT_EQ(Camera.Given(), given);
  }
  struct stat info {};
  ASSERT_EQ(stat(names[0].c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  EXPECT_TRUE(QDir(QString::fromStdString(names[2])).isEmpty());

  // Stop finds nothing to stop, and returns.
  Track->StopButton->click();
  EXPECT_EQ(Track->RunState, 0);
  EXPECT_EQ(Dialogs.Unused(), 0u);
}

// With a camera that cannot be opened, "Preview" and "Record" of either
// window say why and leave both windows as they were: state captions, cage
// captions, run state, results (still unsaved, so a later "Record" still
// asks), timer, file names and files. A date changed meanwhile would rename
// every file at "Record"; nothing is renamed.
TEST_F(RecordStart, ACameraThatCannotBeOpenedLeavesTheWindowsAsTheyWere) {
  RecordTwoSeconds();
  SetTimer(0, 0, 3);
  Config->StartDatePicker->setDate(QDate(2021, 2, 3));
  Config->VLDSCapture->SetFrameSource(std::make_unique<TCameraInUse>());
  const TWindowState before = State();
  const std::vector<std::string> files = FileNames(4);
  std::vector<std::string> bytes;
  for (const std::string &f : files)
    bytes.push_back(FileBytes(f));
  Dialogs.ExpectErrors();

  struct TCase {
    const char *Button;
    QPushButton *Click;
    bool Record;
  } cases[] = {{"Preview of the tracking window", Track->PreviewButton, false},
               {"Record of the tracking window", Track->RecButton, true},
               {"Preview of the configuration window", Config->PreviewButton, false},
               {"Record of the configuration window", Config->RecordButton, true}};
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Button);
    const size_t asked = Dialogs.Asked().size();
    const size_t errors = Dialogs.Errors().size();
    // "Record" asks about the unsaved results first; the new names are no
    // files yet.
    if (c.Record)
      Dialogs.AnswerMessage(mrOk);
    c.Click->click();
    ASSERT_EQ(Dialogs.Errors().size(), errors + 1);
    EXPECT_NE(Dialogs.Errors().back().find(TCameraInUse::Reason), std::string::npos)
        << Dialogs.Errors().back();
    ASSERT_EQ(Dialogs.Asked().size(), asked + (c.Record ? 2 : 1));
    if (c.Record) {
      EXPECT_EQ(Dialogs.Asked()[asked].Text, "Data is not saved. Discard?");
    }
    PumpFor(100);
    EXPECT_TRUE(State() == before);
    EXPECT_EQ(FileNames(4), files);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(Track->StateLabels[i]->text(), "Idle");
      EXPECT_EQ(Track->CageLabels[i]->text().toStdString(),
                "Cage " + std::to_string(i + 1) + ": " + files[i]);
    }
  }

  // A camera again: "Record" still asks about the results it would clear,
  // and records under the names of the new date.
  UseCamera(Camera);
  Dialogs.AnswerMessage(mrOk);
  ASSERT_TRUE(RecordToTheEnd(Camera, 4));
  EXPECT_EQ(Dialogs.Asked().back().Text, "Data is not saved. Discard?");
  EXPECT_EQ(Dialogs.Errors().size(), 4u);
  for (int c = 0; c < 4; ++c) {
    const std::string name = Track->Loggers[c]->GetFileName();
    EXPECT_NE(name.find("-20210203-"), std::string::npos) << name;
    EXPECT_EQ(FramesIn(name), 30);
    EXPECT_TRUE(FileBytes(files[c]) == bytes[c]) << files[c];
  }
  EXPECT_EQ(Dialogs.Unused(), 0u);
}

} // namespace
