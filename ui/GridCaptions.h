#pragma once

class TAdvStringGrid;

// Draws the fixed cells of a grid (its header row and column) in bold.
void SetFixedCellsBold(TAdvStringGrid *grid);

// Widens each column of a grid whose widest text would not show whole in
// it; a column never becomes narrower than the width the grid gives it. The
// texts are measured as the grid draws them (fixed cells in bold where it
// draws them so).
void FitColumnsToText(TAdvStringGrid *grid);

// The width a column of the grid needs to show the text of one cell whole.
int CellTextWidth(const TAdvStringGrid *grid, int col, int row);
