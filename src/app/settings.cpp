#include "app/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QVariant>
#include <algorithm>
#include <utility>

#include "ui/component_grid.h"
#include "ui/platform.h"

namespace {

// The file this program writes stays far below this; anything larger is no settings of ours.
constexpr qint64 kMaxStoreSize = 4 * 1024 * 1024;
// The longest path Windows takes, in UTF-16 units; no system takes longer ones.
constexpr int kMaxPathLength = 32767;
// What the window system can place: X11 coordinates are 16-bit.
constexpr int kMaxExtent = 32767;
// A save is written this long after it, together with any that follow it meanwhile.
constexpr int kWriteDelayMilliseconds = 500;

const QString kOrganization = QStringLiteral("Tavrino");
const QString kApplication = QStringLiteral("Tavrino");

// The keys, each in its group.
const QString kWidthKey = QStringLiteral("Window/Width");
const QString kHeightKey = QStringLiteral("Window/Height");
const QString kXKey = QStringLiteral("Window/X");
const QString kYKey = QStringLiteral("Window/Y");
const QString kMaximizedKey = QStringLiteral("Window/Maximized");
const QString kPartLibraryKey = QStringLiteral("Window/PartLibrary");
const std::array<QString, tavrino::kColumnCount> kColumnKeys = {
    QStringLiteral("Columns/No"), QStringLiteral("Columns/FootPrint"),
    QStringLiteral("Columns/Part"), QStringLiteral("Columns/RefDes"),
    QStringLiteral("Columns/Remark")};
const QString kNetlistDirKey = QStringLiteral("Folders/Netlists");
const QString kPartDirKey = QStringLiteral("Folders/PartFiles");
const QString kRulesFileKey = QStringLiteral("Files/Rules");
const QString kRecentGroup = QStringLiteral("RecentBoards");
const QString kNetlistKey = QStringLiteral("Netlist");
const QString kMapKey = QStringLiteral("Map");

// The settings file, when the settings live in one: the file that TAVRINO_SETTINGS names, or
// where Qt keeps the user's settings on this system. Empty for the registry.
QString StoreFile() {
  const QString chosen = qEnvironmentVariable(Settings::kLocationVariable);
  if (!chosen.isEmpty()) return chosen;
  if (ui::platform::KeepsSettingsInRegistry()) return {};
  const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  if (config.isEmpty()) return {};
  return config + u'/' + kOrganization + u'/' + kApplication + QStringLiteral(".conf");
}

std::unique_ptr<QSettings> OpenStore() {
  const QString file = StoreFile();
  if (file.isEmpty() && ui::platform::KeepsSettingsInRegistry()) {
    auto store = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                             kOrganization, kApplication);
    // Values of the whole machine, or of other programs, are none of ours.
    store->setFallbacksEnabled(false);
    return store;
  }
  if (file.isEmpty()) return nullptr;
  // QSettings reads the whole file at once: a device or a named pipe would never end, and a
  // huge file would take the memory.
  const QFileInfo info(file);
  if (info.exists() && (!info.isFile() || info.size() > kMaxStoreSize)) {
    qWarning("Tavrino: settings not used: %s is no settings file", qUtf8Printable(file));
    return nullptr;
  }
  return std::make_unique<QSettings>(file, QSettings::IniFormat);
}

// A text value; a value of any other type (a list, a number, a size) is none.
std::optional<QString> ReadText(const QSettings& store, const QString& key) {
  const QVariant value = store.value(key);
  if (value.typeId() != QMetaType::QString && value.typeId() != QMetaType::QByteArray) {
    return std::nullopt;
  }
  return value.toString();
}

// A whole number from `low` to `high`, written in decimal (the INI file) or stored as one (the
// registry).
std::optional<int> ReadInt(const QSettings& store, const QString& key, int low, int high) {
  const QVariant value = store.value(key);
  bool ok = false;
  qlonglong number = 0;
  switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
      number = value.toLongLong(&ok);
      break;
    case QMetaType::QString:
    case QMetaType::QByteArray:
      number = value.toString().trimmed().toLongLong(&ok);
      break;
    default:
      return std::nullopt;
  }
  if (!ok || number < low || number > high) return std::nullopt;
  return static_cast<int>(number);
}

