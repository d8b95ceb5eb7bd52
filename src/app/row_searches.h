#pragma once

#include <QChar>
#include <QObject>
#include <QString>
#include <functional>
#include <string_view>

#include "core/table/component_table.h"

class Board;
class QPushButton;

namespace ui {
class ComponentGrid;
}

// The row searches: "Find NoParts" and "NEW" step through the rows without a part and the NEW
// rows, and a letter typed in the grid jumps to the next reference beginning with it. Each moves
// the grid's current cell to the next row after it that qualifies, wrapping around to the top;
// without one, the current cell stays. A search button is shown while its count is above 0. Its
// caption follows its use: "Find NoParts" and "NEW" at first, "Next NoPart" and "Next New" once
// it has been used, "Find NoPart" and "Find New" once it has been hidden. A row found comes into
// view with two rows below it; a search that went around to the top says so in a note.
class RowSearches : public QObject {
  Q_OBJECT

 public:
  RowSearches(const Board& board, ui::ComponentGrid& grid, QPushButton& find_no_part_button,
              QPushButton& find_new_button);

  // Whether there is a row to find: the search buttons and their keys act only then.
  bool CanFindNoPart() const;
  bool CanFindNew() const;

  void FindNextNoPart();
  void FindNextNew();
  // Moves to the next component whose reference begins with the typed `character`.
  void JumpToReference(QChar character);
  // Makes the FootPrint cell of `row` the grid's current cell, the row shown whole.
  void GoToRow(int row);

 signals:
  // A note for the status bar: the search went on from the top.
  void Note(const QString& note);

 private:
  // One of the two search buttons and what it finds.
  struct Search {
    enum class Phase { kFirst, kFind, kNext };
    QPushButton& button;
    // The caption in each phase.
    const char* first_caption;
    const char* find_caption;
    const char* next_caption;
    // The rows it finds: those without a part, or the NEW ones, as the counts count them.
    tavrino::PartState state;
    Phase phase = Phase::kFirst;
  };

  // Shows each search button while its count is above 0 (Board::CountsChanged).
  void ShowButtons();
  void Show(Search& search, int count);
  static void SetPhase(Search& search, Search::Phase phase);
  void FindNext(Search& search);
  // Goes to the next row that `accepts` takes; a search that goes around to the top says so,
  // as `what` ("Next NoPart") from the top.
  void GoToNextRow(const QString& what,
                   const std::function<bool(const tavrino::ComponentTable&, int)>& accepts);

  const Board& board_;
  ui::ComponentGrid& grid_;
  Search no_part_;
  Search new_;
};
