#pragma once

// Recordings through the real tracking and configuration windows that end
// some other way than by their timer: a camera that stops, files that cannot
// be written, a window closed over results. A synthetic camera is handed to
// the capture and every question is answered by the scripted dialog service.

#include "TrackConfigWindows.h"
#include "tests/support/Pump.h"
#include "tests/support/ScriptedDialogs.h"
#include "ui/AdvStringGrid.h"
#include "ui/UpDown.h"
#include "video/AviReader.h"
#include "video/VLDSCapture.h"
#include "video/VLDSVideoLogger.h"
#include "video/VLFrameSource.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// How the synthetic camera stops once it has given its pictures.
enum class TCameraEnd {
  Never,  // goes on for as long as it is asked
  Ends,   // its stream ends
  Fails,  // it reports an error
  Stalls, // it delivers nothing more and never returns until released
};

// Camera pictures of the windows' default size stamped 0.1 s apart, each
// with a dark bar sweeping across so every cage sees its animal move. The
// next picture is handed out once every cage in use has counted all but
// `Lead` of the ones before it (or after a fifth of a second, as a camera
// waits for nobody), so a recording runs as fast as the windows work
// through it while counting what it would at the camera's own pace.
class TTestCamera {
public:
  explicit TTestCamera(int lead = 0, TCameraEnd end = TCameraEnd::Never, long long frames = -1)
      : S(std::make_shared<TState>()) {
    S->Lead = lead;
    S->End = end;
    S->Frames = frames;
  }
  // A stalled picture is given up, so no thread waits on after the test.
  ~TTestCamera() { Release(); }
  TTestCamera(const TTestCamera &) = delete;
  TTestCamera &operator=(const TTestCamera &) = delete;

  std::unique_ptr<TVLFrameSource> Source() { return std::make_unique<TSource>(S); }

  // Frames every cage in use has counted, told by the main thread.
  void SetCounted(long long counted) { S->Counted = counted; }
  // Pictures handed out so far.
  long long Given() const { return S->Given; }

  void Release() {
    {
      std::lock_guard<std::mutex> guard(S->Mutex);
      S->Released = true;
    }
    S->Wake.notify_all();
  }

  static constexpr const char *FailureText = "the camera's cable was pulled";

private:
  struct TState {
    std::atomic<long long> Counted{0};
    std::atomic<long long> Given{0};
    int Lead = 0;
    TCameraEnd End = TCameraEnd::Never;
    long long Frames = -1;
    std::mutex Mutex;
    std::condition_variable Wake;
    bool Released = false;
  };

  class TSource : public TVLFrameSource {
  public:
    explicit TSource(std::shared_ptr<TState> state) : S(std::move(state)) {}
    void Open(int, int, double) override {}
    void Close() override {}
    bool Grab(cv::Mat &frame, double &seconds) override {
      // The state stays while this waits, whatever becomes of the source.
      const std::shared_ptr<TState> s = S;
      const long long k = Next;
      if (s->Frames >= 0 && k >= s->Frames) {
        switch (s->End) {
        case TCameraEnd::Fails:
          throw std::runtime_error(FailureText);
        case TCameraEnd::Stalls: {
          std::unique_lock<std::mutex> guard(s->Mutex);
          s->Wake.wait(guard, [&] { return s->Released; });
          return false;
        }
        default:
          return false;
        }
      }
      const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
      while (s->Counted + s->Lead < k && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      cv::Mat picture(720, 1280, CV_8UC3, cv::Scalar(200, 200, 200));
      const int x = static_cast<int>((k * 16) % 1240);
      cv::rectangle(picture, cv::Rect(x, 0, 40, 720), cv::Scalar(20, 20, 20), cv::FILLED);
      frame = picture;
      seconds = 0.1 * static_cast<double>(k);
      ++Next;
      ++s->Given;
      return true;
    }

  private:
    std::shared_ptr<TState> S;
    long long Next = 0;
  };

