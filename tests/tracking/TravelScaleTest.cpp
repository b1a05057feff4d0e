// Travel in centimetres through the real tracking and configuration windows:
// a synthetic camera handed to the capture shows an animal that runs a loop
// of known stretches across and down cage 1, then a diagonal. The drawing
// surface need not have the cage's proportions, so each axis has its
// own scale; every direction must come out as the same bookkeeping gives on
// the animal's exact positions, and as long as the path is in centimetres
// of the scene the camera sees, however the cage size was typed.
#include "RecordingFixture.h"
#include "motion/VLMotionCells.h"
#include "motion/VLMotionDetect.h"
#include "tests/support/Pump.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/tracking/core/TrackTestCage.h"
#include "tracking/core/TrackFrame.h"
#include "ui/Image.h"
#include "ui/UpDown.h"
#include "video/VLCrop.h"
#include "video/VLDSCapture.h"
#include "video/VLDSVideoLogger.h"
#include "video/VLFrameSource.h"
#include "video/VLGenericFilter.h"
#include "video/VLResize.h"
#include "video/VLRotate.h"

#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>

#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// A cell of the detector's grid: the animal covers the 2 x 2 cells whose
// top-left one this is. Lying on cell edges, it gives its detector every cell
// it covers whole, so the located position is exactly its centre in cell
// units, and no more than the grid's rounding of cell widths away from it in
// pixels.
struct TCell {
  int C, R;
};

// A part of the path measured on its own, from the count it opens with to
// the one it closes with; it ends still.
struct TStretch {
  const char *Name;
  int Begin, End;
  bool Level; // along x alone
};

// The animal's path, one place per two pictures: it is shown in the first
// and gone in the second, so the motion of every picture is the animal
// itself where it stands (never the band between two places) and the
// detector sees it on every picture, still or not. It runs a square loop,
// across, down, back and up, stopping at each corner, then diagonally
// across the cage, and stops.
class TTravelPath {
public:
  TTravelPath(int cols, int rows) {
    const int right = cols - 3, bottom = rows - 3;
    Hold(TCell{1, 1}, 3);
    const int loopBegin = Frames();
    Run("across", TCell{right, 1}, 2, 0);
    Run("down", TCell{right, bottom}, 0, 1);
    Run("back", TCell{1, bottom}, -2, 0);
    Run("up", TCell{1, 1}, 0, -1);
    Stretches.push_back({"loop", loopBegin, Frames(), false});
    Run("diagonal", TCell{right, bottom}, 3, 2);
  }

  int Frames() const { return 2 * static_cast<int>(Places.size()); }
  // Where the animal was last shown by picture k; the path ends still.
  TCell At(long long k) const {
    const size_t i = static_cast<size_t>(std::max(k, 0LL) / 2);
    return Places[std::min(i, Places.size() - 1)];
  }
  static bool Shown(long long k) { return k % 2 == 0; }
  // The places of the pictures up to count `end` from count `begin` on.
  std::vector<TCell> PlacesOf(const TStretch &s) const {
    return std::vector<TCell>(Places.begin() + (s.Begin - 1) / 2, Places.begin() + s.End / 2);
  }

  std::vector<TStretch> Stretches;

private:
  // Enough still pictures for the smoothed position to reach the animal.
  static constexpr int StillPlaces = 4;

  void Hold(TCell at, int places) { Places.insert(Places.end(), places, at); }
  void Go(TCell to, int dc, int dr) {
    TCell at = Places.back();
    while (at.C != to.C || at.R != to.R) {
      at = TCell{at.C + dc, at.R + dr};
      Places.push_back(at);
    }
  }
  void Run(const char *name, TCell to, int dc, int dr) {
    const int begin = Frames();
    Go(to, dc, dr);
    Hold(to, StillPlaces);
    Stretches.push_back({name, begin, Frames(), dr == 0});
  }

  std::vector<TCell> Places;
};

// Where things are: the cage's crop in the rotated camera picture, the
// detector's cell edges within it, and the drawing surface it is measured on.
struct TGeometry {
  int CropLeft = 0, CropTop = 0, CropWidth = 0, CropHeight = 0;
  std::vector<uint32_t> ColEdges, RowEdges;
  int ImageWidth = 0, ImageHeight = 0;

