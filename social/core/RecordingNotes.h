#pragma once

#include <string>

// What the social-behaviour window says about its live recording. What a
// recording depends on (the crop and resize, the file) stays as it was at
// "Rec" until the recording ends; a change made meanwhile waits for the
// next "Rec", and the window says so.

extern const char *const SettingsAtNextRecText;
extern const char *const FileAtNextRecText;

// The close question about the recording: a file being written is named
// on the line after it, so that each of several windows closing together
// says which recording it would stop. Without a file (one only chosen, or
// stopped) it is the plain question.
std::string RecordingRunsQuestion(const std::string &file);

// The message of a recording that ended because the camera stopped on its
// own: the file it was written into, and the camera's reason.
std::string CameraStoppedText(const std::string &reason, const std::string &file);
