#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "core/library/part_library.h"

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;

namespace ui {

class PartListModel;

// The part files of a folder, listed beside the component table for its current row: the parts
// that fit the row's footprint first, then those the board already gives that footprint, then the
// rest (see tavrino::PartLibrary). Above the list a folder field (Return reads the folder typed)
// with a "…" button that asks for a folder, and a filter field that narrows the list to the names
// holding its text, in any case; below it a status line: the folder being read, what went wrong
// with it, or how many parts fit. Up and Down in the filter field move through the list, so that
// a part is chosen without leaving the field. A part file's part name is its name up to its first
// dot, as the system gives it.
class PartLibraryPanel : public QWidget {
  Q_OBJECT

 public:
  explicit PartLibraryPanel(QWidget* parent = nullptr);
  // A listing still running is given up, and its result dropped.
  ~PartLibraryPanel() override;

  // Reads the `*.prt` files (the suffix in any case) of `path` off the GUI thread, and shows its
  // parts once they arrive; until then the list is empty and the status line says the folder is
  // being read. A listing still running for an earlier call is given up. An empty path shows no
  // parts. Reading the folder again that is shown takes in what changed in it. Does not emit
  // FolderChanged.
  void SetFolder(const QString& path);
  QString Folder() const { return folder_; }
  // Whether a listing runs whose parts are not shown yet.
  bool IsReading() const { return reading_ != nullptr; }

  // Orders the list for a row of footprint `footprint` (a cell's text: blanks around it do not
  // matter), whose footprint the board or the last map file already gives the parts
  // `given_parts`. The best fit becomes the current entry, scrolled into view.
  void SetContext(const QString& footprint, const QStringList& given_parts);

  // The current entry of the list; empty when the list is.
  QString CurrentPart() const;
  // The entries of the list as shown, the filter applied, top to bottom.
  QStringList ShownParts() const;
  QString StatusText() const;

  // Gives the list the keyboard focus.
  void FocusList();

 signals:
  // Return or a double-click on an entry of the list, or Return in the filter field with an
  // entry current.
  void PartChosen(const QString& part);
  // Escape anywhere in the panel.
  void BackToTable();
  // The "…" button: the folder is to be asked for.
  void FolderAsked();
  // The user gave the folder field a new folder (Return), which the panel now reads.
  void FolderChanged(const QString& path);
  // The parts of a listing are shown (also when the folder had none, or could not be read).
  void Listed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // What a listing found, handed from its thread.
  struct Listing;
  static void ListFolder(const QString& folder, Listing& listing);
  void ShowListing(const Listing& listing);
  // Orders the names for the context, then filters them.
  void Reorder();
  void Refilter();
  // The first entry current and in view; the status line.
  void ShowFirst();
  void ShowCounts();
  void MoveCurrent(int rows);
  void ChooseCurrent();
  void ApplyFolderField();

  QLabel* title_;
  QLineEdit* folder_field_;
  QPushButton* choose_folder_button_;
  QLineEdit* filter_field_;
  QListView* list_;
  PartListModel* model_;
  QLabel* status_;

  QString folder_;
  // What the status line says in place of the counts: the folder is being read, is gone, ...
  QString folder_note_;
  QPointer<QThread> reading_;
  int listing_generation_ = 0;

  std::shared_ptr<const tavrino::PartLibrary> library_;
  // The library's names as shown, by index.
  QStringList names_;
  QString footprint_;
  std::string footprint_bytes_;
  std::vector<std::string> given_bytes_;
  tavrino::PartOrder order_;
};

}  // namespace ui
