// "Save Data" of the tracking window as a user meets it: labels typed into the
// configuration window's subject table reach both workbooks as text, exactly
// as the grids and the clipboard show them; only the values become numbers.
#include "TrackConfigWindows.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/XlsxReader.h"
#include "ui/AdvStringGrid.h"
#include "ui/XlsxExport.h"
#include "video/VLDSVideoLogger.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class TrackSaveData : public TrackConfigWindows {
protected:
  // A recorded first cage whose subject row holds texts that look like
  // numbers or like a workbook's character escapes.
  void RecordFirstCage() {
    Config->SubjectSG->SetCell(1, 1, "M1_x0041_");
    Config->SubjectSG->SetCell(3, 1, "1e3");
    Config->SubjectSG->SetCell(4, 1, "007");
    Config->SubjectSG->SetCell(3, 2, "12");
    Config->BuildFileNames();
    Track->BuildResultGrids();
    TTrackForm::TData &cage = Track->Cages[0];
    cage.Tracking = true;
    cage.Totals.Time = 123400;
    cage.Totals.Travel = 920.0;
    cage.Totals.Entries = 52;
    cage.Totals.Active = 61500;
    cage.Totals.Speed = 0.07;
    cage.Zones[1].Totals.Time = 40000;
    cage.ObjectZones[0].Totals.Entries = 3;
    Track->WriteCageTotals(0);
  }

  // The grid as the clipboard carries it, cell by cell.
  static std::vector<std::vector<std::string>> ClipboardCells(TAdvStringGrid *grid) {
    grid->CopyToClipBoard();
    std::vector<std::vector<std::string>> rows;
    const QString text = QGuiApplication::clipboard()->text();
    for (const QString &line : text.split("\r\n")) {
      rows.emplace_back();
      for (const QString &cell : line.split('\t'))
        rows.back().push_back(cell.toStdString());
    }
    return rows;
  }

  // Every cell of the workbook agrees with the clipboard: labels as the same
  // text, values as the number the text shows.
  static void ExpectWorkbookAgreesWithClipboard(const std::string &file, TAdvStringGrid *grid) {
    const TXlsxSheet sheet = ReadFirstXlsxSheet(file);
    const auto clip = ClipboardCells(grid);
    size_t nonEmpty = 0;
    for (size_t r = 0; r < clip.size(); ++r)
      for (size_t c = 0; c < clip[r].size(); ++c) {
        const std::string &shown = clip[r][c];
        if (shown.empty())
          continue;
        ++nonEmpty;
        const auto it = sheet.find({static_cast<int>(c), static_cast<int>(r)});
        ASSERT_NE(it, sheet.end()) << file << " " << c << "," << r;
        const TXlsxCell &cell = it->second;
        const bool label = static_cast<int>(c) < 7;
        const auto number = CellNumber(shown);
        if (!label && number) {
          EXPECT_TRUE(cell.IsNumber) << c << "," << r << " '" << shown << "'";
          EXPECT_DOUBLE_EQ(cell.Number, *number) << c << "," << r;
        } else {
          EXPECT_FALSE(cell.IsNumber) << c << "," << r << " '" << shown << "'";
          EXPECT_EQ(cell.Text, shown) << c << "," << r;
        }
      }
    EXPECT_EQ(sheet.size(), nonEmpty) << file;
  }
};

} // namespace

TEST_F(TrackSaveData, WorkbooksKeepLabelsAsTextAndValuesAsNumbers) {
  RecordFirstCage();
  const std::string fileName = Track->Loggers[0]->GetFileName();
  ASSERT_EQ(fileName.substr(0, 10), "M1_x0041_-");
  ASSERT_EQ(fileName.substr(fileName.size() - 12), "-P007-N0.avi");

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string data = dir.filePath("Data.xlsx").toStdString();
  const std::string list = dir.filePath("Data List.xlsx").toStdString();
  TScriptedDialogs dialogs; // strict: nothing is told beyond the two questions
  dialogs.AnswerSaveFile(data);
  dialogs.AnswerSaveFile(list);
  Track->FileSaveBitBtn->click();
  ASSERT_EQ(dialogs.Asked().size(), 2u);

  // Data Summary: two blocks of 300 s, so cage 1's whole-recording rows are
  // 13 to 18.
  const TXlsxSheet dataSheet = ReadFirstXlsxSheet(data);
  const struct {
    int Col, Row;
    std::string Text;
  } labels[] = {{0, 13, "   1"},
                {1, 13, fileName},
                {2, 13, "1e3"},
                {3, 13, "007"},
                {4, 1, "1"},
                {4, 13, "Sum"},
                {5, 13, "00:00:00--0:10:00"},
                {2, 27, "12"},
                {3, 27, "1"}};
  for (const auto &l : labels) {
    SCOPED_TRACE(std::to_string(l.Col) + "," + std::to_string(l.Row));
    ASSERT_TRUE(dataSheet.count({l.Col, l.Row}));
    EXPECT_FALSE(dataSheet.at({l.Col, l.Row}).IsNumber);
    EXPECT_EQ(dataSheet.at({l.Col, l.Row}).Text, l.Text);
  }
  ASSERT_TRUE(dataSheet.at({10, 14}).IsNumber); // the cage's travel
  EXPECT_DOUBLE_EQ(dataSheet.at({10, 14}).Number, 9.2);
  ASSERT_TRUE(dataSheet.at({8, 13}).IsNumber); // zone 2's occupancy
  EXPECT_DOUBLE_EQ(dataSheet.at({8, 13}).Number, 40.0);
  ExpectWorkbookAgreesWithClipboard(data, Track->DataSG);

  // Data List: cage 1's occupancy row is 1, entries row 13.
  const TXlsxSheet listSheet = ReadFirstXlsxSheet(list);
  EXPECT_EQ(listSheet.at({0, 1}).Text, "1");
  EXPECT_FALSE(listSheet.at({0, 1}).IsNumber);
  EXPECT_EQ(listSheet.at({3, 13}).Text, "007");
  ASSERT_TRUE(listSheet.at({10, 13}).IsNumber);
  EXPECT_DOUBLE_EQ(listSheet.at({10, 13}).Number, 52);
  ExpectWorkbookAgreesWithClipboard(list, Track->SumSG);
}

TEST_F(TrackSaveData, AGroupThatAWorkbookCannotHoldIsReplacedAndTheUserTold) {
  Config->SubjectSG->SetCell(3, 1, "A\xEF\xBF\xBE"); // U+FFFE pasted into the group
  Config->BuildFileNames();
  Track->BuildResultGrids();

  QTemporaryDir dir;
  const std::string data = dir.filePath("Data.xlsx").toStdString();
  TScriptedDialogs dialogs;
  dialogs.ExpectErrors();
  dialogs.AnswerSaveFile(data);
  dialogs.AnswerSaveFile(std::nullopt);
  Track->FileSaveBitBtn->click();

  ASSERT_EQ(dialogs.Errors().size(), 1u);
  EXPECT_NE(dialogs.Errors()[0].find(data), std::string::npos);
  EXPECT_NE(dialogs.Errors()[0].find("cells C2, C3"), std::string::npos) << dialogs.Errors()[0];
  const TXlsxSheet sheet = ReadFirstXlsxSheet(data);
  EXPECT_EQ(sheet.at({2, 13}).Text, "A\xEF\xBF\xBD");
  EXPECT_EQ(sheet.at({1, 13}).Text, Track->DataSG->Cell(1, 13)); // the rest as shown
}
