/* What is never compiled is never refused:
#include "../ui/core/StringCells.h"
#include <libavutil/error.h>
*/

int ProbeBlockComment() {
  return 0;
}
