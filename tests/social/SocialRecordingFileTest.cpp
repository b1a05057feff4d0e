// The social-behaviour window's recording file through the real window, with
// the coded camera and scripted dialogs: a file removed while it records is
// noticed within a few seconds and told, as a write error is.

#include "CodedCamera.h"
#include "SocialCameraFixture.h"

#include "social/SocialBehaviorUnit.h"
#include "tests/support/ScriptedDialogs.h"
#include "ui/Timer.h"
#include "video/VLDSCapture.h"
#include "video/VLDSVideoLogger.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

class SocialRecordingFileRemoved : public SocialCameraFixture,
                                   public ::testing::WithParamInterface<bool> {};

// The file, or its folder, removed during the recording: within a few
// seconds the recording ends as a write error ends it (camera off, "Rec"
// offered again, the window still asking before it closes), with one message
// that names the file and says its frames are lost.
TEST_P(SocialRecordingFileRemoved, EndsTheRecordingWithOneMessage) {
  const bool wholeFolder = GetParam();
  const std::string folder = Path("recordings");
  ASSERT_TRUE(QDir().mkdir(QString::fromStdString(folder)));
  const std::string file = folder + "/a.avi";
  Dialogs.ExpectErrors();
  Timer->start();
  Dialogs.AnswerSaveFile(file);
  Form->RecButton->click();
  ASSERT_TRUE(Form->Recording);
  Camera.Allow(15);
  ASSERT_TRUE(PumpUntil([&] { return Form->VLDSVideoLogger->GetFramesWritten() == 15; }));

  if (wholeFolder)
    ASSERT_TRUE(QDir(QString::fromStdString(folder)).removeRecursively());
  else
    ASSERT_EQ(std::remove(file.c_str()), 0);
  QElapsedTimer told;
  told.start();
  ASSERT_TRUE(PumpUntil([&] { return !Dialogs.Errors().empty(); }, 10000));
  EXPECT_LT(told.elapsed(), 3000);
  PumpFor(300); // a second box would come now

  ASSERT_EQ(Dialogs.Errors().size(), 1u);
  EXPECT_EQ(Dialogs.Errors()[0],
            "Video file \"" + file + "\" was removed during the recording; its frames are lost");
  EXPECT_FALSE(Form->Recording);
  EXPECT_FALSE(Form->VLDSCapture->GetEnabled());
  EXPECT_TRUE(Form->RecButton->isEnabled());
  EXPECT_FALSE(Timer->Enabled());
  EXPECT_EQ(Form->RunState, 1);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(file)));
}

INSTANTIATE_TEST_SUITE_P(Removals, SocialRecordingFileRemoved, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                           return info.param ? "TheFolder" : "TheFile";
                         });

} // namespace
