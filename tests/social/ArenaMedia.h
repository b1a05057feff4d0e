#pragma once

#include "tests/video/MediaTestSupport.h"
#include "tools/ArenaScene.h"
#include "video/AviReader.h"
#include "video/AviWriter.h"
#include "video/VLFrameSource.h"

#include <QTemporaryDir>

#include <memory>
#include <stdexcept>
#include <string>

// The synthetic arena at 10 frames per second as the window's media: a video
// file to analyse (at the demo tool's size, which the default view shows
// undistorted) and a camera (320 x 240) to record.

// The scene of the arena videos.
inline TArenaScene ArenaVideoScene() {
  return TArenaScene(TArenaScene::VideoWidth, TArenaScene::VideoHeight);
}

// Writes `frames` frames of the arena as `scene` draws it into the file `name`.
inline void WriteArenaFile(const std::string &name, int frames, const TArenaScene &scene) {
  TAviWriter writer;
  writer.Open(name, scene.Width(), scene.Height());
  for (int n = 0; n < frames; ++n)
    writer.Write(scene.DrawFrame(n));
  writer.Close();
}

// Writes `frames` frames of the arena and returns the file's name.
inline std::string WriteArenaVideo(const QTemporaryDir &dir, int frames) {
  const std::string name = TempPath(dir, "arena.avi");
  WriteArenaFile(name, frames, ArenaVideoScene());
  return name;
}

// A camera of arena pictures that delivers `frames` pictures and ends.
inline std::unique_ptr<TVLFrameSource> ArenaCamera(int frames) {
  return std::make_unique<TVLGeneratedSource>(
      [](long long n) { return TArenaScene().DrawFrame(static_cast<int>(n)); }, 10, false, frames);
}

// Runs the events until `file` is a finished recording of `frames` pictures
// of width x height.
inline bool RecordingFinished(const std::string &file, int frames, int width, int height) {
  return PumpUntil([&] {
    TAviReader reader;
    try {
      reader.Open(file);
    } catch (const std::runtime_error &) {
      return false;
    }
    return reader.FramesCount() == frames && reader.Width() == width && reader.Height() == height;
  });
}
