#pragma once

#include "ui/StringCells.h"

#include <optional>
#include <string>

// The number a cell's text stands for, when the whole text (blanks around it
// allowed) is a plain decimal number such as "  12.5" or "-3" or "1e-3".
// Texts like "0x1A", "inf", "1,5" or "12 cm" are not numbers.
std::optional<double> CellNumber(const std::string &text);

// Writes every non-empty cell into the first sheet of a new .xlsx workbook at
// `fileName`, replacing any file there: number texts as numbers, the others
// as text. Throws Exception naming the file when the workbook cannot be
// written.
void SaveCellsToXlsx(const TStringCells &cells, const std::string &fileName);
