#include "tests/support/PlayableFile.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/StandardOutputCapture.h"
#include "tests/video/MediaTestSupport.h"
#include "video/AviReader.h"
#include "video/AviWriter.h"
#include "video/VLDSVideoPlayer.h"

#include <QFileInfo>

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
class AviFile : public ::testing::Test {
protected:
  QTemporaryDir Dir;
  std::string Path(const char *Name) const { return TempPath(Dir, Name); }
};

std::string ErrorOf(const std::function<void()> &Action) {
  try {
    Action();
  } catch (const std::runtime_error &E) {
    return E.what();
  }
  return "";
}

// Frame N of a recording: a smooth random picture of its own, the same in
// every run, so that two recordings of it are the same bytes.
cv::Mat SmoothFrame(int N, int Width = 320, int Height = 240) {
  cv::Mat Coarse(24, 32, CV_8UC1), Frame;
  cv::RNG(1000 + N).fill(Coarse, cv::RNG::UNIFORM, 0, 256);
  cv::resize(Coarse, Frame, cv::Size(Width, Height), 0, 0, cv::INTER_LINEAR);
  return Frame;
}

} // namespace

TEST_F(AviFile, RecordingReadsBackWithItsFrameCountSizeAndRate) {
  struct TCase {
    int Width, Height, Frames, Channels;
  } Cases[] = {{320, 240, 50, 3}, {284, 102, 23, 1}, {160, 120, 1, 1}, {321, 241, 7, 3}};
  for (const TCase &C : Cases) {
    SCOPED_TRACE(testing::Message() << C.Width << "x" << C.Height << " frames " << C.Frames);
    const std::string Name = Path("round.avi");
    TAviWriter Writer;
    Writer.Open(Name, C.Width, C.Height);
    cv::Mat Frame(C.Height, C.Width, C.Channels == 1 ? CV_8UC1 : CV_8UC3);
    for (int N = 0; N < C.Frames; ++N) {
      Frame.setTo(cv::Scalar::all(N * 15 % 256));
      Writer.Write(Frame);
    }
    EXPECT_EQ(Writer.FramesWritten(), C.Frames);
    Writer.Close();

    TAviReader Reader;
    Reader.Open(Name);
    EXPECT_EQ(Reader.FramesCount(), C.Frames);
    // The codec works on 2 x 2 colour blocks: an odd last column or row goes.
    EXPECT_EQ(Reader.Width(), C.Width & ~1);
    EXPECT_EQ(Reader.Height(), C.Height & ~1);
    EXPECT_DOUBLE_EQ(Reader.FrameRate(), 10.0);
    int Read = 0;
    cv::Mat Back;
    while (Reader.Read(Back)) {
      EXPECT_EQ(Reader.CurrentFrame(), Read);
      EXPECT_EQ(Back.cols, C.Width & ~1);
      EXPECT_EQ(Back.rows, C.Height & ~1);
      EXPECT_EQ(Back.type(), CV_8UC3);
      EXPECT_NEAR(cv::mean(Back)[0], Read * 15 % 256, 7.0) << "frame " << Read;
      ++Read;
    }
    EXPECT_EQ(Read, C.Frames);
    ExpectPlayableWithFrames(Name, C.Frames);
  }
}

TEST_F(AviFile, RewindStartsAgainAtTheFirstFrame) {
  const std::string Name = Path("rewind.avi");
  TAviWriter Writer;
  Writer.Open(Name, 64, 48);
  for (int N = 0; N < 12; ++N)
    Writer.Write(cv::Mat(48, 64, CV_8UC1, cv::Scalar(N * 20)));
  Writer.Close();
  TAviReader Reader;
  Reader.Open(Name);
  cv::Mat Frame;
  for (int N = 0; N < 7; ++N)
    ASSERT_TRUE(Reader.Read(Frame));
  Reader.Rewind();
  ASSERT_TRUE(Reader.Read(Frame));
  EXPECT_EQ(Reader.CurrentFrame(), 0);
  EXPECT_NEAR(cv::mean(Frame)[0], 0, 4.0);
}

