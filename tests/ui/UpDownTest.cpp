#include "ui/UpDown.h"
#include "ui/UpDownRules.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QToolButton>

TEST(UpDownRulesTest, PositionSetOutsideTheRangeIsHeldToTheBound) {
  const struct {
    int Min, Max, Set, Expected;
  } cases[] = {
      {0, 59, 30, 30}, {0, 59, 60, 59},   {0, 59, -1, 0},          {0, 59, 0, 0},
      {0, 59, 59, 59}, {1, 8, 100000, 8}, {-10, 10, -100000, -10}, {0, 32767, 70000, 32767},
  };
  for (const auto &c : cases) {
    TUpDownRules r(c.Min, c.Max, 0);
    r.SetPosition(c.Set);
    EXPECT_EQ(r.Position(), c.Expected) << c.Set << " in [" << c.Min << ", " << c.Max << "]";
  }
}

TEST(UpDownRulesTest, TypedTextCountsOnlyWhenAWholeNumberInRange) {
  const struct {
    std::string Text;
    bool Taken;
    int Expected;
  } cases[] = {
      {"42", true, 42},    {" 7 ", true, 7},
      {"+3", true, 3},     {"0", true, 0},
      {"59", true, 59},    {"60", false, 20},
      {"-1", false, 20},   {"12.5", false, 20},
      {"1e2", false, 20},  {"abc", false, 20},
      {"", false, 20},     {"  ", false, 20},
      {"4 2", false, 20},  {"99999999999999999999", false, 20},
      {"0x10", false, 20},
  };
  for (const auto &c : cases) {
    TUpDownRules r(0, 59, 20);
    EXPECT_EQ(r.ApplyText(c.Text), c.Taken) << '"' << c.Text << '"';
    EXPECT_EQ(r.Position(), c.Expected) << '"' << c.Text << '"';
  }
}

TEST(UpDownRulesTest, RangeChangeHoldsThePositionAndStaysSixteenBit) {
  TUpDownRules r(0, 100, 80);
  r.SetMax(50);
  EXPECT_EQ(r.Position(), 50);
  r.SetRange(60, 70);
  EXPECT_EQ(r.Position(), 60);
  r.SetRange(-40000, 40000);
  EXPECT_EQ(r.Min(), -32768);
  EXPECT_EQ(r.Max(), 32767);
  r.SetRange(10, 5); // a Max below Min is raised to Min
  EXPECT_EQ(r.Max(), 10);
  EXPECT_EQ(r.Position(), 10);
  r.StepBy(1);
  EXPECT_EQ(r.Position(), 10);
}

TEST(UpDownTest, EditBoxFollowsValidTextAndRestoresPositionOtherwise) {
  TUpDown upDown(nullptr, 0, 59, 5);
  std::vector<int> changed;
  QObject::connect(&upDown, &TUpDown::PositionChanged, [&](int p) { changed.push_back(p); });
  EXPECT_EQ(upDown.Edit()->text(), "5");

  upDown.Edit()->setText("");
  upDown.Edit()->insert("42"); // insert() emits textEdited, as typing does
  EXPECT_EQ(upDown.Position(), 42);

  upDown.Edit()->setText("");
  upDown.Edit()->insert("75");
  EXPECT_EQ(upDown.Position(), 42);
  emit upDown.Edit()->editingFinished();
  EXPECT_EQ(upDown.Edit()->text(), "42");

  upDown.Edit()->setText("");
  upDown.Edit()->insert("x");
  emit upDown.Edit()->editingFinished();
  EXPECT_EQ(upDown.Position(), 42);
  EXPECT_EQ(upDown.Edit()->text(), "42");

  // Text the program puts into the box counts by the same rule.
  upDown.Edit()->setText("17");
  EXPECT_EQ(upDown.Position(), 17);
  upDown.Edit()->setText("-5");
  EXPECT_EQ(upDown.Position(), 17);
  emit upDown.Edit()->editingFinished();

  upDown.SetPosition(100);
  EXPECT_EQ(upDown.Position(), 59);
  EXPECT_EQ(upDown.Edit()->text(), "59");
  upDown.UpButton()->click();
  EXPECT_EQ(upDown.Position(), 59);
  upDown.DownButton()->click();
  EXPECT_EQ(upDown.Position(), 58);
  EXPECT_EQ(upDown.Edit()->text(), "58");

  // Only real changes are announced.
  EXPECT_EQ(changed, (std::vector<int>{42, 17, 59, 58}));
}
