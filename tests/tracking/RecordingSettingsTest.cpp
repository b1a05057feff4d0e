// What a user does in the configuration window around a recording, through
// the real windows with a camera whose picture tells each cage apart and the
// scripted dialog service: changes made during a recording wait for the next
// "Record", results are never laid out away unasked, names that cannot be
// written are refused before any file is touched, and two windows never
// record into one file.
#include "CodedCamera.h"
#include "RecordingFixture.h"
#include "tests/video/MediaTestSupport.h"
#include "tracking/core/VideoFileNames.h"
#include "ui/Image.h"

#include <QFrame>
#include <QLabel>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

const char *const SettingsWaitText =
    "Recording is running. The new settings take effect at the next Record";
const char *const DiscardText = "Data is not saved. Discard?";

struct TCrop {
  int Left, Top, Width, Height;
  bool operator==(const TCrop &) const = default;
};

class RecordingSettings : public RecordingWindows {
protected:
  // Only a recording that never ends runs into the time limit, which a
  // sanitizer build needs to be long.
  RecordingSettings() {
    PumpLimitMs = 120000;
    UseCamera(Camera);
  }

  // As a user types into a cell of the subject grid.
  void EditSubject(int col, int row, const std::string &text) {
    QAbstractItemModel *model = Config->SubjectSG->model();
    model->setData(model->index(row, col), QString::fromStdString(text));
  }

  std::vector<TCrop> Crops() const {
    std::vector<TCrop> crops;
    for (int c = 0; c < 4; ++c) {
      TVLCrop *crop = Track->Crops[c];
      crops.push_back({crop->GetLeft(), crop->GetTop(), crop->GetWidth(), crop->GetHeight()});
    }
    return crops;
  }

  // Every frame of the file shows the given cage's place, in one picture
  // size, and the file holds what the cage counted.
  void ExpectFileOfCage(const std::string &file, int cage, int counted, int width) {
    SCOPED_TRACE(file);
    const TCodedFile f = ReadCodedFile(file);
    EXPECT_EQ(f.Width, width);
    EXPECT_EQ(f.Height, TCodedCamera::CageHeight);
    EXPECT_EQ(static_cast<int>(f.Levels.size()), counted);
    for (size_t k = 0; k < f.Levels.size(); ++k)
      ASSERT_NEAR(f.Levels[k], TCodedCamera::CageLevel(cage), 6) << "frame " << k;
  }

  std::vector<std::string> QuestionsSince(size_t first) const {
    std::vector<std::string> texts;
    for (size_t q = first; q < Dialogs.Asked().size(); ++q)
      texts.push_back(Dialogs.Asked()[q].Text);
    return texts;
  }

  // Four cages in one column, each filling its place with its own level.
  TCodedCamera Camera;
};