// "true" or "false" as QSettings writes them, or 1 or 0.
std::optional<bool> ReadFlag(const QSettings& store, const QString& key) {
  const QVariant value = store.value(key);
  if (value.typeId() == QMetaType::Bool) return value.toBool();
  const std::optional<QString> text = ReadText(store, key);
  if (!text) {
    const std::optional<int> number = ReadInt(store, key, 0, 1);
    if (!number) return std::nullopt;
    return *number == 1;
  }
  const QString word = text->trimmed();
  if (word.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || word == u'1') return true;
  if (word.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || word == u'0') {
    return false;
  }
  return std::nullopt;
}

// A full path that could name a file: absolute, of a length that some system takes, without
// control characters (no dialog gives a line break).
bool IsPlausiblePath(const QString& path) {
  if (path.isEmpty() || path.size() > kMaxPathLength) return false;
  if (std::any_of(path.begin(), path.end(), [](QChar c) { return c.unicode() < 0x20; })) {
    return false;
  }
  return QDir::isAbsolutePath(path);
}

std::optional<QString> ReadPath(const QSettings& store, const QString& key) {
  std::optional<QString> path = ReadText(store, key);
  if (!path || !IsPlausiblePath(*path)) return std::nullopt;
  return QDir::toNativeSeparators(*path);
}

// An existing folder, as the board gives folders: ending in a separator.
QString ReadFolder(const QSettings& store, const QString& key) {
  std::optional<QString> folder = ReadPath(store, key);
  if (!folder || !QFileInfo(*folder).isDir()) return {};
  if (!folder->endsWith(QDir::separator())) *folder += QDir::separator();
  return *folder;
}

bool IsSamePath(const QString& a, const QString& b) {
  const Qt::CaseSensitivity sensitivity =
      ui::platform::PathsIgnoreCase() ? Qt::CaseInsensitive : Qt::CaseSensitive;
  return QDir::cleanPath(QDir::fromNativeSeparators(a))
             .compare(QDir::cleanPath(QDir::fromNativeSeparators(b)), sensitivity) == 0;
}

QString RecentKey(int number, const QString& name) {
  return kRecentGroup + u'/' + QString::number(number) + u'/' + name;
}

// The entries 1 to kMaxRecentBoards as QSettings numbers an array; the array's size is not
// trusted, and an entry whose netlist is missing, implausible or listed before is skipped.
std::vector<RecentBoard> ReadRecentBoards(const QSettings& store) {
  std::vector<RecentBoard> boards;
  for (int number = 1; number <= Settings::kMaxRecentBoards; ++number) {
    const std::optional<QString> netlist = ReadPath(store, RecentKey(number, kNetlistKey));
    if (!netlist) continue;
    if (std::any_of(boards.begin(), boards.end(), [&](const RecentBoard& board) {
          return IsSamePath(board.netlist, *netlist);
        })) {
      continue;
    }
    boards.push_back({*netlist, ReadPath(store, RecentKey(number, kMapKey)).value_or(QString())});
  }
  return boards;
}

}  // namespace

Settings::Settings() : store_(OpenStore()) {
  write_timer_.setSingleShot(true);
  write_timer_.setInterval(kWriteDelayMilliseconds);
  write_timer_.callOnTimeout([this] { Write(); });
  if (!store_) return;
  const QSettings& store = *store_;
  if (store.status() == QSettings::FormatError) {
    qWarning("Tavrino: settings damaged, what could not be read is ignored: %s",
             qUtf8Printable(store.fileName()));
  }
  const std::optional<int> width = ReadInt(store, kWidthKey, 1, kMaxExtent);
  const std::optional<int> height = ReadInt(store, kHeightKey, 1, kMaxExtent);
  if (width && height) placement_.size = QSize(*width, *height);
  const std::optional<int> x = ReadInt(store, kXKey, -kMaxExtent - 1, kMaxExtent);
  const std::optional<int> y = ReadInt(store, kYKey, -kMaxExtent - 1, kMaxExtent);
  if (x && y) placement_.position = QPoint(*x, *y);
  placement_.maximized = ReadFlag(store, kMaximizedKey).value_or(false);
  part_library_shown_ = ReadFlag(store, kPartLibraryKey).value_or(false);
  for (int col = 0; col < tavrino::kColumnCount; ++col) {
    column_widths_[col] =
        ReadInt(store, kColumnKeys[col], ui::ComponentGrid::kMinColWidth, kMaxExtent);
  }
  netlist_dir_ = ReadFolder(store, kNetlistDirKey);
  part_dir_ = ReadFolder(store, kPartDirKey);
  // A regular file: a device or a FIFO here could keep the dialog's proposal waiting.
  if (const std::optional<QString> rules = ReadPath(store, kRulesFileKey);
      rules && QFileInfo(*rules).isFile()) {
    rules_file_ = *rules;
  }
  recent_boards_ = ReadRecentBoards(store);
}

