/*
 * Lists the part files of a folder on a worker thread and shows them ordered for one footprint and
 * narrowed by a filter text. SetFolder starts a listing and ShowListing takes its result on the
 * GUI thread. From there Reorder computes order_ from the library and the context, Refilter cuts
 * it down and hands it to the model, and the current entry and status line follow. SetContext
 * enters that chain at Reorder, typing in the filter at Refilter. Orders hold indexes into the
 * library's names, so library_, names_ and order_ must change together. An event filter on the
 * child widgets steers the keys.
 */
#include "ui/part_library_panel.h"

#include <QAbstractListModel>
#include <QDirIterator>
#include <QFileInfo>
#include <QFont>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>
#include <string_view>
#include <utility>

#include "core/textfile/file_names.h"
#include "ui/push_button.h"
#include "ui/text_codec.h"

namespace ui {

// The entries shown: indexes into the library's names, in the order and tiers of a PartOrder.
class PartListModel : public QAbstractListModel {
 public:
  explicit PartListModel(QObject* parent) : QAbstractListModel(parent) {}

  // The reset makes an attached view drop its indexes, so the current entry is lost and Refilter
  // has to set one again. `names` and `shown` must come from the same library.
  void Show(const QStringList& names, tavrino::PartOrder shown, const QString& footprint) {
    beginResetModel();
    names_ = names;
    shown_ = std::move(shown);
    footprint_ = footprint;
    endResetModel();
  }

  // `row` must be below rowCount(); nothing here checks it. The row picks an index from the order,
  // and that index picks the name: with the order 4, 0, 2, row 1 is name 0.
  QString NameAt(int row) const { return names_[shown_.names[row]]; }

  // The list is flat: only the invisible root has rows.
  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : static_cast<int>(shown_.names.size());
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const size_t row = static_cast<size_t>(index.row());
    switch (role) {
      case Qt::DisplayRole:
        return NameAt(index.row());
      case Qt::FontRole:
        // The two starts split the rows into three tiers. With given_start 2 and rest_start 5,
        // rows 0 and 1 are bold and fit, rows 2 to 4 only get the "Already given" tip, and row 5
        // gets neither.
        if (row < shown_.given_start) {
          QFont bold;
          bold.setBold(true);
          return bold;
        }
        return {};
      case Qt::ToolTipRole:
      case Qt::AccessibleDescriptionRole:
        if (row < shown_.given_start) return QStringLiteral("Fits %1").arg(footprint_);
        if (row < shown_.rest_start) return QStringLiteral("Already given to %1").arg(footprint_);
        return {};
      default:
        return {};
    }
  }

 private:
  QStringList names_;
  tavrino::PartOrder shown_;
  QString footprint_;
};

// Passed between two threads without a lock: the worker fills it before its thread finishes, and
// the GUI thread reads it only after the finished signal. It starts as kGivenUp, so leaving
// ListFolder early needs no assignment.
struct PartLibraryPanel::Listing {
  enum class Outcome { kGivenUp, kListed, kGone, kUnreadable };
  Outcome outcome = Outcome::kGivenUp;
  std::shared_ptr<const tavrino::PartLibrary> library;
  QStringList names;
};

// Runs on the listing's own thread: everything a folder of many files costs, the library's
// sorted forms included, is paid there.
void PartLibraryPanel::ListFolder(const QString& folder, Listing& listing) {
  using Outcome = Listing::Outcome;
  const QFileInfo info(folder);
  if (!info.exists()) {
    listing.outcome = Outcome::kGone;
    return;
  }
  if (!info.isDir() || !info.isReadable()) {
    listing.outcome = Outcome::kUnreadable;
    return;
  }
  std::vector<std::string> names;
  QDirIterator files(folder, QDir::Files);
  while (files.hasNext()) {
    // Asked once per file, so a listing that is given up stops at the next one.
    if (QThread::currentThread()->isInterruptionRequested()) return;
    files.next();
    const QString file = files.fileName();
    if (!file.endsWith(QLatin1String(".prt"), Qt::CaseInsensitive)) continue;
    const std::string bytes = PathToBytes(file);
    const std::string_view part = tavrino::PartNameOfFile(bytes);
    // The view points into `bytes`, which ends with this pass, so the name is copied. A file with
    // an empty part name is left out.
    if (!part.empty()) names.emplace_back(part);
  }
  auto library = std::make_shared<tavrino::PartLibrary>(std::move(names));
  listing.names.reserve(library->Size());
  // Read back from the library, not taken from the order of the files, so that position i here is
  // the library's own index i, which a PartOrder refers to.
  for (int i = 0; i < library->Size(); ++i) listing.names.append(PathFromBytes(library->Name(i)));
  listing.library = std::move(library);
  listing.outcome = Outcome::kListed;
}

