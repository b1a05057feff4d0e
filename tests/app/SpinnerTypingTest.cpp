// The spinner rule in every window that has spinners: a number typed into a
// setting counts when editing ends, and only when it is a whole number within
// the setting's range.
#include "app/MainUnit.h"
#include "social/SocialBehaviorUnit.h"
#include "tests/support/Typing.h"
#include "tracking/TrackUnit.h"
#include "tracking/VideoConfigUnit.h"
#include "ui/UpDown.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

TEST(SpinnerTypingTest, EveryWindowKeepsThePositionWhenTheTypedNumberDoesNotFit) {
  TMainForm frame;
  frame.Mouse1->trigger();
  frame.Rat1->trigger();
  const struct {
    const char *What;
    TUpDown *UpDown;
    std::string Typed;
    int Expected;
  } cases[] = {
      {"No. of Cages", VideoConfigForm->CageNumUpDown, "12", 4},
      {"No. of Cages", VideoConfigForm->CageNumUpDown, "3", 3},
      {"configuration object 2 x", VideoConfigForm->Object2XUpDown, "130", 54},
      {"configuration zone columns", VideoConfigForm->ZoneColUpDown, "", 3},
      {"tracking minutes", TrackForm->RMinUpDown, "75", TrackForm->RMinUpDown->Position()},
      {"tracking minutes", TrackForm->RMinUpDown, "45", 45},
      {"social Columns", SocialBehaviorForm->ZoneColUpDown, "25", 3},
      {"social Columns", SocialBehaviorForm->ZoneColUpDown, "x", 3},
      {"social object 2 x", SocialBehaviorForm->Object2XUpDown, "130", 115},
      {"social minutes", SocialBehaviorForm->RMinUpDown, "75", 10},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.What) + " \"" + c.Typed + "\"");
    TypeOver(c.UpDown->Edit(), c.Typed);
    PressKey(c.UpDown->Edit(), Qt::Key_Return);
    EXPECT_EQ(c.UpDown->Position(), c.Expected);
    EXPECT_EQ(c.UpDown->Edit()->text(), QString::number(c.Expected));
  }

  // "OK" takes the count the spinner holds: 3 cages, not the refused 12.
  TypeOver(VideoConfigForm->CageNumUpDown->Edit(), "12");
  PressKey(VideoConfigForm->CageNumUpDown->Edit(), Qt::Key_Return);
  VideoConfigForm->OKButton->click();
  EXPECT_EQ(VideoConfigForm->CageCount, 3);
}