Settings::~Settings() {
  if (write_timer_.isActive()) Write();
}

void Settings::SavePlacement(const ui::WindowPlacement& placement) {
  placement_ = placement;
  if (!store_) return;
  if (placement.size) {
    store_->setValue(kWidthKey, placement.size->width());
    store_->setValue(kHeightKey, placement.size->height());
  }
  if (placement.position) {
    store_->setValue(kXKey, placement.position->x());
    store_->setValue(kYKey, placement.position->y());
  }
  store_->setValue(kMaximizedKey, placement.maximized);
  WriteSoon();
}

void Settings::SavePartLibraryShown(bool shown) {
  part_library_shown_ = shown;
  if (!store_) return;
  store_->setValue(kPartLibraryKey, shown);
  WriteSoon();
}

std::array<std::optional<int>, tavrino::kColumnCount> Settings::ColumnWidths(int widest) const {
  std::array<std::optional<int>, tavrino::kColumnCount> widths = column_widths_;
  for (std::optional<int>& width : widths) {
    if (width && *width > widest) width.reset();
  }
  return widths;
}

void Settings::SaveColumnWidths(const std::array<int, tavrino::kColumnCount>& widths) {
  for (int col = 0; col < tavrino::kColumnCount; ++col) column_widths_[col] = widths[col];
  if (!store_) return;
  for (int col = 0; col < tavrino::kColumnCount; ++col) {
    store_->setValue(kColumnKeys[col], widths[col]);
  }
  WriteSoon();
}

void Settings::SaveFolders(const QString& netlist_dir, const QString& part_dir) {
  const QString& new_netlist_dir = netlist_dir.isEmpty() ? netlist_dir_ : netlist_dir;
  const QString& new_part_dir = part_dir.isEmpty() ? part_dir_ : part_dir;
  if (new_netlist_dir == netlist_dir_ && new_part_dir == part_dir_) return;
  netlist_dir_ = new_netlist_dir;
  part_dir_ = new_part_dir;
  if (!store_) return;
  if (!netlist_dir_.isEmpty()) store_->setValue(kNetlistDirKey, netlist_dir_);
  if (!part_dir_.isEmpty()) store_->setValue(kPartDirKey, part_dir_);
  WriteSoon();
}

void Settings::SaveRulesFile(const QString& path) {
  if (path.isEmpty() || path == rules_file_) return;
  rules_file_ = path;
  if (!store_) return;
  store_->setValue(kRulesFileKey, rules_file_);
  WriteSoon();
}

void Settings::SaveRecentBoards(std::vector<RecentBoard> boards) {
  if (boards.size() > static_cast<size_t>(kMaxRecentBoards)) boards.resize(kMaxRecentBoards);
  recent_boards_ = std::move(boards);
  if (!store_) return;
  store_->remove(kRecentGroup);
  store_->beginWriteArray(kRecentGroup, static_cast<int>(recent_boards_.size()));
  for (size_t i = 0; i < recent_boards_.size(); ++i) {
    store_->setArrayIndex(static_cast<int>(i));
    store_->setValue(kNetlistKey, recent_boards_[i].netlist);
    if (!recent_boards_[i].map.isEmpty()) store_->setValue(kMapKey, recent_boards_[i].map);
  }
  store_->endArray();
  WriteSoon();
}

void Settings::WriteSoon() {
  if (store_) write_timer_.start();
}

void Settings::Write() {
  write_timer_.stop();
  store_->sync();
  if (store_->status() != QSettings::AccessError || failure_reported_) return;
  failure_reported_ = true;
  qWarning("Tavrino: settings cannot be saved, they last until the window closes: %s",
           qUtf8Printable(store_->fileName()));
}

std::optional<QString> Settings::Forget() {
  const QString file = StoreFile();
  if (file.isEmpty() && ui::platform::KeepsSettingsInRegistry()) {
    return ui::platform::RemoveRegistrySettings(kOrganization);
  }
  if (file.isEmpty()) return std::nullopt;
  const QFileInfo info(file);
  if (!info.exists() && !info.isSymLink()) return std::nullopt;
  QFile store(file);
  if (!store.remove()) return file + QStringLiteral(": ") + store.errorString();
  // The folder was made for the file; anything else in it is kept, and so is the folder then.
  if (qEnvironmentVariableIsEmpty(kLocationVariable)) QDir().rmdir(info.absolutePath());
  return std::nullopt;
}