TEST_F(AviFile, FolderThatCannotBeWrittenGivesAnErrorNamingTheFile) {
  const std::string Name = Path("missing-folder/cage.avi");
  TAviWriter Writer;
  const std::string Error = ErrorOf([&] { Writer.Open(Name, 64, 48); });
  EXPECT_NE(Error.find(Name), std::string::npos) << Error;
  EXPECT_FALSE(Writer.IsOpen());
  EXPECT_THROW(Writer.Write(cv::Mat(48, 64, CV_8UC1)), std::runtime_error);
}

// A disk full from the start fails the file's creation with a message
// naming it and the system's reason, and leaves no torn header behind.
TEST_F(AviFile, FullDiskGivesAnErrorNamingTheFile) {
  TSmallDisk Disk(Path("disk"), 64 * 1024, 64 * 1024);
  Disk.Fill();
  const std::string Name = Path("disk/cage.avi");
  TAviWriter Writer;
  const std::string Error = ErrorOf([&] { Writer.Open(Name, 64, 48); });
  Disk.Lift();
  EXPECT_NE(Error.find(Name), std::string::npos) << Error;
  EXPECT_NE(Error.find(Disk.Reason()), std::string::npos) << Error;
  EXPECT_FALSE(Writer.IsOpen());
  EXPECT_EQ(QFileInfo(QString::fromStdString(Name)).size(), 0);
}

// Every name the file system takes is the local file of exactly that name,
// written there and read back from there: none is taken for an address
// ("file:x" would be "x", "pipe:" the standard output).
TEST_F(AviFile, EveryNameIsTheLocalFileOfThatName) {
  const char *const Names[] = {"12:30", "file:x", "pipe:", "a b:c", "plain.avi"};
  std::ofstream(Path("x")) << "a file of the lab's own, not to be touched";
  const std::string Bystander = FileBytes(Path("x"));
  QTemporaryDir Elsewhere;
  const QString Previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(Dir.path())); // the names as a window gives them: relative
  std::vector<std::string> Errors;
  {
    TStandardOutputCapture Output(TempPath(Elsewhere, "stdout"));
    for (int I = 0; I < 5; ++I) {
      const std::string Error = ErrorOf([&] {
        TAviWriter Writer;
        Writer.Open(Names[I], 64, 48);
        for (int N = 0; N < 6; ++N)
          Writer.Write(cv::Mat(48, 64, CV_8UC1, cv::Scalar(20 * N + 10 * I)));
        Writer.Close();
      });
      if (!Error.empty())
        Errors.push_back(Error);
    }
    EXPECT_EQ(Output.Taken(), "") << "frames went to the standard output";
  }
  QDir::setCurrent(Previous);
  EXPECT_TRUE(Errors.empty()) << Errors.front();

  EXPECT_EQ(FileBytes(Path("x")), Bystander);
  EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files, QDir::Name),
            QStringList({"12:30", "a b:c", "file:x", "pipe:", "plain.avi", "x"}));
  for (int I = 0; I < 5; ++I) {
    const std::string Name = Path(Names[I]);
    ExpectPlayableWithFrames(Name, 6);
    TAviReader Reader;
    Reader.Open(Name);
    cv::Mat Frame;
    for (int N = 0; Reader.Read(Frame); ++N)
      EXPECT_NEAR(cv::mean(Frame)[0], 20 * N + 10 * I, 4.0) << Names[I] << " frame " << N;
  }
}

// Only a regular file (or a name not yet taken) is written: a folder, a
// pipe (read or not) or a device, also behind a link, is refused at once
// with a message naming it, and nothing reaches it.
TEST_F(AviFile, OnlyARegularFileIsWritten) {
  ASSERT_TRUE(QDir().mkdir(QString::fromStdString(Path("folder"))));
  ASSERT_EQ(mkfifo(Path("read-pipe").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(Path("pipe").c_str(), 0600), 0);
  ASSERT_EQ(symlink("/dev/null", Path("device-link").c_str()), 0);
  const int PipeReader = ::open(Path("read-pipe").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(PipeReader, 0);
  struct TCase {
    const char *Name;
    const char *Says;
  } Cases[] = {{"folder", "Is a directory"},
               {"read-pipe", "is not a regular file"},
               {"pipe", "is not a regular file"},
               {"device-link", "is not a regular file"}};
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.Name);
    const std::string Name = Path(C.Name);
    TAviWriter Writer;
    const std::string Error = ErrorOf([&] { Writer.Open(Name, 64, 48); });
    EXPECT_NE(Error.find(Name), std::string::npos) << Error;
    EXPECT_NE(Error.find(C.Says), std::string::npos) << Error;
    EXPECT_FALSE(Writer.IsOpen());
  }
  char Byte;
  EXPECT_LE(::read(PipeReader, &Byte, 1), 0) << "the pipe's reader got bytes";
  ::close(PipeReader);
}

