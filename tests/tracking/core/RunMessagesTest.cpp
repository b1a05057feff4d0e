#include "tracking/core/RunControl.h"

#include <gtest/gtest.h>

using namespace RunControl;

// Files that fail together are told in one message, each file once with the
// first reason it gave, in cage order; one file alone keeps the message it always had.
TEST(RunMessages, FailedFilesAreToldOnceEach) {
  const std::string full = "No space left on device";
  EXPECT_EQ(RecordingErrorsText({{"a.avi", "Cannot write video file \"a.avi\": " + full}}),
            "Cannot write video file \"a.avi\": " + full);
  EXPECT_EQ(RecordingErrorsText({{"a.avi", full}}), "Could not record \"a.avi\": " + full);
  EXPECT_EQ(RecordingErrorsText({{"c.avi", full, 6},
                                 {"a.avi", "Cannot write video file \"a.avi\": " + full, 0},
                                 {"b.avi", "Cannot finish video file \"b.avi\": " + full, 3},
                                 {"a.avi", "Cannot finish video file \"a.avi\": " + full, 0}}),
            "Video files could not be written:\n"
            "Cannot write video file \"a.avi\": " +
                full + "\nCannot finish video file \"b.avi\": " + full +
                "\nCould not record \"c.avi\": " + full);
}

// A camera that stopped says why and, during a recording, at which time of
// it: the frames counted at the cage's rate, in hours, minutes and seconds.
TEST(RunMessages, CameraStoppedSaysWhyAndWhen) {
  struct Case {
    std::string reason;
    bool recording;
    long long frames;
    std::string text;
  } cases[] = {
      {"the camera's stream ended", true, 30,
       "The camera stopped at 0:00:03 of the recording: the camera's stream ended.\n"
       "The recording has ended; its video files and results are kept."},
      {"the camera delivered no picture for 3 s", true, 37259,
       "The camera stopped at 1:02:05 of the recording: the camera delivered no picture for 3 "
       "s.\nThe recording has ended; its video files and results are kept."},
      {"Device lost.", true, 0,
       "The camera stopped at 0:00:00 of the recording: Device lost.\n"
       "The recording has ended; its video files and results are kept."},
      {"the camera's stream ended", false, 500,
       "The camera stopped: the camera's stream ended.\nThe preview has ended."},
  };
  for (const Case &c : cases)
    EXPECT_EQ(CameraStoppedText(c.reason, c.recording, c.frames, 10), c.text);
}
