/*
 * Moves the grid's current cell to the next matching row: two buttons step through the rows in a
 * given part state, and a typed character jumps to a reference that starts with it. These searches
 * all end in GoToNextRow and differ in the test they pass to it. The board's counts decide whether
 * each button is visible, while the phase kept in its Search decides the caption.
 */
#include "app/row_searches.h"

#include <QPushButton>
#include <string>

#include "app/board.h"
#include "core/editing/row_search.h"
#include "ui/component_grid.h"
#include "ui/text_codec.h"

RowSearches::RowSearches(const Board& board, ui::ComponentGrid& grid,
                         QPushButton& find_no_part_button, QPushButton& find_new_button)
    : QObject(&grid),
      board_(board),
      grid_(grid),
      no_part_{find_no_part_button, "Find NoParts", "Find NoPart", "Next NoPart",
               tavrino::PartState::kNoPart},
      new_{find_new_button, "NEW", "Find New", "Next New", tavrino::PartState::kMarkedNew} {
  // Hidden until a table is counted.
  for (Search* search : {&no_part_, &new_}) {
    SetPhase(*search, Search::Phase::kFirst);
    search->button.hide();
  }
  connect(&no_part_.button, &QPushButton::clicked, this, &RowSearches::FindNextNoPart);
  connect(&new_.button, &QPushButton::clicked, this, &RowSearches::FindNextNew);
  connect(&grid_, &ui::ComponentGrid::CharacterTyped, this, &RowSearches::JumpToReference);
  connect(&board_, &Board::CountsChanged, this, &RowSearches::ShowButtons);
}

bool RowSearches::CanFindNoPart() const { return board_.Counts() && board_.Counts()->no_part > 0; }

bool RowSearches::CanFindNew() const { return board_.Counts() && board_.Counts()->marked_new > 0; }

void RowSearches::FindNextNoPart() { FindNext(no_part_); }

void RowSearches::FindNextNew() { FindNext(new_); }

void RowSearches::ShowButtons() {
  const auto& counts = board_.Counts();
  // Without counts, both buttons keep their present visibility and caption.
  if (!counts) return;
  Show(no_part_, counts->no_part);
  Show(new_, counts->marked_new);
}

// A count above zero leaves the phase alone, so a button already stepping keeps its next caption
// while rows remain. Zero hides the button and resets it to the find caption, ready for when it
// reappears.
void RowSearches::Show(Search& search, int count) {
  if (count > 0) {
    search.button.show();
    return;
  }
  search.button.hide();
  SetPhase(search, Search::Phase::kFind);
}

void RowSearches::SetPhase(Search& search, Search::Phase phase) {
  search.phase = phase;
  const char* caption = phase == Search::Phase::kFirst  ? search.first_caption
                        : phase == Search::Phase::kFind ? search.find_caption
                                                        : search.next_caption;
  search.button.setText(QString::fromLatin1(caption));
}

void RowSearches::FindNext(Search& search) {
  // The phase advances before the search, so the caption changes even when no row matches.
  SetPhase(search, Search::Phase::kNext);
  GoToNextRow(QString::fromLatin1(search.next_caption),
              [state = search.state](const tavrino::ComponentTable& table, int row) {
                return table.PartStateOf(row) == state;
              });
}

void RowSearches::JumpToReference(QChar character) {
  // Only a character that is one byte in the cell encoding begins a reference.
  const tavrino::CellEncoding encoding = board_.Encoding();
  const QString text = ui::KeyForJump(character, encoding);
  if (!ui::HasBytesFor(text, encoding)) return;
  const std::string bytes = ui::FromScreenText(text, encoding);
  if (bytes.size() != 1) return;
  GoToNextRow(QStringLiteral("Jump to ") + text,
              [&](const tavrino::ComponentTable& table, int row) {
                // Where char is signed, a byte above 127 would be negative; the cast keeps it
                // within 0 to 255.
                return tavrino::RefDesStartsWithKey(table.Cell(tavrino::kRefDes, row),
                                                    static_cast<unsigned char>(bytes[0]));
              });
}

void RowSearches::GoToNextRow(
    const QString& what, const std::function<bool(const tavrino::ComponentTable&, int)>& accepts) {
  const int from = grid_.Row();
  const int row = tavrino::FindNextRow(board_.Table(), from, accepts);
  // Zero or less means no match: the current cell stays and no note is sent.
  if (row <= 0) return;
  GoToRow(row);
  // The search wraps round: starting from row 12, a match at row 5 sends the note, and so does row
  // 12 itself, while row 20 does not.
  if (row <= from) emit Note(what + QStringLiteral(": from the top"));
}

void RowSearches::GoToRow(int row) {
  // Shown among its neighbours first, so that the move of the current cell scrolls no more.
  grid_.ShowRowInContext(row);
  grid_.SetRow(row);
  grid_.SetCol(tavrino::kFootPrint);
}
