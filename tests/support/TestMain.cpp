#include <gtest/gtest.h>

#include "tests/support/ScriptedDialogs.h"
#include "ui/Application.h"

#include <cstdlib>

// Every test binary runs inside one application object so that widgets, the
// clipboard, the event loop and the display of exceptions behave as in the
// program, without a display. A strict scripted dialog service stands behind
// every test: a dialog that a test did not script fails that test instead of
// blocking it.
int main(int argc, char **argv) {
  if (!std::getenv("QT_QPA_PLATFORM"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ::testing::InitGoogleTest(&argc, argv);
  TApplication app(argc, argv);
  TScriptedDialogs noDialogs;
  return RUN_ALL_TESTS();
}
