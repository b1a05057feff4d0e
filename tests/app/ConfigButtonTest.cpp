// "Config" brings the configuration window back to the user however it was
// put away: hidden by closing it, or minimised.
#include "app/MainUnit.h"
#include "tests/video/MediaTestSupport.h"
#include "tracking/TrackUnit.h"
#include "tracking/VideoConfigUnit.h"

#include <QAction>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

TEST(ConfigButtonTest, ConfigRestoresRaisesAndActivatesTheConfigurationWindow) {
  TMainForm frame;
  frame.show();
  frame.Mouse1->trigger();
  TVideoConfigForm *config = VideoConfigForm;
  ASSERT_TRUE(config->isVisible());

  const struct {
    const char *How;
    std::function<void()> PutAway;
  } ways[] = {
      {"minimised", [&] { config->showMinimized(); }},
      {"closed", [&] { EXPECT_FALSE(config->close()); }}, // closing only hides it
  };
  for (const auto &way : ways) {
    SCOPED_TRACE(way.How);
    way.PutAway();
    frame.activateWindow();
    ASSERT_TRUE(PumpUntil([&] { return frame.isActiveWindow(); }));
    TrackForm->ConfigButton->click();
    EXPECT_TRUE(config->isVisible());
    EXPECT_FALSE(config->isMinimized());
    EXPECT_TRUE(PumpUntil([&] { return config->isActiveWindow(); }));
  }
}