namespace {

// Enter on the numeric keypad carries KeypadModifier, so that one is masked out. Return with
// Shift, Ctrl or Alt does not count.
bool IsReturn(const QKeyEvent& key) {
  return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
         (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool IsEscape(const QKeyEvent& key) {
  return key.key() == Qt::Key_Escape && key.modifiers() == Qt::NoModifier;
}

}  // namespace

PartLibraryPanel::PartLibraryPanel(QWidget* parent)
    : QWidget(parent),
      title_(new QLabel(QStringLiteral("Part library"), this)),
      folder_field_(new QLineEdit(this)),
      choose_folder_button_(new PushButton(QStringLiteral("…"), this)),
      filter_field_(new QLineEdit(this)),
      list_(new QListView(this)),
      model_(new PartListModel(this)),
      status_(new QLabel(this)) {
  QFont title_font = title_->font();
  title_font.setBold(true);
  title_->setFont(title_font);

  auto* folder_label = new QLabel(QStringLiteral("Folder"), this);
  folder_label->setBuddy(folder_field_);
  folder_field_->setObjectName(QStringLiteral("folder"));
  folder_field_->setAccessibleName(QStringLiteral("Folder"));
  choose_folder_button_->setObjectName(QStringLiteral("choose_folder"));
  choose_folder_button_->setAccessibleName(QStringLiteral("Choose folder"));
  choose_folder_button_->setToolTip(QStringLiteral("Choose the folder of the part files"));

  auto* filter_label = new QLabel(QStringLiteral("Filter"), this);
  filter_label->setBuddy(filter_field_);
  filter_field_->setObjectName(QStringLiteral("filter"));
  filter_field_->setAccessibleName(QStringLiteral("Filter"));
  filter_field_->setPlaceholderText(QStringLiteral("Filter"));
  filter_field_->setClearButtonEnabled(true);

  list_->setObjectName(QStringLiteral("parts"));
  list_->setAccessibleName(QStringLiteral("Parts"));
  list_->setModel(model_);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Rows of one height spare the view measuring every name of a big folder.
  list_->setUniformItemSizes(true);

  status_->setObjectName(QStringLiteral("status"));
  status_->setWordWrap(true);
  status_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* fields = new QGridLayout;
  fields->addWidget(folder_label, 0, 0);
  fields->addWidget(folder_field_, 0, 1);
  fields->addWidget(choose_folder_button_, 0, 2);
  fields->addWidget(filter_label, 1, 0);
  fields->addWidget(filter_field_, 1, 1, 1, 2);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(title_);
  layout->addLayout(fields);
  layout->addWidget(list_, 1);
  layout->addWidget(status_);

  setTabOrder(folder_field_, choose_folder_button_);
  setTabOrder(choose_folder_button_, filter_field_);
  setTabOrder(filter_field_, list_);
  for (QWidget* child :
       {static_cast<QWidget*>(folder_field_), static_cast<QWidget*>(choose_folder_button_),
        static_cast<QWidget*>(filter_field_), static_cast<QWidget*>(list_)}) {
    // Keys go to the focused child first; the filter lets the panel see them before the child acts
    // on them.
    child->installEventFilter(this);
  }

  connect(choose_folder_button_, &QPushButton::clicked, this, &PartLibraryPanel::FolderAsked);
  // textChanged also fires for text put in by code, so the insert in eventFilter narrows the list
  // without a call of its own.
  connect(filter_field_, &QLineEdit::textChanged, this, &PartLibraryPanel::Refilter);
  connect(list_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    if (index.isValid()) emit PartChosen(model_->NameAt(index.row()));
  });
}

PartLibraryPanel::~PartLibraryPanel() {
  // Only asks the thread to stop and does not wait, so closing the panel never blocks on a slow
  // folder. That works because ListFolder touches no member, just its own copy of the path and the
  // shared Listing.
  if (reading_) reading_->requestInterruption();
}

void PartLibraryPanel::SetFolder(const QString& path) {
  folder_ = path;
  // Setting the same text again would move the cursor to the end of the field.
  if (folder_field_->text() != path) folder_field_->setText(path);
  folder_field_->setToolTip(path);
  if (reading_) reading_->requestInterruption();
  reading_ = nullptr;
  // Interrupting is not enough, as the old thread may have finished already with its signal still
  // queued. If a second call raises the number from 1 to 2, the first result still carries 1 and
  // is dropped. An empty path raises it too.
  const int generation = ++listing_generation_;
  library_.reset();
  names_.clear();
  folder_note_ = path.isEmpty() ? QString() : QStringLiteral("Reading %1…").arg(path);
  // With the library gone, this empties the list and puts up the note at once.
  Reorder();
  if (path.isEmpty()) return;

  // The thread has no parent: a panel closed while a slow folder is read leaves it to end on
  // its own, and the queued result then finds no receiver.
  auto listing = std::make_shared<Listing>();
  QThread* thread = QThread::create([path, listing] { ListFolder(path, *listing); });
  // Connected before start(), so that a listing that ends at once is not missed. `this` as the
  // receiver brings the lambda to the GUI thread.
  connect(thread, &QThread::finished, this, [this, generation, listing] {
    if (generation != listing_generation_) return;
    // Cleared first, so that IsReading() is already false for whoever handles Listed.
    reading_ = nullptr;
    ShowListing(*listing);
  });
  // The thread object has no other owner, and it has to go even when its result is dropped.
  connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  reading_ = thread;
  thread->start();
}

void PartLibraryPanel::ShowListing(const Listing& listing) {
  switch (listing.outcome) {
    case Listing::Outcome::kListed:
      library_ = listing.library;
      names_ = listing.names;
      // ShowCounts writes the counts only while this note is empty.
      folder_note_ =
          library_->Size() == 0 ? QStringLiteral("No part files in %1").arg(folder_) : QString();
      break;
    case Listing::Outcome::kGone:
      folder_note_ = QStringLiteral("The folder %1 is gone").arg(folder_);
      break;
    case Listing::Outcome::kUnreadable:
    case Listing::Outcome::kGivenUp:
      folder_note_ = QStringLiteral("%1 cannot be read").arg(folder_);
      break;
  }
  // Before the signal, so that its receivers find the new parts in the list.
  Reorder();
  emit Listed();
}

void PartLibraryPanel::SetContext(const QString& footprint, const QStringList& given_parts) {
  footprint_ = footprint.trimmed();
  // The context is kept, not just used once: a listing that arrives later is ordered by it in
  // ShowListing.
  footprint_bytes_ = PathToBytes(footprint_);
  given_bytes_.clear();
  for (const QString& part : given_parts) given_bytes_.push_back(PathToBytes(part));
  Reorder();
}

void PartLibraryPanel::Reorder() {
  if (library_) {
    // The views borrow the strings of given_bytes_, which must stay unchanged during the call.
    const std::vector<std::string_view> given(given_bytes_.begin(), given_bytes_.end());
    order_ = library_->Order(footprint_bytes_, given);
  } else {
    order_ = tavrino::PartOrder();
  }
  Refilter();
}

// Leaves order_ unfiltered: each change of the text filters it afresh, so deleting a letter brings
// entries back without ordering again.
void PartLibraryPanel::Refilter() {
  tavrino::PartOrder shown;
  if (library_) shown = library_->Filter(order_, PathToBytes(filter_field_->text()));
  model_->Show(names_, std::move(shown), footprint_);
  ShowFirst();
  ShowCounts();
}

void PartLibraryPanel::ShowFirst() {
  if (model_->rowCount() == 0) return;
  const QModelIndex first = model_->index(0);
  // ClearAndSelect keeps the selected entry and the current one, which CurrentPart reads, the
  // same.
  list_->selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect);
  list_->scrollTo(first);
}

