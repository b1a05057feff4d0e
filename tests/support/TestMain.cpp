#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

// Every test binary runs inside one QApplication so that widgets, the
// clipboard and the event loop behave as in the program, without a display.
int main(int argc, char **argv) {
  if (!std::getenv("QT_QPA_PLATFORM"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
