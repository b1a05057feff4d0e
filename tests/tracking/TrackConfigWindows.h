#pragma once

#include "tracking/TrackUnit.h"
#include "tracking/VideoConfigUnit.h"

#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

// The tracking window "Mouse" opens and the configuration window that takes
// it up, in that order; a test may close the tracking window first.
class TrackConfigWindows : public ::testing::Test {
protected:
  TrackConfigWindows() {
    Track = new TTrackForm();
    TrackForm = Track;
    Config = std::make_unique<TVideoConfigForm>();
  }
  ~TrackConfigWindows() override {
    Config.reset();
    delete Track.data();
  }

  QPointer<TTrackForm> Track;
  std::unique_ptr<TVideoConfigForm> Config;
};
