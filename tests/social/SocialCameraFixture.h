#pragma once

#include "ArenaMedia.h"
#include "CodedCamera.h"
#include "SocialWindowFixture.h"

#include "video/VLDSCapture.h"

#include <string>

// The social window with the coded camera in place of the real one; a
// stalled picture is given up at the end, so no thread waits on.
class SocialCameraFixture : public SocialWindowFixture {
protected:
  void SetUp() override {
    SocialWindowFixture::SetUp();
    Form->VLDSCapture->SetFrameSource(Camera.Source());
  }
  void TearDown() override {
    Camera.Release();
    SocialWindowFixture::TearDown();
  }

  std::string Path(const char *name) const { return TempPath(Dir, name); }

  TCodedCamera Camera;
};
