#pragma once

// Checks that a recorded file reads as other programs read it: FFmpeg's
// command-line tools (ffprobe counts its frames by decoding them, ffmpeg
// decodes it to nothing and must say nothing) and the program's own reader,
// frame by frame. The tools are found on the PATH when the check runs.

#include "video/AviReader.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <stdexcept>
#include <string>

// The tools take a name as an address ("file:x", "pipe:"): the file protocol
// is named, with the absolute path after it, so they read exactly this file.
inline QString ToolFileArgument(const std::string &file) {
  return "file:" + QFileInfo(QString::fromStdString(file)).absoluteFilePath();
}

// Runs a tool of FFmpeg's for at most a minute; its standard output, or the
// reason it could not run in `failure`.
inline std::string RunFFmpegTool(const char *tool, const QStringList &arguments,
                                 std::string &errors, std::string &failure) {
  const QString path = QStandardPaths::findExecutable(tool);
  if (path.isEmpty()) {
    failure = std::string(tool) + " is not installed (Debian package ffmpeg)";
    return {};
  }
  QProcess process;
  process.start(path, arguments);
  if (!process.waitForFinished(60000)) {
    process.kill();
    process.waitForFinished(5000);
    failure = std::string(tool) + " did not finish within a minute";
    return {};
  }
  errors = process.readAllStandardError().toStdString();
  return process.readAllStandardOutput().toStdString();
}

// Frames ffprobe decodes from the file; -1 (and a test failure) when it
// cannot say.
inline long long FramesFFprobeCounts(const std::string &file) {
  std::string errors, failure;
  const std::string out =
      RunFFmpegTool("ffprobe",
                    {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                     "stream=nb_read_frames", "-of", "default=noprint_wrappers=1:nokey=1",
                     ToolFileArgument(file)},
                    errors, failure);
  if (!failure.empty()) {
    ADD_FAILURE() << failure;
    return -1;
  }
  try {
    return std::stoll(out);
  } catch (const std::exception &) {
    ADD_FAILURE() << "ffprobe gave no frame count for " << file << ": " << out << errors;
    return -1;
  }
}

// What `ffmpeg -v error -i file -f null -` says: empty when every frame
// decodes without an error.
inline std::string FFmpegDecodeErrors(const std::string &file) {
  std::string errors, failure;
  RunFFmpegTool("ffmpeg",
                {"-nostdin", "-v", "error", "-i", ToolFileArgument(file), "-f", "null", "-"},
                errors, failure);
  return failure.empty() ? errors : failure;
}

// Frames the program's reader reads from the file, one by one; -1 when it
// cannot open it.
inline long long FramesTheReaderReads(const std::string &file) {
  TAviReader reader;
  try {
    reader.Open(QFileInfo(QString::fromStdString(file)).absoluteFilePath().toStdString());
  } catch (const std::exception &e) {
    ADD_FAILURE() << e.what();
    return -1;
  }
  long long read = 0;
  cv::Mat frame;
  while (reader.Read(frame))
    ++read;
  EXPECT_FALSE(reader.EndedEarly()) << file;
  return read;
}

// The file holds exactly `frames` frames for every reader, without an error.
inline void ExpectPlayableWithFrames(const std::string &file, long long frames) {
  SCOPED_TRACE(file);
  EXPECT_EQ(FramesFFprobeCounts(file), frames);
  EXPECT_EQ(FFmpegDecodeErrors(file), "");
  EXPECT_EQ(FramesTheReaderReads(file), frames);
}
