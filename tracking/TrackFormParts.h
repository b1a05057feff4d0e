#pragma once

#include <QString>

// What the files of the tracking window share beside the form itself.

// The drawing space of the cage shown enlarged; the cage layout sets its
// height.
constexpr int ChartWidth = 360;

class TTrackForm;

// The caption of the cages' state labels in a run state.
QString StateLabelText(int runState);

// Before results are cleared outside "Record": asks "Data is not saved.
// Discard?" when the last recording's results are unsaved. True when there
// is nothing to lose or the user gave it up (the results then count as
// handled); false (Cancel) leaves everything as it was.
bool DiscardUnsavedResults(TTrackForm &track);
