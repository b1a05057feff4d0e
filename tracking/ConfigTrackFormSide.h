#pragma once

#include "tracking/ConfigTrackSide.h"

#include <memory>

class TVideoConfigForm;

// The tracking window opened last by "Mouse", as `config` drives it; null
// when there is none. The side tells that window the cage count and subject
// grid of `config` for as long as both exist.
std::unique_ptr<TConfigTrackSide> MakeTrackFormSide(TVideoConfigForm &config);
