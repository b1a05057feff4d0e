#include "app/MainUnit.h"
#include "social/SocialBehaviorUnit.h"
#include "ui/Shape.h"
#include "ui/UpDown.h"

#include <QAction>
#include <QLabel>

#include <gtest/gtest.h>

// "Rat" runs the new window's default routine at once: the arena, the zone
// grid, the objects and the recording timer are set up before the user
// touches anything.
TEST(RatSetupTest, RatRunsTheDefaultRoutineOfTheNewWindow) {
  TMainForm frame;
  frame.Rat1->trigger();
  TSocialBehaviorForm *form = SocialBehaviorForm;
  ASSERT_NE(form, nullptr);

  EXPECT_EQ(form->OriginalVideoCaption->text(), "Original Video: Default");
  EXPECT_EQ(form->Data.DisplayWidth, 360);
  EXPECT_EQ(form->Data.DisplayHeight, 180);
  EXPECT_EQ(form->Data.ZoneCount, 3);
  EXPECT_EQ(form->Data.ObjectCount, 2);
  EXPECT_EQ(form->Data.BlockCount, 2);
  EXPECT_DOUBLE_EQ(form->Data.PixelsPerCm, 8.0 / 3.0);
  EXPECT_EQ(form->Object2Shape->geometry(), QRect(280, 72, 53, 53));
  EXPECT_EQ(form->RMinUpDown->Position(), 10);
  EXPECT_EQ(form->RSecUpDown->Position(), 3);
}