// During a recording the user moves cage 1 onto cage 2's place with "OK",
// renames cage 2's subject, and asks for another motion grid and chamber
// grid: the window says once that the changes wait, and the recording goes
// on as it was started: every file holds its own cage's frames in one picture
// size under the name it had at "Record", and the grids name those files.
// The next "Record" takes every change.
TEST_F(RecordingSettings, ChangesDuringARecordingWaitForTheNextRecord) {
  SetTimer(0, 0, 6);
  Camera.SetCounted(0);
  Track->RecButton->click();
  ASSERT_EQ(Track->RunState, 2);
  const std::vector<std::string> names = FileNames(4);
  const std::vector<TCrop> crops = Crops();
  const QString caption = Track->CageLabels[1]->text();
  ASSERT_EQ(crops[0], (TCrop{141, 185, 284, 102}));
  ASSERT_TRUE(Pump(Camera, 4, [&] { return Track->Cages[0].PointCount >= 20; }));

  const size_t asked = Dialogs.Asked().size();
  Dialogs.AnswerMessage(mrOk);
  Config->CageSG->SetCell(2, 1, "73");
  Config->OKButton->click();
  EditSubject(1, 2, "Rat7");
  EditSubject(3, 2, "control");
  Config->MotionGridColUpDown->SetPosition(10);
  Config->SetGridButton->click();
  Config->ZoneColUpDown->SetPosition(4);
  Config->SetZoneButton->click();
  EXPECT_EQ(QuestionsSince(asked), std::vector<std::string>{SettingsWaitText});
  // The controls keep the changes; the recording does not see them.
  EXPECT_EQ(Config->SubjectSG->Cell(2, 2).rfind("Rat7-", 0), 0u);
  EXPECT_EQ(FileNames(4), names);
  EXPECT_EQ(Track->CageLabels[1]->text(), caption);
  EXPECT_EQ(Crops(), crops);
  EXPECT_EQ(Track->Cages[0].ZoneCount, 3);

  ASSERT_TRUE(Pump(Camera, 4, [&] { return Settled(4); }));
  EXPECT_EQ(FileNames(4), names);
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(Track->Cages[c].PointCount, 60);
    ExpectFileOfCage(names[c], c, 60, 284);
    EXPECT_EQ(Track->SumSG->Cell(1, c + 1), names[c]);
    EXPECT_EQ(Track->DataSG->Cell(1, 20 * c + 13), names[c]);
    EXPECT_EQ(Track->SumSG->Cell(2, c + 1), "");
    // Three zones' columns and the cage's.
    EXPECT_NE(Track->SumSG->Cell(10, c + 1), "");
    EXPECT_EQ(Track->SumSG->Cell(10, 0), "Sum");
  }

  // The next recording: cage 1 where cage 2 is, cage 2 under its new name,
  // the crops as "OK" makes them, four zones.
  SetTimer(0, 0, 3);
  Dialogs.AnswerMessage(mrOk); // results not saved
  Dialogs.AnswerMessage(mrOk); // files exist
  ASSERT_TRUE(RecordToTheEnd(Camera, 4));
  const std::vector<std::string> next = FileNames(4);
  EXPECT_EQ(next[0], names[0]);
  EXPECT_EQ(next[1].rfind("Rat7-", 0), 0u);
  EXPECT_EQ(Crops()[0], (TCrop{141, 287, 283, 102}));
  EXPECT_EQ(Track->Cages[0].ZoneCount, 4);
  EXPECT_EQ(Track->SumSG->Cell(2, 2), "control");
  // 283 pixels wide, written as 282: the encoder takes even widths only.
  ExpectFileOfCage(next[0], 1, 30, 282);
  ExpectFileOfCage(next[1], 1, 30, 282);
  ExpectFileOfCage(next[2], 2, 30, 282);
  // The first recording's file of cage 2 stays as it was written.
  ExpectFileOfCage(names[1], 1, 60, 284);
  EXPECT_EQ(Dialogs.Unused(), 0u);
}

// However much is changed during a recording, and however often, the window
// says once that it waits for the next "Record": a subject edit, two "OK"s
// with another cage count and "Set Grids" give one note. The next recording
// says it once again, at its first change.
TEST_F(RecordingSettings, TheChangesWaitNoteComesOncePerRecording) {
  const char *const countText =
      "Recording is running. The new number of cages takes effect at the next Record";
  SetTimer(0, 0, 30);
  Camera.SetCounted(0);
  Track->RecButton->click();
  ASSERT_EQ(Track->RunState, 2);
  ASSERT_TRUE(Pump(Camera, 4, [&] { return Track->Cages[0].PointCount >= 5; }));
  size_t asked = Dialogs.Asked().size();
  Dialogs.AnswerMessage(mrOk);
  EditSubject(1, 2, "Rat7");
  Config->CageNumUpDown->SetPosition(3);
  Config->OKButton->click();
  Config->CageNumUpDown->SetPosition(2);
  Config->OKButton->click();
  Config->SetGridButton->click();
  EditSubject(1, 1, "Rat6");
  EXPECT_EQ(QuestionsSince(asked), std::vector<std::string>{SettingsWaitText});
  EXPECT_EQ(Track->RecordingCageCount(), 4);
  Track->StopButton->click();
  ASSERT_TRUE(Pump(Camera, 4, [&] { return Settled(4); }));

  // The next recording takes two cages; a new count is told once more, and
  // nothing after it.
  asked = Dialogs.Asked().size();
  Dialogs.AnswerMessage(mrOk); // results not saved
  Camera.SetCounted(0);
  Track->RecButton->click();
  ASSERT_EQ(Track->RunState, 2);
  EXPECT_EQ(QuestionsSince(asked), std::vector<std::string>{DiscardText});
  EXPECT_EQ(Track->RecordingCageCount(), 2);
  ASSERT_TRUE(Pump(Camera, 2, [&] { return Track->Cages[0].PointCount >= 5; }));
  asked = Dialogs.Asked().size();
  Dialogs.AnswerMessage(mrOk);
  Config->CageNumUpDown->SetPosition(4);
  Config->OKButton->click();
  EditSubject(1, 2, "Rat8");
  Config->OKButton->click();
  EXPECT_EQ(QuestionsSince(asked), std::vector<std::string>{countText});
  Track->StopButton->click();
  ASSERT_TRUE(Pump(Camera, 2, [&] { return Settled(2); }));
  EXPECT_EQ(Dialogs.Unused(), 0u);
}