  cv::Rect Animal(TCell at) const {
    const int x0 = static_cast<int>(ColEdges[static_cast<size_t>(at.C)]);
    const int x1 = static_cast<int>(ColEdges[static_cast<size_t>(at.C) + 2]);
    const int y0 = static_cast<int>(RowEdges[static_cast<size_t>(at.R)]);
    const int y1 = static_cast<int>(RowEdges[static_cast<size_t>(at.R) + 2]);
    return cv::Rect(x0, y0, x1 - x0, y1 - y0);
  }
  // The animal's exact centre in the crop's pixels, which are those of the
  // rotated camera picture.
  T2DPoint CropCentre(TCell at) const {
    const cv::Rect a = Animal(at);
    return T2DPoint{a.x + a.width / 2.0, a.y + a.height / 2.0};
  }
  // The animal's exact centre in the drawing surface's pixels.
  T2DPoint Centre(TCell at) const {
    const T2DPoint c = CropCentre(at);
    return T2DPoint{c.x * ImageWidth / CropWidth, c.y * ImageHeight / CropHeight};
  }
};

// Centimetres between counts `begin` and `end` along a track of positions
// (track[k - 1] is the position of count k), with the given scales.
double TrackCm(const std::vector<T2DPoint> &track, int begin, int end, double cmPerPixelX,
               double cmPerPixelY) {
  double cm = 0;
  for (int k = begin + 1; k <= end; ++k) {
    const T2DPoint a = track[static_cast<size_t>(k - 2)], b = track[static_cast<size_t>(k - 1)];
    cm += std::hypot((b.x - a.x) * cmPerPixelX, (b.y - a.y) * cmPerPixelY);
  }
  return cm;
}

double Percent(double measured, double expected) {
  return 100.0 * (measured - expected) / expected;
}

