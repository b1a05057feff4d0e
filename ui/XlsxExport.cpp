#include "ui/XlsxExport.h"

#include "ui/Exception.h"
#include "ui/PlainNumber.h"

#include <xlsxwriter.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

std::optional<double> CellNumber(const std::string &text) {
  return PlainNumber(text);
}

namespace {
[[noreturn]] void Fail(const std::string &fileName, const std::string &reason) {
  throw Exception("Cannot save the workbook \"" + fileName + "\": " + reason);
}

void WriteWorkbook(const TStringCells &cells, const std::string &path,
                   const std::string &fileName) {
  lxw_workbook *book = workbook_new(path.c_str());
  if (!book)
    Fail(fileName, "the workbook could not be created");
  lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
  if (!sheet) {
    workbook_close(book);
    Fail(fileName, "the worksheet could not be created");
  }
  lxw_error firstError = LXW_NO_ERROR;
  for (int r = 0; r < cells.RowCount() && firstError == LXW_NO_ERROR; ++r) {
    for (int c = 0; c < cells.ColCount(); ++c) {
      const std::string &text = cells.Cell(c, r);
      if (text.empty())
        continue;
      lxw_error err;
      if (const auto number = CellNumber(text))
        err = worksheet_write_number(sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c),
                                     *number, nullptr);
      else
        err = worksheet_write_string(sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c),
                                     text.c_str(), nullptr);
      if (err != LXW_NO_ERROR) {
        firstError = err;
        break;
      }
    }
  }
  // The workbook is only written to disk on close, so close it in any case
  // and report the first thing that went wrong.
  const lxw_error closeError = workbook_close(book);
  if (firstError != LXW_NO_ERROR)
    Fail(fileName, lxw_strerror(firstError));
  if (closeError != LXW_NO_ERROR)
    Fail(fileName, lxw_strerror(closeError));
}
} // namespace

void SaveCellsToXlsx(const TStringCells &cells, const std::string &fileName) {
  // The workbook is written beside its final name and moved into place only
  // when complete, so a failed save never leaves a damaged file in place of
  // an earlier good one.
  const std::string partial = fileName + ".partial";
  try {
    WriteWorkbook(cells, partial, fileName);
  } catch (...) {
    std::remove(partial.c_str());
    throw;
  }
  std::error_code ec;
  std::filesystem::rename(partial, fileName, ec);
  if (ec) {
    std::remove(partial.c_str());
    Fail(fileName, ec.message());
  }
}