// A cage size typed without "OK" waits for it: "Record" says so once for the
// values typed and records the crops and centimetres of the applied size;
// after "OK" the next recording takes the new size for both, without a note.
TEST_F(RecordingSettings, ACageSizeTypedWithoutOkWaitsForIt) {
  const std::string waitText =
      "The field and cage dimensions typed take effect at the next OK. This recording measures "
      "cages of 64 x 26 cm in a field of 130 x 195 cm.";
  Config->CageWidthUpDown->SetPosition(40);
  Config->CageHeightUpDown->SetPosition(30);
  struct TRun {
    const char *What;
    bool Ok;
    std::vector<std::string> Questions;
    TCrop Crop;
    float Width, Height;
  } runs[] = {
      {"typed", false, {waitText}, {141, 185, 284, 102}, 64, 26},
      {"typed again", false, {DiscardText, "Files exist:"}, {141, 185, 284, 102}, 64, 26},
      {"applied", true, {DiscardText, "Files exist:"}, {141, 185, 177, 118}, 40, 30},
  };
  for (const TRun &run : runs) {
    SCOPED_TRACE(run.What);
    if (run.Ok)
      Config->OKButton->click();
    SetTimer(0, 0, 1);
    const size_t asked = Dialogs.Asked().size();
    for (size_t q = 0; q < run.Questions.size(); ++q)
      Dialogs.AnswerMessage(mrOk);
    ASSERT_TRUE(RecordToTheEnd(Camera, 4));
    const std::vector<std::string> questions = QuestionsSince(asked);
    ASSERT_EQ(questions.size(), run.Questions.size());
    for (size_t q = 0; q < questions.size(); ++q)
      EXPECT_EQ(questions[q].rfind(run.Questions[q], 0), 0u) << questions[q];
    EXPECT_EQ(Crops()[0], run.Crop);
    for (int c = 0; c < 4; ++c) {
      EXPECT_FLOAT_EQ(Track->Cages[c].CageWidth, run.Width) << c;
      EXPECT_FLOAT_EQ(Track->Cages[c].CageHeight, run.Height) << c;
      EXPECT_FLOAT_EQ(Track->Cages[c].PixelsPerCmX, Track->TrackingImage->width() / run.Width);
    }
  }
  EXPECT_EQ(Dialogs.Unused(), 0u);
}