// The camera here draws the path itself, paced by what cage 1 has located
// as well as counted.
class TravelScale : public RecordingWindows {
protected:
  // Types a cage size of `cageWidth` x `cageHeight` cm into the
  // configuration window, applies it with "OK" or not, records the path and
  // checks every stretch against the same bookkeeping on the exact positions
  // and against the path's length in centimetres of the scene.
  void RecordAndCompare(int cageWidth, int cageHeight, bool ok) {
    const bool waits = !ok && (Config->CageWidth != static_cast<float>(cageWidth) ||
                               Config->CageHeight != static_cast<float>(cageHeight));
    Config->CageWidthUpDown->SetPosition(cageWidth);
    Config->CageHeightUpDown->SetPosition(cageHeight);
    if (ok)
      Config->OKButton->click();
    TVLCrop &crop = *Track->Crops[0];
    const TVLMotionGrid &grid = Track->Detectors[0]->MotionGrid();
    TGeometry g;
    g.CropLeft = crop.GetLeft();
    g.CropTop = crop.GetTop();
    g.CropWidth = crop.GetWidth();
    g.CropHeight = crop.GetHeight();
    g.ColEdges = VLCellEdges(static_cast<uint32_t>(g.CropWidth), grid.Cols());
    g.RowEdges = VLCellEdges(static_cast<uint32_t>(g.CropHeight), grid.Rows());
    g.ImageWidth = Track->TrackingImage->width();
    g.ImageHeight = Track->TrackingImage->height();
    const TTravelPath path(static_cast<int>(grid.Cols()), static_cast<int>(grid.Rows()));
    // Whole seconds of recording; the animal stays still after its path.
    const int frames = (path.Frames() + 9) / 10 * 10;

    // The camera's pictures, before the configuration window's resize and
    // rotation; each comes once the cage has counted and located the ones
    // before it (or after a bounded wait, so that nothing can hang).
    const int angle = Config->VLRotate->GetAngle();
    const int resizedWidth = Config->FirstVLResize->GetWidth();
    const int resizedHeight = Config->FirstVLResize->GetHeight();
    // The rotated picture, which the cages' crops cut.
    const bool swaps = (((angle % 360) + 360) % 360 + 45) / 90 % 2 == 1;
    const int width = swaps ? resizedHeight : resizedWidth;
    const int height = swaps ? resizedWidth : resizedHeight;
    // The rotated picture shows the whole field the camera sees.
    const double sceneCmX = Config->FieldWidthUpDown->Position() / static_cast<double>(width);
    const double sceneCmY = Config->FieldHeightUpDown->Position() / static_cast<double>(height);
    Pace = std::make_shared<TPace>();
    auto draw = [pace = Pace, g, path, angle, width, height](long long k) {
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while ((pace->Counted < k || pace->Located < k - 1) &&
             std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      // Cage 1 keeps one location waiting and drops another that comes
      // meanwhile: after a wait that ran out, one lost location must not
      // make every later picture wait out its time too.
      long long seen = pace->Located;
      while (seen < k - 1 && !pace->Located.compare_exchange_weak(seen, k - 1)) {
      }
      cv::Mat turned(height, width, CV_8UC3, cv::Scalar(210, 210, 210));
      if (TTravelPath::Shown(k)) {
        const cv::Rect a = g.Animal(path.At(k)) + cv::Point(g.CropLeft, g.CropTop);
        cv::rectangle(turned, a, cv::Scalar(20, 20, 20), cv::FILLED);
      }
      const TVLImageBuffer camera =
          TVLRotate::Turn(TVLImageBuffer::FromMat(turned, vfRGB24), -angle);
      return camera.ReadMat().clone();
    };
    Config->VLDSCapture->SetFrameSource(std::make_unique<TVLGeneratedSource>(draw, 10, false));
    auto locate = Track->GenericFilters[0]->OnProcessData;
    Track->GenericFilters[0]->OnProcessData =
        [pace = Pace, locate](TLPComponent *sender, const TVLImageBuffer &in, TVLImageBuffer &out,
                              bool &send) {
          locate(sender, in, out, send);
          ++pace->Located;
        };

    SetTimer(0, 0, frames / 10);
    // Dimensions typed without "OK" wait for it: the recording says so.
    if (waits)
      Dialogs.AnswerMessage(mrOk);
    Track->RecButton->click();
    ASSERT_EQ(Track->RunState, 2);
    EXPECT_EQ(Dialogs.Asked().size(), waits ? 1u : 0u);
    EXPECT_EQ(Dialogs.Unused(), 0u);
    ASSERT_EQ(Track->Cages[0].PointCount, 0);
    TTrackData truth = Track->Cages[0];
    auto truthShared = NewShared();
    // What the window reports after each count.
    std::vector<double> travel(static_cast<size_t>(frames) + 1, -1);
    const int cages = Track->RecordingCages;
    ASSERT_TRUE(PumpUntil(
        [&] {
          long long least = Track->Cages[0].PointCount;
          for (int c = 1; c < cages; ++c)
            least = std::min<long long>(least, Track->Cages[c].PointCount);
          const int n = Track->Cages[0].PointCount;
          if (n < static_cast<int>(travel.size()))
            travel[static_cast<size_t>(n)] = Track->Cages[0].Totals.Travel;
          Pace->Counted = least;
          return Track->RunState == 0 && !Track->Loggers[0]->GetEnabled() &&
                 Track->Cages[0].PointCount == frames;
        },
        120000))
        << "counted " << Track->Cages[0].PointCount << ", located " << Pace->Located << ", state "
        << Track->RunState << ", questions " << Dialogs.Asked().size();
    Track->GenericFilters[0]->OnProcessData = locate;
    EXPECT_EQ(crop.GetLeft(), g.CropLeft);
    EXPECT_EQ(crop.GetWidth(), g.CropWidth);

    // The same bookkeeping on the exact positions: from the first moving
    // picture on, the animal is located where it was last shown.
    for (int k = 0; k < frames; ++k) {
      if (k >= 1) {
        truth.Centroid = g.Centre(path.At(k));
        truth.NewPosition = true;
      }
      TrackCore::ProcessFrame(truth, 0, k + 1, cages, *truthShared);
    }

    const TTrackData &cage = Track->Cages[0];
    ASSERT_EQ(cage.PointCount, frames);
    ASSERT_FALSE(truth.FirstFrame);
    // The window's own scales, each axis its own.
    const double cmX = cage.CmPerPixelX, cmY = cage.CmPerPixelY;
    std::string figures;
    for (const TStretch &s : path.Stretches) {
      SCOPED_TRACE(s.Name);
      ASSERT_GE(travel[static_cast<size_t>(s.Begin)], 0);
      ASSERT_GE(travel[static_cast<size_t>(s.End)], 0);
      const double measured =
          travel[static_cast<size_t>(s.End)] - travel[static_cast<size_t>(s.Begin)];
      // Each axis in its own scale, on the exact positions.
      const double expected = TrackCm(truth.RawTrack, s.Begin, s.End, cmX, cmY);
      // The x scale for both axes, as travel was measured before, on the
      // window's own track.
      const double xOnly =
          TrackCm(cage.RawTrack, s.Begin, s.End, cage.CmPerPixelX, cage.CmPerPixelX);
      // The path's own length in the scene: straight runs between places
      // where it stops, in the camera picture's pixels of the field.
      double known = 0;
      const std::vector<TCell> places = path.PlacesOf(s);
      for (size_t i = 1; i < places.size(); ++i) {
        const T2DPoint a = g.CropCentre(places[i - 1]), b = g.CropCentre(places[i]);
        known += std::hypot((b.x - a.x) * sceneCmX, (b.y - a.y) * sceneCmY);
      }
      // The located places lie within a pixel of the crop of the exact
      // ones (the detector's cells are whole pixels): over the shortest
      // stretch, 78 pixels of the smaller crop, that is 1.3 %. A crop is
      // whole pixels of the picture and the cage size whole centimetres, so
      // the scene's length is met as closely. A scale of another cage size
      // than the crop's is off by 10 % or more.
      ASSERT_GT(expected, 5.0);
      EXPECT_LT(std::abs(Percent(measured, expected)), 1.5)
          << measured << " cm against " << expected << " cm";
      EXPECT_LT(std::abs(Percent(measured, known)), 1.5)
          << measured << " cm against " << known << " cm of the scene";
      if (s.Level) {
        EXPECT_LT(std::abs(Percent(measured, xOnly)), 0.1) << measured << " against " << xOnly;
      }
      char line[200];
      std::snprintf(line, sizeof line,
                    "  %-8s %7.2f cm of the scene: %+6.2f %% measured, %+6.2f %% on exact places, "
                    "%+6.2f %% x scale only\n",
                    s.Name, known, Percent(measured, known), Percent(expected, known),
                    Percent(xOnly, known));
      figures += line;
    }
    // The exact run's own totals take the same scales.
    // (Its first position is taken on the second count.)
    EXPECT_NEAR(truth.Totals.Travel, TrackCm(truth.RawTrack, 2, frames, cmX, cmY), 1e-3);
    std::printf("Cage %g x %g cm (typed %d x %d%s), crop %d x %d, over %d x %d pixels:\n%s",
                cage.CageWidth, cage.CageHeight, cageWidth, cageHeight, ok ? ", OK" : "",
                g.CropWidth, g.CropHeight, g.ImageWidth, g.ImageHeight, figures.c_str());
  }

  // Told by the main thread, read by the camera's: what cage 1 (and every
  // cage in use) has located and counted. Shared with the camera, whose
  // thread may still wait in a picture after the recording ended and the
  // capture gave it up.
  struct TPace {
    std::atomic<long long> Counted{0}, Located{0};
  };
  std::shared_ptr<TPace> Pace = std::make_shared<TPace>();
};

// The window's default set-up: a 64 x 26 cm cage measured on a drawing
// surface of other proportions.
TEST_F(TravelScale, EveryDirectionAgreesInTheDefaultSetUp) {
  ASSERT_EQ(Config->CageWidthUpDown->Position(), 64);
  ASSERT_EQ(Config->CageHeightUpDown->Position(), 26);
  EXPECT_NE(Track->TrackingImage->width() * 26, Track->TrackingImage->height() * 64);
  RecordAndCompare(64, 26, false);
  EXPECT_TRUE(Dialogs.Asked().empty());
  EXPECT_EQ(Track->Crops[0]->GetWidth(), 284);
}

// A 40 x 30 cm cage typed and applied with "OK", as a user sets it: its crop
// holds 40 x 30 cm of the scene, and a pixel down is nearly twice a pixel
// across.
TEST_F(TravelScale, EveryDirectionAgreesWithAFortyByThirtyCage) {
  RecordAndCompare(40, 30, true);
  EXPECT_EQ(Track->Crops[0]->GetWidth(), 177);
  EXPECT_EQ(Track->Crops[0]->GetHeight(), 118);
  EXPECT_FLOAT_EQ(Track->Cages[0].CageWidth, 40);
  EXPECT_FLOAT_EQ(Track->Cages[0].CageHeight, 30);
}

// 40 x 30 cm typed over the default cages without "OK": the crops stay those
// of 64 x 26 cm, and so does the scale; the recording says once that the
// typed values wait for "OK", and its distances are those of the scene.
TEST_F(TravelScale, ACageSizeTypedWithoutOkWaitsForIt) {
  RecordAndCompare(40, 30, false);
  ASSERT_EQ(Dialogs.Asked().size(), 1u);
  EXPECT_EQ(Dialogs.Asked()[0].Text,
            "The field and cage dimensions typed take effect at the next OK. This recording "
            "measures cages of 64 x 26 cm in a field of 130 x 195 cm.");
  EXPECT_EQ(Dialogs.Asked()[0].Caption, "Message");
  EXPECT_EQ(Track->Crops[0]->GetWidth(), 284);
  EXPECT_EQ(Track->Crops[0]->GetHeight(), 102);
  EXPECT_FLOAT_EQ(Track->Cages[0].CageWidth, 64);
  EXPECT_FLOAT_EQ(Track->Cages[0].CageHeight, 26);
}

} // namespace
