// What is never compiled is never refused.
#if 0
#include "../ui/core/StringCells.h"
#include <libavutil/error.h>
#endif

int ProbeIfZero() {
  return 0;
}