TEST_F(AviFile, FileThatIsNotAVideoGivesAnErrorNamingTheFile) {
  const std::string Text = Path("notes.avi");
  std::ofstream(Text) << "these are lab notes, not a video\n";
  const std::string Empty = Path("empty.avi");
  std::ofstream{Empty};
  for (const std::string &Name : {Text, Empty, Path("absent.avi")}) {
    TAviReader Reader;
    const std::string Error = ErrorOf([&] { Reader.Open(Name); });
    EXPECT_NE(Error.find(Name), std::string::npos) << Error;
    EXPECT_FALSE(Reader.IsOpen());
    cv::Mat Frame;
    EXPECT_FALSE(Reader.Read(Frame));
  }
}

TEST_F(AviFile, WrongFrameTypeIsRefusedWithoutHarmToTheFile) {
  const std::string Name = Path("typed.avi");
  TAviWriter Writer;
  Writer.Open(Name, 64, 48);
  Writer.Write(cv::Mat(48, 64, CV_8UC1, cv::Scalar(10)));
  EXPECT_THROW(Writer.Write(cv::Mat(48, 64, CV_32FC1)), std::runtime_error);
  EXPECT_THROW(Writer.Write(cv::Mat()), std::runtime_error);
  Writer.Write(cv::Mat(96, 128, CV_8UC3, cv::Scalar(90, 90, 90))); // scaled to the file's size
  Writer.Close();
  TAviReader Reader;
  Reader.Open(Name);
  EXPECT_EQ(Reader.FramesCount(), 2);
}

TEST_F(AviFile, RecordingKilledMidwayKeepsItsFramesUpToTheLastSecond) {
  const std::string Name = Path("killed.avi");
  int Pipe[2];
  ASSERT_EQ(pipe(Pipe), 0);
  const pid_t Child = fork();
  ASSERT_GE(Child, 0);
  if (Child == 0) {
    close(Pipe[0]);
    TAviWriter Writer;
    Writer.Open(Name, 160, 120);
    cv::Mat Frame(120, 160, CV_8UC1);
    for (int N = 1;; ++N) {
      Frame.setTo(cv::Scalar(N % 200));
      Writer.Write(Frame);
      if (write(Pipe[1], &N, sizeof N) != sizeof N)
        _exit(1);
      usleep(2000);
    }
  }
  close(Pipe[1]);
  int Reported = 0, N = 0;
  while (Reported < 35 && read(Pipe[0], &N, sizeof N) == sizeof N)
    Reported = N;
  kill(Child, SIGKILL);
  int Status = 0;
  waitpid(Child, &Status, 0);
  while (read(Pipe[0], &N, sizeof N) == sizeof N)
    Reported = N;
  close(Pipe[0]);
  ASSERT_TRUE(WIFSIGNALED(Status));
  ASSERT_GE(Reported, 35);

  TAviReader Reader;
  Reader.Open(Name);
  EXPECT_EQ(Reader.Width(), 160);
  EXPECT_EQ(Reader.Height(), 120);
  cv::Mat Frame;
  int Read = 0;
  while (Reader.Read(Frame))
    ++Read;
  EXPECT_GE(Read, Reported - 10);
  EXPECT_LE(Read, Reported + 1);
  EXPECT_GE(Reader.FramesCount(), Read);

  // The player opens it as it opens any recording.
  TLPMade<TVLDSVideoPlayer> Player;
  Player.SetFileName(Name);
  Player.Open();
  EXPECT_GE(Player.GetFramesCount(), Reported - 10);
}

