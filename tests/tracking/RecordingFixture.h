#pragma once

// Recordings through the real tracking and configuration windows: a
// synthetic camera is handed to the capture, the video files go to a folder
// of the test's own, and every question is answered by the scripted dialog
// service.

#include "TestCamera.h"
#include "TrackConfigWindows.h"
#include "tests/support/FileBytes.h"
#include "TrackGridsCheck.h"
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

  void ExpectGridsHoldTheRecords(int cages) const { ::ExpectGridsHoldTheRecords(*Track, cages); }

  // Only a recording that never ends runs into this; a fixture whose runs
  // are long, on a slow machine or a sanitizer build, sets its own.
  int PumpLimitMs = 60000;
  QTemporaryDir Dir;
  QString Previous;
  TScriptedDialogs Dialogs;
};
