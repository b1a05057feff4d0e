#pragma once

#include "app/MainUnit.h"
#include "tests/support/Pump.h"
#include "tests/support/SweepingBar.h"
#include "tracking/TrackUnit.h"
#include "tracking/VideoConfigUnit.h"
#include "ui/UpDown.h"
#include "video/VLDSCapture.h"

#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

// The program's frame with its windows recording, for tests that close or
// share files across windows.

// A fresh folder that is the current one while this lives: the tracking
// window writes its cage files there.
class TWorkingFolder {
public:
  TWorkingFolder() : Previous(QDir::currentPath()) { QDir::setCurrent(Dir.path()); }
  ~TWorkingFolder() { QDir::setCurrent(Previous); }
  TWorkingFolder(const TWorkingFolder &) = delete;
  TWorkingFolder &operator=(const TWorkingFolder &) = delete;

  QTemporaryDir Dir;

private:
  QString Previous;
};

// "Mouse" in the frame, then a one-minute recording in the new tracking
// window from the sweeping-bar camera, under way once its first cage has
// counted a few frames. Null when the window did not come or the recording
// did not get under way.
inline QPointer<TTrackForm> StartTrackingRecording(TMainForm &form) {
  form.Mouse1->trigger();
  QPointer<TTrackForm> track = TrackForm;
  if (!track || !VideoConfigForm)
    return nullptr;
  VideoConfigForm->VLDSCapture->SetFrameSource(SweepingBarSource());
  track->RHourUpDown->SetPosition(0);
  track->RMinUpDown->SetPosition(1);
  track->RSecUpDown->SetPosition(0);
  track->RecButton->click();
  if (!PumpUntil([&] { return track && track->Cages[0].PointCount >= 3; }, 30000))
    return nullptr;
  return track;
}