void PartLibraryPanel::ShowCounts() {
  if (!folder_note_.isEmpty() || !library_) {
    // Without a folder the note is empty as well, which clears the line.
    status_->setText(folder_note_);
    return;
  }
  const int total = library_->Size();
  const QString parts = total == 1 ? QStringLiteral("part") : QStringLiteral("parts");
  QString text;
  if (footprint_.isEmpty()) {
    text = QStringLiteral("%1 %2").arg(total).arg(parts);
  } else {
    // Taken from the unfiltered order, so typing in the filter does not change it. One fit among
    // 120 parts, with 8 left by the filter, reads "1 of 120 parts fits SOT23, 8 shown".
    const int fits = static_cast<int>(order_.given_start);
    text = QStringLiteral("%1 of %2 %3 %4 %5")
               .arg(fits)
               .arg(total)
               .arg(parts, fits == 1 ? QStringLiteral("fits") : QStringLiteral("fit"), footprint_);
  }
  if (!filter_field_->text().isEmpty()) {
    text += QStringLiteral(", %1 shown").arg(model_->rowCount());
  }
  status_->setText(text);
}

QString PartLibraryPanel::CurrentPart() const {
  const QModelIndex current = list_->currentIndex();
  return current.isValid() ? model_->NameAt(current.row()) : QString();
}

