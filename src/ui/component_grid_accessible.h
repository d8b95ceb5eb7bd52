#pragma once

namespace ui {

class ComponentGrid;

// Makes Qt's accessibility layer describe every ComponentGrid as a table: the fixed row gives the
// column descriptions, the fixed column the row descriptions, and the other cells are the
// table's cells, read as the grid shows them. Safe to call more than once.
void InstallComponentGridAccessibility();

// Tell an active assistive technology that the grid's current cell has the focus (when the grid
// has it), that its selection changed, and that the grid's table was replaced or changed as a
// whole.
void NotifyCurrentCell(ComponentGrid* grid);
void NotifySelection(ComponentGrid* grid);
void NotifyTableReset(ComponentGrid* grid);
// The cells of data rows `first_row` to `last_row` (rows of the table) changed.
void NotifyRowsChanged(ComponentGrid* grid, int first_row, int last_row);

}  // namespace ui
