// The configuration window's subjects: the subject grid and the video file
// names derived from it.

#include "tracking/VideoConfigUnit.h"

#include "tracking/core/VideoFileNames.h"
#include "ui/AdvStringGrid.h"
#include "video/VLDSVideoLogger.h"

#include <QDate>
#include <QDateEdit>

void TVideoConfigForm::FillSubjectGrid() {
  StartDatePicker->setDate(QDate::currentDate());
  SubjectSG->Clear();
  const char *header[] = {"Cage", "Subject", "FileName", "Group", "Phase", "Novel"};
  for (int c = 0; c < 6; ++c)
    SubjectSG->SetCell(c, 0, header[c]);
  for (int i = 0; i < CageCount; ++i)
    FillSubjectRow(i);
  BuildFileNames();
}

void TVideoConfigForm::FillSubjectRow(int cage) {
  const std::string number = std::to_string(cage + 1);
  SubjectSG->SetCell(0, cage + 1, number);
  SubjectSG->SetCell(1, cage + 1, "M" + number);
  SubjectSG->SetCell(4, cage + 1, "1");
  SubjectSG->SetCell(5, cage + 1, "0");
}

std::vector<std::string> TVideoConfigForm::DerivedFileNames() const {
  const QDate date = StartDatePicker->date();
  const std::string dateText = VideoFileNames::DateText(date.year(), date.month(), date.day());
  std::vector<VideoFileNames::TSubjectRow> rows;
  for (int i = 0; i < CageCount; ++i)
    rows.push_back(
        {SubjectSG->Cell(1, i + 1), SubjectSG->Cell(4, i + 1), SubjectSG->Cell(5, i + 1)});
  return VideoFileNames::BuildFileNames(rows, dateText);
}

void TVideoConfigForm::BuildFileNames() {
  const std::vector<std::string> names = DerivedFileNames();
  // A recording's loggers and captions keep the names they had at "Record"
  // to its end; a logger still switched on is never handed a name, as a
  // new name would let it take frames into a file again.
  const bool recording = RecordingRunning();
  for (int i = 0; i < CageCount; ++i) {
    SubjectSG->SetCell(2, i + 1, names[i]);
    if (recording)
      continue;
    if (TVLDSVideoLogger *logger = Track->Logger(i))
      if (!logger->GetEnabled())
        logger->SetFileName(names[i]);
    Track->SetCageCaption(i, "Cage " + std::to_string(i + 1) + ": " + names[i]);
  }
}

void TVideoConfigForm::FillMissingSubjectRows() {
  bool added = false;
  for (int i = 0; i < CageCount; ++i) {
    if (!SubjectSG->Cell(0, i + 1).empty())
      continue;
    FillSubjectRow(i);
    added = true;
  }
  if (added)
    BuildFileNames();
}
