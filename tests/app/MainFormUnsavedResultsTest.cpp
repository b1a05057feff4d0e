// Closing the program over a tracking window whose results were never saved.
#include "app/MainUnit.h"
#include "tests/support/Pump.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/SweepingBar.h"
#include "tracking/TrackUnit.h"
#include "tracking/VideoConfigUnit.h"
#include "ui/UpDown.h"
#include "video/VLDSCapture.h"
#include "video/VLFrameSource.h"

#include <QDir>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

#include <opencv2/imgproc.hpp>

#include <gtest/gtest.h>

namespace {

// "Mouse", a one-second recording with a synthetic camera, then the
// program's close: the tracking window asks about its results in the words
// "Record" uses; Cancel keeps the program, the window and its results, OK
// lets the program end.
TEST(MainFormUnsavedResults, ClosingTheProgramAsksAboutTheTrackingResults) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString previous = QDir::currentPath();
  QDir::setCurrent(dir.path()); // the video files go here
  TScriptedDialogs dialogs;
  {
    TMainForm form;
    form.show();
    form.Mouse1->trigger();
    QPointer<TTrackForm> track = TrackForm;
    ASSERT_TRUE(track && VideoConfigForm);
    VideoConfigForm->VLDSCapture->SetFrameSource(SweepingBarSource());
    track->RHourUpDown->SetPosition(0);
    track->RMinUpDown->SetPosition(0);
    track->RSecUpDown->SetPosition(1);
    track->RecButton->click();
    ASSERT_TRUE(
        PumpUntil([&] { return track->RunState == 0 && track->Cages[3].PointCount == 10; }, 30000));
    ASSERT_TRUE(track->ResultsUnsaved);

    dialogs.AnswerMessage(mrCancel);
    EXPECT_FALSE(form.close());
    ASSERT_EQ(dialogs.Asked().size(), 1u);
    EXPECT_EQ(dialogs.Asked()[0].Text, "Data is not saved. Discard?");
    EXPECT_EQ(dialogs.Asked()[0].Caption, "Message");
    EXPECT_TRUE(form.isVisible());
    PumpFor(50);
    ASSERT_FALSE(track.isNull());
    EXPECT_TRUE(track->ResultsUnsaved);
    EXPECT_EQ(track->Cages[3].PointCount, 10);
    EXPECT_EQ(form.MDIClient()->subWindowList().size(), 1);

    dialogs.AnswerMessage(mrOk);
    EXPECT_TRUE(form.close());
    EXPECT_EQ(dialogs.Asked().size(), 2u);
    EXPECT_FALSE(form.isVisible());
  }
  QDir::setCurrent(previous);
}

} // namespace