QStringList PartLibraryPanel::ShownParts() const {
  QStringList shown;
  for (int row = 0; row < model_->rowCount(); ++row) shown.append(model_->NameAt(row));
  return shown;
}

QString PartLibraryPanel::StatusText() const { return status_->text(); }

void PartLibraryPanel::FocusList() {
  if (!list_->currentIndex().isValid()) ShowFirst();
  list_->setFocus(Qt::OtherFocusReason);
}

void PartLibraryPanel::MoveCurrent(int rows) {
  const int count = model_->rowCount();
  if (count == 0) return;
  const QModelIndex current = list_->currentIndex();
  // Stops at the ends instead of wrapping: with 10 rows, 5 down from row 7 gives 12, clamped to 9.
  // The early return above keeps the upper bound from being -1.
  const int row = std::clamp((current.isValid() ? current.row() : 0) + rows, 0, count - 1);
  const QModelIndex index = model_->index(row);
  list_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  list_->scrollTo(index);
}

void PartLibraryPanel::ChooseCurrent() {
  const QString part = CurrentPart();
  if (!part.isEmpty()) emit PartChosen(part);
}

void PartLibraryPanel::ApplyFolderField() {
  const QString typed = folder_field_->text();
  // Compared before SetFolder, which overwrites folder_. Return on an unchanged folder still reads
  // it again but emits no FolderChanged.
  const bool changed = typed != folder_;
  SetFolder(typed);
  if (changed) emit FolderChanged(typed);
}

bool PartLibraryPanel::eventFilter(QObject* watched, QEvent* event) {
  // Qt sends this before the key press: accepting it keeps a shortcut from firing, and the key
  // then arrives as a normal KeyPress.
  if (event->type() == QEvent::ShortcutOverride) {
    const auto& key = *static_cast<QKeyEvent*>(event);
    // Escape is the panel's own, whatever the window binds it to.
    if (IsEscape(key)) {
      event->accept();
      return true;
    }
    // The window's history takes back the naming just done, not the filter's typing.
    if (key.matches(QKeySequence::Undo) || key.matches(QKeySequence::Redo)) {
      // Returning true hides the event from the line edit, which would otherwise claim the key for
      // its own undo.
      event->ignore();
      return true;
    }
    return false;
  }
  if (event->type() != QEvent::KeyPress) return false;
  const auto& key = *static_cast<QKeyEvent*>(event);
  if (IsEscape(key)) {
    emit BackToTable();
    return true;
  }
  if (watched == folder_field_ && IsReturn(key)) {
    ApplyFolderField();
    return true;
  }
  if (watched == list_ && IsReturn(key)) {
    ChooseCurrent();
    return true;
  }
  // Typed in the list, a name goes to the filter, as it would in the edit box's completion:
  // the list narrows instead of jumping to the first name with that letter.
  if (watched == list_ && !key.text().isEmpty() && key.text().at(0).isPrint() &&
      !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
    // This focus reason does not select the field's text, which insert() would then replace.
    filter_field_->setFocus(Qt::OtherFocusReason);
    filter_field_->insert(key.text());
    return true;
  }
  if (watched == filter_field_) {
    // A page keeps one row of overlap: a 300 pixel viewport with 20 pixel rows moves 14. The inner
    // max guards the division when an empty list has no row height, the outer one makes a tiny
    // view move by at least one row.
    const int page =
        std::max(1, list_->viewport()->height() / std::max(1, list_->sizeHintForRow(0)) - 1);
    if (IsReturn(key)) {
      ChooseCurrent();
    } else if (key.key() == Qt::Key_Up) {
      MoveCurrent(-1);
    } else if (key.key() == Qt::Key_Down) {
      MoveCurrent(1);
    } else if (key.key() == Qt::Key_PageUp) {
      MoveCurrent(-page);
    } else if (key.key() == Qt::Key_PageDown) {
      MoveCurrent(page);
    } else {
      // Other keys, letters and Left or Right among them, stay with the field for editing.
      return false;
    }
    return true;
  }
  return false;
}

// Catches Escape when it reaches the panel itself and not one of the filtered children.
void PartLibraryPanel::keyPressEvent(QKeyEvent* event) {
  if (IsEscape(*event)) {
    emit BackToTable();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace ui
