// What is never compiled is never refused.
const char *ProbeRawString() {
  return R"(
#include "../ui/core/StringCells.h"
#include <libavutil/error.h>
)";
}
