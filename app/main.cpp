#include "app/StartUp.h"
#include "ui/Application.h"

// The program takes no arguments, reads no settings and always exits with 0.
int main(int argc, char **argv) {
  return RunProgram(argc, argv, [](TApplication &app) { StartUp(app); });
}
