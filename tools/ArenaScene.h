#pragma once

#include <opencv2/core.hpp>

#include <string>
#include <vector>

// A synthetic open-field arena seen from above: a light field inside a dark
// wall, two round objects, and a dark elongated animal that walks a known
// path with pauses. Demos and tests use it wherever a camera would be.
struct TArenaPoint {
  double X = 0;
  double Y = 0;
};

struct TArenaObject {
  TArenaPoint Centre;
  double Radius = 0;
};

class TArenaScene {
public:
  static constexpr int DefaultWidth = 320;
  static constexpr int DefaultHeight = 240;
  static constexpr int FrameRate = 10;
  // A demo video's size: what the social-behaviour window records with its
  // default crop (240 x 120), which its default view (360 x 180) shows
  // undistorted at the window's own scale.
  static constexpr int VideoWidth = 240;
  static constexpr int VideoHeight = 120;

  explicit TArenaScene(int Width = DefaultWidth, int Height = DefaultHeight);

  int Width() const { return SceneWidth; }
  int Height() const { return SceneHeight; }
  const std::vector<TArenaObject> &Objects() const { return SceneObjects; }

  // True centre of the animal in frame n (pixels); the path repeats.
  TArenaPoint AnimalCentre(int Frame) const;
  // Direction of the animal's body in frame n, in radians.
  double AnimalHeading(int Frame) const;
  // Whether the animal stands still in frame n (it pauses at every corner).
  bool AnimalPaused(int Frame) const;
  // Frame n as a 24-bit colour picture (blue, green, red).
  cv::Mat DrawFrame(int Frame) const;
  // Frames of one full round of the path.
  int PathFrames() const;

private:
  int SceneWidth;
  int SceneHeight;
  std::vector<TArenaObject> SceneObjects;
  std::vector<TArenaPoint> Corners;

  // Position along the path: the leg, and how far along it (0..1).
  void Locate(int Frame, int &Leg, double &Along) const;
};

// What the social-behaviour window should measure over the first Frames
// frames of a video of this scene in its default set-up: the video resized
// whole to the 360 x 180 view, 0.375 cm per view pixel, three zone columns
// (the right-hand one of two overlapping columns wins), 10 frames per second.
struct TArenaDemoTruth {
  double TravelMetres = 0;
  double ZoneSeconds[3] = {0, 0, 0};
};
TArenaDemoTruth ArenaDemoTruth(const TArenaScene &Scene, int Frames);

// Writes "frame,x,y" lines (with a header line) of the true centres.
void WriteArenaTruth(const TArenaScene &Scene, int Frames, const std::string &FileName);
