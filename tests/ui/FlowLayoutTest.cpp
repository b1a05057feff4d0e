#include "ui/FlowLayout.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QWidget>

#include <algorithm>

// Captioned controls in a panel of a given width keep their own widths and
// start a new row where the next one would not fit beside the others.
TEST(FlowLayout, WrapsControlsThatDoNotFitBesideEachOther) {
  QWidget panel;
  auto *flow = new TFlowLayout(&panel);
  flow->setContentsMargins(0, 0, 0, 0);
  flow->setSpacing(6);
  QPushButton *buttons[] = {new QPushButton("Play", &panel),
                            new QPushButton("Fast Forward", &panel),
                            new QPushButton("Continue", &panel)};
  int total = 0, widest = 0;
  for (QPushButton *b : buttons) {
    flow->addWidget(b);
    total += b->sizeHint().width();
    widest = std::max(widest, b->sizeHint().width());
  }
  EXPECT_EQ(flow->minimumSize().width(), widest);

  struct TCase {
    int Width;
    int Rows;
  } cases[] = {{total + 12, 1}, {widest, 3}};
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Width);
    const int height = flow->heightForWidth(c.Width);
    panel.resize(c.Width, height);
    flow->setGeometry(panel.rect());
    int rows = 0, lastY = -1;
    for (QPushButton *b : buttons) {
      EXPECT_EQ(b->width(), b->sizeHint().width());
      EXPECT_LE(b->geometry().right(), c.Width - 1);
      EXPECT_LE(b->geometry().bottom(), height - 1);
      if (b->y() != lastY)
        ++rows;
      lastY = b->y();
    }
    EXPECT_EQ(rows, c.Rows);
  }
}
