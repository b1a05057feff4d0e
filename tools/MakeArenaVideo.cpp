// Writes a synthetic arena video and, beside it, the animal's true centre
// per frame, so the analysis can be tried and checked without a camera.
//
//   make_arena_video arena.avi [frames] [width height]
//
// writes arena.avi (10 frames per second) and arena.csv ("frame,x,y"), and
// prints what the social-behaviour window should measure on it in its
// default set-up. The default size is what that window records with its
// default crop, so its default view shows the video undistorted.
#include "tools/ArenaScene.h"
#include "video/AviWriter.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

int main(int argc, char **argv) {
  if (argc < 2 || argc == 4 || argc > 5) {
    std::fprintf(stderr, "usage: %s file.avi [frames] [width height]\n", argv[0]);
    return 2;
  }
  try {
    const std::string VideoName = argv[1];
    const int Frames = argc >= 3 ? std::atoi(argv[2]) : 600;
    const int Width = argc == 5 ? std::atoi(argv[3]) : TArenaScene::VideoWidth;
    const int Height = argc == 5 ? std::atoi(argv[4]) : TArenaScene::VideoHeight;
    if (Frames <= 0) {
      std::fprintf(stderr, "The number of frames must be positive\n");
      return 2;
    }
    const TArenaScene Scene(Width, Height);
    TAviWriter Writer;
    Writer.Open(VideoName, Scene.Width(), Scene.Height(), TArenaScene::FrameRate);
    for (int N = 0; N < Frames; ++N)
      Writer.Write(Scene.DrawFrame(N));
    Writer.Close();
    std::string TruthName = VideoName;
    const std::size_t Dot = TruthName.find_last_of('.');
    const std::size_t Slash = TruthName.find_last_of('/');
    if (Dot != std::string::npos && (Slash == std::string::npos || Dot > Slash))
      TruthName.erase(Dot);
    TruthName += ".csv";
    WriteArenaTruth(Scene, Frames, TruthName);
    std::printf("%s: %d frames of %d x %d at %d fps; true centres in %s\n", VideoName.c_str(),
                Frames, Scene.Width(), Scene.Height(), TArenaScene::FrameRate, TruthName.c_str());
    const TArenaDemoTruth Truth = ArenaDemoTruth(Scene, Frames);
    std::printf("In the social-behaviour window's default set-up: travel %.2f m; time in zone "
                "1, 2, 3: %.1f, %.1f, %.1f s\n",
                Truth.TravelMetres, Truth.ZoneSeconds[0], Truth.ZoneSeconds[1],
                Truth.ZoneSeconds[2]);
    return 0;
  } catch (const std::exception &E) {
    std::fprintf(stderr, "%s\n", E.what());
    return 1;
  }
}
