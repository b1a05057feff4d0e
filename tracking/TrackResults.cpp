// The tracking window's results: the two result grids, their workbooks and
// the clipboard.

#include "tracking/TrackFormParts.h"
#include "tracking/TrackUnit.h"

#include "tracking/core/RunControl.h"
#include "tracking/core/TrackGrids.h"
#include "ui/AdvStringGrid.h"
#include "ui/DialogService.h"
#include "ui/GridCaptions.h"

#include <QMenu>

#include <exception>

void TTrackForm::BuildResultGrids() {
  const int cages = Recording ? RecordingCages : CageCount();
  std::vector<TrackGrids::TCageLabel> labels;
  for (int p = 0; p < cages; ++p)
    labels.push_back({p < CageSlots ? Loggers[p]->GetFileName() : std::string(),
                      Config->SubjectCell(3, p + 1), Config->SubjectCell(4, p + 1)});
  GridLayout = TrackGrids::MakeResultLayout(Cages[0], cages);
  TrackGrids::BuildResultGrids(DataSG->Cells(), SumSG->Cells(), *GridLayout, labels);
  FitColumnsToText(DataSG);
  FitColumnsToText(SumSG);
}

void TTrackForm::WriteCageTotals(int cage) {
  if (cage < 0 || cage >= CageSlots)
    return;
  // Where the grids were laid: a count or zone grid changed since must not
  // move the values onto other rows or columns.
  const TrackGrids::TResultLayout layout =
      GridLayout ? *GridLayout : TrackGrids::MakeResultLayout(Cages[0], CageCount());
  TrackGrids::WriteCageTotals(DataSG->Cells(), SumSG->Cells(), layout, Cages[cage], cage);
}

bool DiscardUnsavedResults(TTrackForm &track) {
  if (!track.ResultsUnsaved)
    return true;
  if (Dialogs().MessageBox(RunControl::UnsavedDataQuestion, "Message") != mrOk)
    return false;
  track.ResultsUnsaved = false;
  return true;
}

void TTrackForm::FileSaveBitBtnClick() {
  // Each workbook on its own: a refused or failed first one still lets the
  // user save the second. The results count as saved only when both were
  // written.
  auto save = [this](TAdvStringGrid *grid, const char *proposed) {
    SaveDialog.FileName = proposed;
    if (!SaveDialog.Execute())
      return false;
    try {
      grid->SaveToXLS(SaveDialog.FileName);
      return true;
    } catch (const std::exception &e) {
      std::string message = e.what();
      if (message.find(SaveDialog.FileName) == std::string::npos)
        message = "Could not save \"" + SaveDialog.FileName + "\": " + message;
      Dialogs().ErrorBox(message);
      return false;
    }
  };
  const bool data = save(DataSG, "Data.xlsx");
  const bool list = save(SumSG, "Data List.xlsx");
  if (data && list)
    ResultsUnsaved = false;
}

void TTrackForm::CopyBitBtnClick() {
  PopupMenu1->popup(QPoint(200, 100));
}

void TTrackForm::CopyDatatoClipboard1Click() {
  DataSG->CopyToClipBoard();
}

void TTrackForm::CopyListtoClipboard1Click() {
  SumSG->CopyToClipBoard();
}

void TTrackForm::SumSGMouseUp() {}
