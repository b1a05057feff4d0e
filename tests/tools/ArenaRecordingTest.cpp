#include "tests/tools/ArenaLocate.h"
#include "tools/ArenaScene.h"
#include "video/AviReader.h"
#include "video/AviWriter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace {
class ArenaRecording : public ::testing::Test {
protected:
  QTemporaryDir Dir;
  std::string Path(const char *Name) const { return QDir(Dir.path()).filePath(Name).toStdString(); }
};
} // namespace

TEST_F(ArenaRecording, RecordedArenaKeepsTheAnimalInItsGridCell) {
  const TArenaScene Scene;
  const std::string Name = Path("arena.avi");
  const int Frames = 150;
  TAviWriter Writer;
  Writer.Open(Name, Scene.Width(), Scene.Height());
  for (int N = 0; N < Frames; ++N)
    Writer.Write(Scene.DrawFrame(N));
  Writer.Close();
  TAviReader Reader;
  Reader.Open(Name);
  cv::Mat Frame;
  int Same = 0, Read = 0;
  while (Reader.Read(Frame)) {
    const TArenaPoint True = Scene.AnimalCentre(Read);
    const cv::Point2d Seen = ArenaDarkCentre(Frame);
    Same += GridCell(True.X, True.Y, Scene.Width(), Scene.Height()) ==
            GridCell(Seen.x, Seen.y, Scene.Width(), Scene.Height());
    ++Read;
  }
  EXPECT_EQ(Read, Frames);
  EXPECT_GE(Same, Frames * 95 / 100);
}
