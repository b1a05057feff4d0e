#pragma once

#include <map>
#include <string>
#include <utility>

// Reads back the first sheet of an .xlsx workbook, independently of the code
// that wrote it: unzips the sheet's XML (and the shared strings) and returns
// its cells, each text as a spreadsheet shows it. Throws std::runtime_error
// when the file is not a readable workbook (its XML ill-formed included).
struct TXlsxCell {
  bool IsNumber = false;
  std::string Text; // the string, or the number exactly as stored in the XML
  double Number = 0;
};

// Keyed by (column, row), both from 0.
using TXlsxSheet = std::map<std::pair<int, int>, TXlsxCell>;

TXlsxSheet ReadFirstXlsxSheet(const std::string &fileName);
