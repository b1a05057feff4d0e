#pragma once

#include "ArenaMedia.h"
#include "CodedCamera.h"
#include "SocialWindowFixture.h"

#include "ui/AdvStringGrid.h"
#include "video/VLDSCapture.h"
#include "video/VLDSVideoPlayer.h"

#include <QPushButton>

#include <memory>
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

  // Opens an arena video of `frames` frames and analyses it to its end: the
  // file stays open (state 2) and the grid holds results never copied.
  void AnalyseArena(int frames = 20) {
    Form->VLDSVideoPlayer->SetClock(std::make_shared<TVLTestClock>());
    Dialogs.AnswerOpenFile(WriteArenaVideo(Dir, frames));
    Form->FileOpenBitBtn->click();
    ASSERT_EQ(Form->RunState, 2);
    Form->StartButton->click();
    ASSERT_TRUE(PumpUntil([&] { return Form->StepCount >= frames / 2; }, 30000));
    ASSERT_TRUE(PumpUntil([&] { return !Form->AnalysisRunning(); }));
    ASSERT_TRUE(Form->ResultsUnsaved);
    ASSERT_NE(Form->DataSG->Cells().Cell(6, 1), "");
  }

  TCodedCamera Camera;
};