// A user at work around a recording whose camera stops: during it, "OK"
// with cage 1 moved, a subject edit, "Set Grids" and a close of the window
// answered and then cancelled; the camera stops; after it, the same again.
// Every file holds its own cage's picture in each of the frames its cage
// counted, every result cell holds the records, and nothing asked about is
// lost: the window asks before it lays the grids out or closes over them.
TEST_F(RecordingSettings, AUserAtWorkAroundARecordingWhoseCameraStops) {
  TCodedCamera camera(2, TCameraEnd::Ends, 45);
  UseCamera(camera);
  SetTimer(0, 0, 30);
  camera.SetCounted(0);
  Track->RecButton->click();
  ASSERT_EQ(Track->RunState, 2);
  const std::vector<std::string> names = FileNames(4);
  const std::vector<TCrop> crops = Crops();
  ASSERT_TRUE(Pump(camera, 4, [&] { return Track->Cages[0].PointCount >= 10; }));

  size_t asked = Dialogs.Asked().size();
  Dialogs.AnswerMessage(mrOk); // the changes wait for the next "Record"
  Config->CageSG->SetCell(2, 1, "73");
  Config->OKButton->click();
  EditSubject(1, 2, "Rat7");
  Config->MotionGridColUpDown->SetPosition(10);
  Config->SetGridButton->click();
  // The window's close asked and answered, then the program's close
  // cancelled elsewhere: the answers change nothing.
  Dialogs.AnswerMessage(mrOk);
  Dialogs.AnswerMessage(mrOk);
  EXPECT_TRUE(Track->CloseAsk());
  Dialogs.AnswerMessage(mrCancel);
  EXPECT_FALSE(Track->CloseQuery());
  EXPECT_EQ(QuestionsSince(asked),
            (std::vector<std::string>{SettingsWaitText, "Recording is running. Stop?", DiscardText,
                                      "Recording is running. Stop?"}));
  EXPECT_EQ(Track->RunState, 2);
  EXPECT_TRUE(Track->Recording);
  EXPECT_EQ(Crops(), crops);
  EXPECT_EQ(FileNames(4), names);

  asked = Dialogs.Asked().size();
  Dialogs.AnswerMessage(mrOk); // the camera stopped
  ASSERT_TRUE(Pump(camera, 4, [&] { return Dialogs.Asked().size() > asked && Settled(4); }));
  EXPECT_EQ(QuestionsSince(asked).size(), 1u);
  EXPECT_EQ(QuestionsSince(asked)[0].rfind("The camera stopped at 0:00:04 of the recording", 0), 0u)
      << QuestionsSince(asked)[0];
  const int counted = Track->Cages[0].PointCount;
  EXPECT_GE(counted, 44);
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(Track->Cages[c].PointCount, counted);
    ExpectFileOfCage(names[c], c, counted, 284);
  }
  ExpectGridsHoldTheRecords(4);
  const std::string data = Track->DataSG->Cells().ClipboardText();
  const std::string list = Track->SumSG->Cells().ClipboardText();

  // After it: "OK" and the subject edit say nothing; "Set Grids" and the
  // window's close ask about the results, and Cancel keeps every cell.
  asked = Dialogs.Asked().size();
  Config->OKButton->click();
  EditSubject(1, 3, "Rat9");
  EXPECT_EQ(Crops()[0], (TCrop{141, 287, 283, 102}));
  Dialogs.AnswerMessage(mrCancel);
  Config->SetGridButton->click();
  Dialogs.AnswerMessage(mrCancel);
  EXPECT_FALSE(Track->close());
  EXPECT_EQ(QuestionsSince(asked), (std::vector<std::string>{DiscardText, DiscardText}));
  EXPECT_EQ(Track->DataSG->Cells().ClipboardText(), data);
  EXPECT_EQ(Track->SumSG->Cells().ClipboardText(), list);
  EXPECT_TRUE(Track->ResultsUnsaved);
  for (int c = 0; c < 4; ++c)
    ExpectFileOfCage(names[c], c, counted, 284);
  EXPECT_EQ(Dialogs.Unused(), 0u);
}

// After a recording whose results are not saved, "Set Grids" and the layout
// defaults ask before they lay the grids out anew; Cancel keeps every value.
// "Save Data" counts only when both workbooks were written.
TEST_F(RecordingSettings, LayingTheGridsOutAnewAsksFirst) {
  SetTimer(0, 0, 2);
  ASSERT_TRUE(RecordToTheEnd(Camera, 4));
  const std::string data = Track->DataSG->Cells().ClipboardText();
  const std::string list = Track->SumSG->Cells().ClipboardText();
  const double zone = Track->Cages[0].Zones[1].X1;
  const int motionCols = Track->MotionCols;
  ASSERT_NE(Track->SumSG->Cell(10, 1), "");
  Config->MotionGridColUpDown->SetPosition(10);

  struct TCase {
    const char *What;
    QPushButton *Button;
  } cases[] = {{"Set Grids", Config->SetGridButton},
               {"Default 1", Config->Default1Button},
               {"Default 2", Config->Default2Button}};
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    const size_t asked = Dialogs.Asked().size();
    Dialogs.AnswerMessage(mrCancel);
    c.Button->click();
    EXPECT_EQ(QuestionsSince(asked), std::vector<std::string>{DiscardText});
    EXPECT_EQ(Track->DataSG->Cells().ClipboardText(), data);
    EXPECT_EQ(Track->SumSG->Cells().ClipboardText(), list);
    EXPECT_EQ(Track->Cages[0].Zones[1].X1, zone);
    EXPECT_EQ(Track->MotionCols, motionCols);
    EXPECT_EQ(Track->Cages[0].PointCount, 20);
    EXPECT_TRUE(Track->ResultsUnsaved);
  }

  // One workbook written, the other cancelled: still unsaved.
  const std::string workbook = QDir(Dir.path()).filePath("Data.xlsx").toStdString();
  Dialogs.AnswerSaveFile(workbook);
  Dialogs.AnswerSaveFile(std::nullopt);
  Track->FileSaveBitBtn->click();
  EXPECT_TRUE(QFile::exists(QString::fromStdString(workbook)));
  EXPECT_TRUE(Track->ResultsUnsaved);

  // OK gives them up: the grids are laid out without a value, and the next
  // "Record" has nothing left to ask about them.
  const size_t asked = Dialogs.Asked().size();
  Dialogs.AnswerMessage(mrOk);
  Config->SetGridButton->click();
  EXPECT_EQ(QuestionsSince(asked), std::vector<std::string>{DiscardText});
  EXPECT_EQ(Track->MotionCols, 10);
  EXPECT_EQ(Track->SumSG->Cell(10, 1), "");
  EXPECT_EQ(Track->SumSG->Cell(1, 1), FileNames(4)[0]);
  EXPECT_FALSE(Track->ResultsUnsaved);
  Config->SetGridButton->click();
  EXPECT_EQ(Dialogs.Asked().size(), asked + 1);

  // Both workbooks written: saved, and "Set Grids" asks nothing.
  SetTimer(0, 0, 2);
  Dialogs.AnswerMessage(mrOk); // files exist
  ASSERT_TRUE(RecordToTheEnd(Camera, 4));
  EXPECT_TRUE(Track->ResultsUnsaved);
  Dialogs.AnswerSaveFile(workbook);
  Dialogs.AnswerSaveFile(QDir(Dir.path()).filePath("Data List.xlsx").toStdString());
  Track->FileSaveBitBtn->click();
  EXPECT_FALSE(Track->ResultsUnsaved);
  const size_t before = Dialogs.Asked().size();
  Config->SetGridButton->click();
  EXPECT_EQ(Dialogs.Asked().size(), before);
  EXPECT_EQ(Dialogs.Unused(), 0u);
}

