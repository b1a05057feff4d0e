#include "social/PositionDetection.h"

#include "ContourShapes.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace {
using TCells = std::map<std::pair<int, int>, int>; // (column, row) -> value

TDetectedPosition Grid(const TCells &cells, int width = 360, int height = 180) {
  return ActiveGridsPosition(
      [&](int c, int r) {
        auto it = cells.find({c, r});
        return it == cells.end() ? 0 : it->second;
      },
      20, 10, width, height);
}

} // namespace

struct TActiveGridsCase {
  const char *Name;
  TCells Cells;
  double X;
  double Y;
};

class DetectionActiveGrids : public ::testing::TestWithParam<TActiveGridsCase> {};

TEST_P(DetectionActiveGrids, CentreOfTheWeightedCellsInDisplayPixels) {
  const TActiveGridsCase &c = GetParam();
  const TDetectedPosition p = Grid(c.Cells);
  ASSERT_TRUE(p.Found);
  EXPECT_DOUBLE_EQ(p.X, c.X);
  EXPECT_DOUBLE_EQ(p.Y, c.Y);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DetectionActiveGrids,
    ::testing::Values(
        // One cell (c, r): (360 (c + 0.5) / 20, 180 (r + 0.5) / 10).
        TActiveGridsCase{"TopLeftCell", {{{0, 0}, 40}}, 9.0, 9.0},
        TActiveGridsCase{"BottomRightCell", {{{19, 9}, 1}}, 351.0, 171.0},
        TActiveGridsCase{"InnerCell", {{{5, 3}, 100}}, 99.0, 63.0},
        // Equal motion in two cells of a row: the midpoint of their centres.
        TActiveGridsCase{"TwoCellsOfARow", {{{2, 4}, 25}, {{6, 4}, 25}}, 81.0, 81.0},
        // Weights pull the centre: 30 at column 0 and 10 at column 2 put it a
        // quarter of the way from the first cell's centre to the second's.
        TActiveGridsCase{"WeightedCells", {{{0, 0}, 30}, {{2, 0}, 10}}, 18.0, 9.0},
        // A sum that is not a whole cell divides in single precision.
        TActiveGridsCase{"ThirdsOfACell",
                         {{{0, 0}, 1}, {{1, 0}, 1}, {{1, 1}, 1}},
                         static_cast<float>(360.0f * (5.0f / 3.0f - 0.5f) / 20.0f),
                         static_cast<float>(180.0f * (4.0f / 3.0f - 0.5f) / 10.0f)}),
    [](const auto &info) { return info.param.Name; });

TEST(DetectionActiveGrids, NoMotionFindsNothing) {
  EXPECT_FALSE(Grid({}).Found);
  EXPECT_FALSE(Grid({{{3, 3}, 0}}).Found);
}

TEST(DetectionActiveGrids, CellCentresScaleToTheDisplaySize) {
  const TDetectedPosition p = Grid({{{10, 5}, 7}}, 300, 150);
  ASSERT_TRUE(p.Found);
  EXPECT_DOUBLE_EQ(p.X, 157.5);
  EXPECT_DOUBLE_EQ(p.Y, 82.5);
}

struct TContourCase {
  const char *Name;
  std::vector<TVLContour> Contours;
  bool Found;
  int Index;
  double X;
  double Y;
};

class DetectionMovingContour : public ::testing::TestWithParam<TContourCase> {};

TEST_P(DetectionMovingContour, MeanOfTheFirstLongContour) {
  const TContourCase &c = GetParam();
  const TContourPosition p = MovingContourPosition(TVLContours(c.Contours));
  EXPECT_EQ(p.Found, c.Found);
  EXPECT_EQ(p.ContourIndex, c.Index);
  if (c.Found) {
    EXPECT_DOUBLE_EQ(p.X, c.X);
    EXPECT_DOUBLE_EQ(p.Y, c.Y);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DetectionMovingContour,
    ::testing::Values(
        // 30, 80 and 200 points: only the second counts, the third is never
        // looked at.
        TContourCase{"SecondOfThree",
                     {Spot(30, 5, 5), Square(100, 40, 20), Square(10, 10, 50)},
                     true,
                     1,
                     110.0,
                     50.0},
        TContourCase{"OnlyShortContours", {Spot(30, 5, 5), Spot(60, 9, 9)}, false, -1, 0, 0},
        TContourCase{"NoContours", {}, false, -1, 0, 0},
        TContourCase{"SixtyOnePointsCount", {Spot(60, 1, 1), Spot(61, 7, 3)}, true, 1, 7.0, 3.0},
        // The type does not decide which contour is taken.
        TContourCase{"InnerContourCounts", {Square(0, 0, 40, ctInner)}, true, 0, 20.0, 20.0}),
    [](const auto &info) { return info.param.Name; });

TEST(DetectionMovingContour, MeanIsSummedInSinglePrecision) {
  // 61 points: 60 at x 0 and one at x 1 give 1/61 in single precision.
  std::vector<TVLContourPoint> points(60, TVLContourPoint{0, 2});
  points.push_back({1, 2});
  const TContourPosition p = MovingContourPosition(TVLContours({TVLContour(points, ctOuter)}));
  ASSERT_TRUE(p.Found);
  EXPECT_EQ(p.X, static_cast<double>(1.0f / 61.0f));
  EXPECT_EQ(p.Y, 2.0);
}

TEST(DetectionTargetTracking, TheLastTargetWins) {
  const TVLTrackTargetList targets({{10.5f, 20.25f, 0, 0, true, 0},
                                    {30.0f, 40.0f, 1, 1, false, 3},
                                    {101.75f, 55.5f, 99, 50, true, 0.5f}});
  const TDetectedPosition p = TargetTrackingPosition(targets);
  ASSERT_TRUE(p.Found);
  EXPECT_EQ(p.X, 101.75);
  EXPECT_EQ(p.Y, 55.5);
}

TEST(DetectionTargetTracking, NoTargetsFindNothing) {
  EXPECT_FALSE(TargetTrackingPosition(TVLTrackTargetList()).Found);
}
