#pragma once

// Recordings through the real tracking and configuration windows: a
// synthetic camera is handed to the capture, the video files go to a folder
// of the test's own, and every question is answered by the scripted dialog
// service.

#include "TestCamera.h"
#include "TrackConfigWindows.h"
#include "tests/support/FileBytes.h"
#include "tests/support/Pump.h"
#include "tests/support/ScriptedDialogs.h"
#include "ui/AdvStringGrid.h"
#include "ui/UpDown.h"
#include "video/AviReader.h"
#include "video/VLDSCapture.h"
#include "video/VLDSVideoLogger.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

inline int64_t FramesIn(const std::string &file) {
  TAviReader reader;
  reader.Open(file);
  return reader.FramesCount();
}

class RecordingWindows : public TrackConfigWindows {
protected:
  RecordingWindows() {
    Previous = QDir::currentPath();
    // The video files go to the current directory.
    EXPECT_TRUE(Dir.isValid());
    QDir::setCurrent(Dir.path());
  }
  ~RecordingWindows() override {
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
  // counted, until `done` holds or PumpLimitMs (or `timeoutMs`) have passed.
  template <class F> bool Pump(TTestCamera &camera, int cages, F done, int timeoutMs = 0) {
    return PumpUntil(
        [&] {
          long long counted = Track->Cages[0].PointCount;
          for (int c = 1; c < cages; ++c)
            counted = std::min<long long>(counted, Track->Cages[c].PointCount);
          camera.SetCounted(counted);
          return done();
        },
        timeoutMs > 0 ? timeoutMs : PumpLimitMs);
  }

  // The recording has ended and every frame its loggers wrote is counted.
  bool Settled(int cages) const {
    if (Track->RunState != 0 || Track->Recording)
      return false;
    // Every logger closed its file, and counted what it wrote.
    for (int c = 0; c < cages; ++c)
      if (Track->Loggers[c]->GetEnabled() ||
          Track->Cages[c].PointCount != Track->Loggers[c]->GetFramesWritten())
        return false;
    return true;
  }

  // Starts a recording with the tracking window's "Record", the camera's
  // pace counted from the start, and waits for its end.
  bool RecordToTheEnd(TTestCamera &camera, int cages) {
    camera.SetCounted(0);
    Track->RecButton->click();
    return Track->RunState == 2 && Pump(camera, cages, [&] { return Settled(cages); });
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

  // Every cage's totals in both grids, formatted here from the records by
  // the grids' own rules: 3 zones, 2 objects, 2 blocks of 300 s.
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
        const std::string active = format("%6.1f", static_cast<double>(t.Active) * 0.001);
        EXPECT_EQ(Track->SumSG->Cell(col, c + 1), time) << col;
        EXPECT_EQ(Track->SumSG->Cell(col, c + 1 + G), travel) << col;
        EXPECT_EQ(Track->SumSG->Cell(col, c + 1 + 2 * G), entries) << col;
        EXPECT_EQ(Track->SumSG->Cell(col, c + 1 + 3 * G), active) << col;
        EXPECT_EQ(Track->SumSG->Cell(col, c + 1 + 4 * G), format("%6.2f", single(t.Speed))) << col;
        EXPECT_EQ(Track->DataSG->Cell(col, R + 1), time) << col;
        EXPECT_EQ(Track->DataSG->Cell(col, R + 2), travel) << col;
        EXPECT_EQ(Track->DataSG->Cell(col, R + 3), entries) << col;
        EXPECT_EQ(Track->DataSG->Cell(col, R + 4), active) << col;
        // "Speed (cm/s)": m/s x 100 for the zones and the cage alike.
        EXPECT_EQ(Track->DataSG->Cell(col, R + 5),
                  format(col < 10 ? "%6.2f" : "%6.3f", single(t.Speed) * 100))
            << col;
      }
      EXPECT_EQ(Track->SumSG->Cell(6, c + 1 + 3 * G), "Active (s)");
      EXPECT_EQ(Track->DataSG->Cell(6, R + 5), "Speed (cm/s)");
    }
    // No rows for cages beyond the recording's.
    if (cages < G) {
      EXPECT_EQ(Track->SumSG->Cell(0, cages + 1), "");
    }
  }

  // Only a recording that never ends runs into this; a fixture whose runs
  // are long, on a slow machine or a sanitizer build, sets its own.
  int PumpLimitMs = 60000;
  QTemporaryDir Dir;
  QString Previous;
  TScriptedDialogs Dialogs;
};