// A subject whose file name no folder can hold is refused at "Record" with a
// message naming the cage and the name, before the overwrite question and
// before any file is opened: the earlier files stay byte for byte. A subject
// of dots gives a visible file. After the run, "Preview" and an edit of the
// subjects open no file either.
TEST_F(RecordingSettings, NamesAreCheckedBeforeAnyFileIsTouched) {
  SetTimer(0, 0, 2);
  ASSERT_TRUE(RecordToTheEnd(Camera, 4));
  const std::vector<std::string> files = FileNames(4);
  std::vector<std::string> bytes;
  for (const std::string &f : files)
    bytes.push_back(FileBytes(f));

  auto expectFilesUntouched = [&] {
    for (size_t c = 0; c < files.size(); ++c)
      EXPECT_TRUE(FileBytes(files[c]) == bytes[c]) << files[c];
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files).size(), 4);
  };

  // "Preview", then a subject edit: the finished files stay closed. (On a
  // machine so busy that the camera's last picture came too late for the
  // end of the recording, the capture gave the camera up; it is handed in
  // again.)
  UseCamera(Camera);
  Track->PreviewButton->click();
  EditSubject(1, 1, "Rat1");
  PumpFor(300);
  EXPECT_FALSE(Track->Loggers[0]->GetEnabled());
  expectFilesUntouched();
  Track->StopButton->click();

  const std::string subject(300, 'M');
  EditSubject(1, 3, subject);
  const std::string refused = Config->SubjectSG->Cell(2, 3);
  ASSERT_EQ(refused.size(), 319u);
  const size_t asked = Dialogs.Asked().size();
  Dialogs.AnswerMessage(mrOk);
  Dialogs.AnswerMessage(mrOk);
  Track->RecButton->click();
  Config->RecordButton->click();
  const std::string text = "The video file name of Cage 3 is too long (319 bytes, at most 255):\n" +
                           refused + "\nRecording is not started.";
  EXPECT_EQ(QuestionsSince(asked), (std::vector<std::string>{text, text}));
  EXPECT_EQ(Track->RunState, 0);
  EXPECT_FALSE(Config->VLDSCapture->GetEnabled());
  PumpFor(300);
  expectFilesUntouched();
  EXPECT_EQ(Track->Cages[0].PointCount, 20);

  // Dots lead to a visible name.
  EditSubject(1, 3, "..");
  EXPECT_EQ(Config->SubjectSG->Cell(2, 3).substr(0, 3), "__-");
  EXPECT_EQ(Dialogs.Unused(), 0u);
}