  std::shared_ptr<TState> S;
};

inline int64_t FramesIn(const std::string &file) {
  TAviReader reader;
  reader.Open(file);
  return reader.FramesCount();
}

inline std::string FileBytes(const std::string &file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class RunEndWindows : public TrackConfigWindows {
protected:
  RunEndWindows() {
    Previous = QDir::currentPath();
    // The video files go to the current directory.
    EXPECT_TRUE(Dir.isValid());
    QDir::setCurrent(Dir.path());
  }
  ~RunEndWindows() override {
    if (Config)
      Config->VLDSCapture->SetEnabled(false);
    QDir::setCurrent(Previous);
  }

  void UseCamera(TTestCamera &camera) { Config->VLDSCapture->SetFrameSource(camera.Source()); }

  void SetTimer(int h, int m, int s) {
    Track->RHourUpDown->SetPosition(h);
    Track->RMinUpDown->SetPosition(m);
    Track->RSecUpDown->SetPosition(s);
  }

  // The configuration window's "OK" with eight cages in use, each at its
  // own place in the picture.
  void UseEightCages() {
    Config->CageNumUpDown->SetPosition(8);
    for (int i = 4; i < 8; ++i) {
      Config->CageSG->SetCell(1, i + 1, "66");
      Config->CageSG->SetCell(2, i + 1, std::to_string(47 + 26 * (i - 4)));
    }
    Config->OKButton->click();
  }

  // Runs the windows' events, telling the camera what the cages in use have
  // counted, until `done` holds or the time runs out.
  template <class F> bool Pump(TTestCamera &camera, int cages, F done, int timeoutMs = 60000) {
    return PumpUntil(
        [&] {
          long long counted = Track->Cages[0].PointCount;
          for (int c = 1; c < cages; ++c)
            counted = std::min<long long>(counted, Track->Cages[c].PointCount);
          camera.SetCounted(counted);
          return done();
        },
        timeoutMs);
  }

  // The recording has ended and every frame its loggers wrote is counted.
  bool Settled(int cages) const {
    if (Track->RunState != 0 || Track->Recording)
      return false;
    for (int c = 0; c < cages; ++c)
      if (Track->Loggers[c]->GetEnabled() ||
          Track->Cages[c].PointCount != Track->Loggers[c]->GetFramesWritten())
        return false;
    return true;
  }

  std::vector<std::string> FileNames(int cages) const {
    std::vector<std::string> names;
    for (int c = 0; c < cages; ++c)
      names.push_back(Track->Loggers[c]->GetFileName());
    return names;
  }

  // The files in the recording folder, by name.
  std::vector<std::string> FilesInFolder() const {
    std::vector<std::string> names;
    for (const QString &n : QDir(Dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name))
      names.push_back(n.toStdString());
    return names;
  }

  // Each cage's occupancy, travel and entries totals, as both grids show
  // them, formatted from the records by the grids' rules (3 zones and the
  // whole cage, 2 blocks).
  void ExpectGridsHoldTheRecords(int cages) const {
    const int G = std::max(6, cages);
    auto format = [](const char *f, double v) {
      char text[64];
      std::snprintf(text, sizeof text, f, v);
      return std::string(text);
    };
    auto single = [](double v) { return static_cast<double>(static_cast<float>(v)); };
    for (int c = 0; c < cages; ++c) {
      SCOPED_TRACE("cage " + std::to_string(c + 1));
      const TTrackForm::TData &d = Track->Cages[c];
      const int R = 20 * c + 12;
      for (int col = 7; col <= 10; ++col) {
        const TTrackForm::TBlock &t = col < 10 ? d.Zones[col - 7].Totals : d.Totals;
        const std::string time = format("%6.1f", single(t.Time) * 0.001);
        const std::string travel = format("%6.2f", single(t.Travel) * 0.01);
        const std::string entries = format("%6.0f", t.Entries);
        EXPECT_EQ(Track->SumSG->Cell(col, c + 1), time) << col;
        EXPECT_EQ(Track->SumSG->Cell(col, c + 1 + G), travel) << col;
        EXPECT_EQ(Track->SumSG->Cell(col, c + 1 + 2 * G), entries) << col;
        EXPECT_EQ(Track->DataSG->Cell(col, R + 1), time) << col;
        EXPECT_EQ(Track->DataSG->Cell(col, R + 2), travel) << col;
        EXPECT_EQ(Track->DataSG->Cell(col, R + 3), entries) << col;
      }
    }
  }

  QTemporaryDir Dir;
  QString Previous;
  TScriptedDialogs Dialogs;
};
