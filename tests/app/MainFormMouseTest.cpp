#include "app/MainUnit.h"
#include "tracking/TrackUnit.h"
#include "tracking/VideoConfigUnit.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <gtest/gtest.h>

TEST(MainFormMouseTest, MouseOpensTheTrackingWindowThenItsConfiguration) {
  QPointer<TVideoConfigForm> first, second;
  QPointer<TTrackForm> firstTrack;
  {
    TMainForm form;
    form.Mouse1->trigger();
    ASSERT_NE(TrackForm, nullptr);
    ASSERT_NE(VideoConfigForm, nullptr);
    first = VideoConfigForm;
    firstTrack = TrackForm;
    ASSERT_EQ(form.MDIClient()->subWindowList().size(), 1);
    EXPECT_EQ(form.MDIClient()->subWindowList().front()->widget(), TrackForm);
    EXPECT_TRUE(form.TrackingWindowOpen);
    EXPECT_TRUE(VideoConfigForm->isWindow());
    EXPECT_TRUE(VideoConfigForm->isVisible());
    // The tracking window counts the cages the configuration lays out.
    EXPECT_EQ(TrackForm->CageCount(), 4);

    // Closing the configuration only hides it while the tracking window is open.
    EXPECT_FALSE(VideoConfigForm->close());
    EXPECT_FALSE(VideoConfigForm->isVisible());
    EXPECT_FALSE(first.isNull());

    form.Mouse1->trigger();
    second = VideoConfigForm;
    EXPECT_NE(first, second);
    EXPECT_NE(TrackForm, firstTrack);
    EXPECT_EQ(form.MDIClient()->subWindowList().size(), 2);
    EXPECT_TRUE(form.TrackingWindowOpen);
  }
  // The windows go with the frame that opened them.
  EXPECT_TRUE(first.isNull());
  EXPECT_TRUE(second.isNull());
  EXPECT_TRUE(firstTrack.isNull());
}
