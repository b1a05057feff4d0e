// A source from another folder that reads only what tracking_core may.
#include "tracking/core/TrackRecords.h"

#include <vector>

int ProbeElsewhereClean() {
  return static_cast<int>(std::vector<int>(2).size());
}
