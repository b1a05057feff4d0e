#pragma once

#include "video/AviReader.h"
#include "video/VLFrameSource.h"

#include <opencv2/imgproc.hpp>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

// A camera for the social-behaviour window's recordings whose every picture
// says which it is: 320 x 240, mid-gray, its frame number written in eight
// black (0) or white (1) squares, lowest bit first, inside the window's
// default crop. Read back from a recorded file, the squares give each
// frame's number, so a test sees every frame a file holds, in order, and
// whether its picture is the crop it should be.
namespace CodedFrames {
constexpr int Width = 320;
constexpr int Height = 240;
constexpr int Bits = 8;
constexpr int Side = 24;
constexpr int Step = 28;
// The first square in camera pixels: 8 and 48 pixels into the default crop
// at (45, 72).
constexpr int Left = 53;
constexpr int Top = 120;

inline cv::Mat Picture(long long frame) {
  cv::Mat picture(Height, Width, CV_8UC3, cv::Scalar(128, 128, 128));
  for (int b = 0; b < Bits; ++b) {
    const int v = (frame >> b) & 1 ? 255 : 0;
    cv::rectangle(picture, cv::Rect(Left + b * Step, Top, Side, Side), cv::Scalar(v, v, v),
                  cv::FILLED);
  }
  return picture;
}

// The number a recorded picture shows when its top left corner is the
// camera pixel (originX, originY); -1 when a square is not found there (its
// middle is not evenly black or white, or lies outside the picture).
inline int Code(const cv::Mat &frame, int originX, int originY) {
  int code = 0;
  for (int b = 0; b < Bits; ++b) {
    // The middle of the square: the codec blurs its edges.
    const cv::Rect inner(Left - originX + b * Step + 6, Top - originY + 6, Side - 12, Side - 12);
    if ((inner & cv::Rect(0, 0, frame.cols, frame.rows)) != inner)
      return -1;
    cv::Scalar mean, spread;
    cv::meanStdDev(frame(inner), mean, spread);
    // A square seen where it is: even in its middle, clearly black or white.
    if ((mean[0] > 60 && mean[0] < 195) || spread[0] > 30)
      return -1;
    if (mean[0] >= 195)
      code |= 1 << b;
  }
  return code;
}

// Every frame of a recorded file, as the numbers its pictures show.
inline std::vector<int> FileCodes(const std::string &file, int originX = 45, int originY = 72) {
  TAviReader reader;
  reader.Open(file);
  std::vector<int> codes;
  cv::Mat frame;
  while (reader.Read(frame))
    codes.push_back(Code(frame, originX, originY));
  return codes;
}

// from, from + 1, ..., to - 1.
inline std::vector<int> Frames(int from, int to) {
  std::vector<int> codes;
  for (int n = from; n < to; ++n)
    codes.push_back(n);
  return codes;
}

inline std::string Bytes(const std::string &file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
} // namespace CodedFrames

// The coded camera, handing out its pictures as the test allows: frame n
// only once Allow(m) with m > n was called. Switched on, it waits for its
// first picture until one is allowed; after that, while it waits, it hands
// out its last picture again under that picture's time, which the capture
// drops as it drops a camera's surplus frames; so the capture can be
// switched off at any moment, and a file holds exactly the frames allowed,
// also when the camera is switched on again for the next file.
// A stalling camera instead hangs in its Grab until more frames are allowed.
// Release ends every wait (the source then ends its stream). A camera set
// not to open fails as one that is missing or in use does, until it is set
// to open again.
class TCodedCamera {
public:
  explicit TCodedCamera(bool stalls = false) : State(std::make_shared<TState>()) {
    State->Stalls = stalls;
  }

  std::unique_ptr<TVLFrameSource> Source() { return std::make_unique<TSource>(State); }

  void Allow(long long frames) {
    {
      std::lock_guard<std::mutex> guard(State->Mutex);
      State->Allowed = frames;
    }
    State->Changed.notify_all();
  }
  void SetOpens(bool opens) {
    std::lock_guard<std::mutex> guard(State->Mutex);
    State->Opens = opens;
  }
  void Release() {
    {
      std::lock_guard<std::mutex> guard(State->Mutex);
      State->Released = true;
    }
    State->Changed.notify_all();
  }

private:
  struct TState {
    std::mutex Mutex;
    std::condition_variable Changed;
    long long Allowed = 0;
    long long Next = 0;
    bool Stalls = false;
    bool Released = false;
    bool Opens = true;
    // Switched on and no picture handed out since: the last one belongs to
    // the run before.
    bool Fresh = true;
  };

  class TSource : public TVLFrameSource {
  public:
    explicit TSource(std::shared_ptr<TState> state) : State(std::move(state)) {}
    void Open(int, int, double) override {
      std::lock_guard<std::mutex> guard(State->Mutex);
      if (!State->Opens)
        throw std::runtime_error(
            "Cannot open the camera (video device /dev/video0): no camera found or it is in use");
      State->Fresh = true;
    }
    void Close() override {}
    bool Grab(cv::Mat &frame, double &seconds) override {
      std::unique_lock<std::mutex> guard(State->Mutex);
      const auto ready = [&] { return State->Released || State->Next < State->Allowed; };
      if (State->Fresh || State->Stalls)
        State->Changed.wait(guard, ready);
      else
        State->Changed.wait_for(guard, std::chrono::milliseconds(10), ready);
      if (State->Released)
        return false;
      if (State->Next < State->Allowed)
        ++State->Next;
      State->Fresh = false;
      frame = CodedFrames::Picture(State->Next - 1);
      seconds = static_cast<double>(State->Next - 1) / 10;
      return true;
    }

  private:
    std::shared_ptr<TState> State;
  };

  std::shared_ptr<TState> State;
};
