#include "social/SocialBehaviorUnit.h"

#include "tests/support/ScriptedDialogs.h"
#include "ui/UpDown.h"

#include <QApplication>
#include <QLineEdit>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {
QRect InBar(const TSocialBehaviorForm &form, const QWidget *w) {
  return QRect(w->mapTo(form.ToolBarPanel, QPoint(0, 0)), w->size());
}
} // namespace

// The recording timer's spinners in the tool bar look as the set-up page's
// do: each spinner's arrows right beside its edit box, together as high as
// the box, whatever the height of the bar's buttons.
TEST(SocialToolBar, TimerSpinnersKeepTheirArrowsBesideTheirBoxes) {
  TScriptedDialogs dialogs;
  TSocialBehaviorForm form;
  form.SetDefaultConfiguration();
  form.resize(1366, 768);
  form.show();
  QApplication::processEvents();

  for (TUpDown *spinner : {form.RHourUpDown, form.RMinUpDown, form.RSecUpDown}) {
    SCOPED_TRACE(spinner->Edit()->text().toStdString());
    const QRect box = InBar(form, spinner->Edit());
    const QRect up = InBar(form, spinner->UpButton());
    const QRect down = InBar(form, spinner->DownButton());
    EXPECT_GT(box.width(), 0);
    EXPECT_EQ(up.left(), box.right() + 1);
    EXPECT_EQ(down.left(), box.right() + 1);
    EXPECT_EQ(up.top(), box.top());
    EXPECT_EQ(down.top(), up.bottom() + 1);
    EXPECT_EQ(down.bottom(), box.bottom());
    // As wide as the page's spinners: the box shows its number whole.
    EXPECT_LE(spinner->width(), 64);
  }
  // Beside each other, in the order hours, minutes, seconds.
  EXPECT_LT(InBar(form, form.RHourUpDown).right(), InBar(form, form.RMinUpDown).left());
  EXPECT_LT(InBar(form, form.RMinUpDown).right(), InBar(form, form.RSecUpDown).left());
}