// A disk that fills midway ends the file with the last frame that was
// whole: the torn frame is cut off, the header's sizes and counts are those
// of the frames kept, and the index is added where the torn frame left room
// for it. Every player then reads exactly the frames the writer counted.
TEST_F(AviFile, DiskFillingMidwayLeavesAFileEveryPlayerReads) {
  // Where each frame ends in the file, from a recording of the same frames
  // (the encoder gives the same bytes each time).
  std::vector<int64_t> Ends;
  {
    TAviWriter Writer;
    Writer.Open(Path("measure.avi"), 320, 240);
    for (int N = 0; N < 60; ++N) {
      Writer.Write(SmoothFrame(N));
      Ends.push_back(QFileInfo(QString::fromStdString(Path("measure.avi"))).size());
    }
  }
  struct TCase {
    const char *What;
    int Kept;       // frames whole when the disk is full
    bool IndexFits; // what the torn frame leaves holds the index of those
  } Cases[] = {{"IndexFits", 5, true}, {"NoRoomForTheIndex", 40, false}};
  for (const TCase &C : Cases) {
    SCOPED_TRACE(C.What);
    const int64_t Index = 8 + 16 * C.Kept;
    const int64_t Limit = Ends[C.Kept - 1] + (C.IndexFits ? Index + 16 : 4);
    ASSERT_GT(Ends[C.Kept], Limit) << "the next frame must not fit";
    const std::string Name = Path((std::string(C.What) + ".avi").c_str());
    std::string Error;
    int64_t Written = 0;
    {
      TSmallDisk Disk(Path("limited"), 0, static_cast<std::size_t>(Limit),
                      TSmallDisk::FileSizeLimitOnly);
      TAviWriter Writer;
      Error = ErrorOf([&] {
        Writer.Open(Name, 320, 240);
        for (int N = 0; N < 60; ++N)
          Writer.Write(SmoothFrame(N));
      });
      Written = Writer.FramesWritten();
      EXPECT_FALSE(Writer.IsOpen());
    }
    EXPECT_NE(Error.find(Name), std::string::npos) << Error;
    EXPECT_NE(Error.find("File too large"), std::string::npos) << Error;
    EXPECT_EQ(Error.find("could not be finished"), std::string::npos) << Error;
    EXPECT_EQ(Written, C.Kept);

    ExpectPlayableWithFrames(Name, C.Kept);
    TAviReader Reader;
    Reader.Open(Name);
    EXPECT_EQ(Reader.FramesCount(), C.Kept);
    cv::Mat Frame, Gray;
    for (int N = 0; Reader.Read(Frame); ++N) {
      cv::cvtColor(Frame, Gray, cv::COLOR_BGR2GRAY);
      EXPECT_LT(cv::norm(Gray, SmoothFrame(N), cv::NORM_L1) / Gray.total(), 6.0) << "frame " << N;
    }
    const std::string File = FileBytes(Name);
    EXPECT_LE(static_cast<int64_t>(File.size()), Limit);
    const bool Indexed = static_cast<int64_t>(File.size()) >= Index &&
                         File.compare(File.size() - Index, 4, "idx1") == 0;
    EXPECT_EQ(Indexed, C.IndexFits);
  }
}

// Gray and colour frames in turn: each gray frame reads back without colour,
// whatever colour the frame before it had.
TEST_F(AviFile, GrayFramesBetweenColourFramesStayGray) {
  const std::string Name = Path("mixed.avi");
  TAviWriter Writer;
  Writer.Open(Name, 64, 48);
  for (int N = 0; N < 6; ++N) {
    if (N % 2 == 0)
      Writer.Write(cv::Mat(48, 64, CV_8UC3, cv::Scalar(20, 60, 220))); // red
    else
      Writer.Write(cv::Mat(48, 64, CV_8UC1, cv::Scalar(120)));
  }
  Writer.Close();
  TAviReader Reader;
  Reader.Open(Name);
  cv::Mat Frame;
  for (int N = 0; Reader.Read(Frame); ++N) {
    const cv::Scalar Mean = cv::mean(Frame);
    if (N % 2 == 0) {
      EXPECT_GT(Mean[2] - Mean[0], 100) << "colour frame " << N;
    } else {
      EXPECT_NEAR(Mean[0], 120, 3) << "gray frame " << N;
      EXPECT_NEAR(Mean[1], 120, 3) << "gray frame " << N;
      EXPECT_NEAR(Mean[2], 120, 3) << "gray frame " << N;
    }
  }
}