// A second tracking window whose subjects name the files the first one is
// recording cannot record them: "Record" says which files and starts
// nothing; the first window's recording ends with every frame it counted.
TEST_F(RecordingSettings, ASecondWindowCannotRecordAFileTheFirstIsWriting) {
  SetTimer(0, 1, 0);
  Camera.SetCounted(0);
  Track->RecButton->click();
  ASSERT_EQ(Track->RunState, 2);
  ASSERT_TRUE(Pump(Camera, 4, [&] { return Track->Cages[0].PointCount >= 5; }));
  const std::vector<std::string> names = FileNames(4);

  // "Mouse" again: a second pair of windows with the same subjects.
  TCodedCamera other;
  struct TPair {
    QPointer<TTrackForm> Track = new TTrackForm();
    std::unique_ptr<TVideoConfigForm> Config;
    ~TPair() {
      Config.reset();
      delete Track.data();
    }
  } pair;
  TrackForm = pair.Track;
  pair.Config = std::make_unique<TVideoConfigForm>();
  TTrackForm *second = pair.Track;
  TVideoConfigForm *secondConfig = pair.Config.get();
  secondConfig->VLDSCapture->SetFrameSource(other.Source());
  for (int c = 0; c < 4; ++c)
    ASSERT_EQ(second->Loggers[c]->GetFileName(), names[c]);

  const size_t asked = Dialogs.Asked().size();
  Dialogs.AnswerMessage(mrOk);
  second->RecButton->click();
  EXPECT_EQ(QuestionsSince(asked),
            std::vector<std::string>{VideoFileNames::BeingRecordedText(names)});
  EXPECT_EQ(second->RunState, 0);
  EXPECT_FALSE(secondConfig->VLDSCapture->GetEnabled());
  for (int c = 0; c < 4; ++c)
    EXPECT_FALSE(second->Loggers[c]->GetEnabled());

  // Another subject is free to record beside the first window.
  secondConfig->SubjectSG->model()->setData(secondConfig->SubjectSG->model()->index(1, 1), "Other");
  const std::string free = second->Loggers[0]->GetFileName();
  EXPECT_NE(free, names[0]);
  EXPECT_FALSE(TVLDSVideoLogger::IsWriting(free));
  EXPECT_TRUE(TVLDSVideoLogger::IsWriting(names[0]));
  EXPECT_TRUE(TVLDSVideoLogger::IsWriting(
      QDir(Dir.path()).filePath(QString::fromStdString("./" + names[0])).toStdString()));

  Track->StopButton->click();
  ASSERT_TRUE(Pump(Camera, 4, [&] { return Settled(4); }));
  for (int c = 0; c < 4; ++c) {
    EXPECT_FALSE(TVLDSVideoLogger::IsWriting(names[c]));
    ExpectFileOfCage(names[c], c, Track->Cages[c].PointCount, 284);
  }
  EXPECT_EQ(Dialogs.Unused(), 0u);
}

// At their default sizes: the configuration window shows four rows of cage
// positions without scrolling its grid, and a long subject never pushes a
// cage's state out of its panel: the caption is shortened with an ellipsis
// and shows whole as its tooltip.
TEST_F(RecordingSettings, CagePositionsAndLongCaptionsFitTheirPlaces) {
  Config->show();
  PumpFor(50);
  TAdvStringGrid *grid = Config->CageSG;
  for (int row = 0; row <= 4; ++row) {
    SCOPED_TRACE(row);
    EXPECT_FALSE(grid->isRowHidden(row));
    EXPECT_GE(grid->rowViewportPosition(row), 0);
    EXPECT_LE(grid->rowViewportPosition(row) + grid->rowHeight(row), grid->viewport()->height());
  }

  struct TCase {
    const char *What;
    std::string Subject;
    bool Shortened;
  } cases[] = {{"short", "M1", false}, {"long", std::string(120, 'W'), true}};
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    EditSubject(1, 1, c.Subject);
    const QString whole = QString::fromStdString("Cage 1: " + Config->SubjectSG->Cell(2, 1));
    QLabel *label = Track->CageLabels[0];
    QLabel *state = Track->StateLabels[0];
    EXPECT_EQ(label->toolTip(), whole);
    EXPECT_EQ(label->text() != whole, c.Shortened);
    if (c.Shortened) {
      EXPECT_TRUE(label->text().endsWith(QChar(0x2026))) << label->text().toStdString();
    }
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
    EXPECT_GT(state->x(), label->geometry().right());
    EXPECT_LE(state->geometry().right(), Track->CagePanels[0]->contentsRect().right());
    EXPECT_GE(state->width(), state->fontMetrics().horizontalAdvance("Preview"));
  }
}

} // namespace
