/*
 * Answers the window's questions about the system, with one set of definitions for Windows and one
 * for the rest, chosen when compiling. The Windows set calls the system for code page text, upper
 * case, recent documents and the registry. The other set returns fixed answers that tell callers
 * to use their own way.
 */
#include "ui/platform.h"

#ifdef _WIN32
#include <windows.h>

#include <shlobj.h>

#include <QDir>
#include <QSettings>
#endif

namespace ui::platform {

#ifdef _WIN32

bool UsesSystemFileDialogs() { return true; }

// A system whose ANSI code page is UTF-8 (a Windows 10 option) shows a netlist that is not UTF-8
// as Latin-1, as other systems do.
bool HasAnsiCodePage() { return GetACP() != CP_UTF8; }

// Converts in two calls: the first only measures, the second fills a string of that length. The
// size is passed along because a string_view need not end in a zero.
QString FromAnsi(std::string_view bytes) {
  if (bytes.empty()) return {};
  const int size = static_cast<int>(bytes.size());
  const int length = MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
  QString text(length, Qt::Uninitialized);
  MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, reinterpret_cast<wchar_t*>(text.data()),
                      length);
  return text;
}

bool ToAnsi(const QString& text, std::string& bytes) {
  bytes.clear();
  if (text.isEmpty()) return true;
  const auto* wide = reinterpret_cast<const wchar_t*>(text.utf16());
  const int size = static_cast<int>(text.size());
  BOOL used_default = FALSE;
  const int length =
      WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, size, nullptr, 0, nullptr, nullptr);
  bytes.resize(static_cast<size_t>(length));
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, size, bytes.data(), length, nullptr,
                      &used_default);
  // Some code pages ignore the flags: only a text that comes back the same has bytes.
  return !used_default && FromAnsi(bytes) == text;
}

QString LocaleUpperCase(QChar key) {
  const auto* wide = reinterpret_cast<const wchar_t*>(&key);
  wchar_t upper[4] = {};
  const int length =
      LCMapStringEx(LOCALE_NAME_USER_DEFAULT, LCMAP_UPPERCASE | LCMAP_LINGUISTIC_CASING, wide, 1,
                    upper, 4, nullptr, nullptr, 0);
  // A failed mapping has length 0 and so gives an empty string.
  return QString::fromWCharArray(upper, length);
}

bool AddToShellRecentDocuments(const QString& path) {
  // Windows knows the file's type by its extension.
  const std::wstring wide_path = QDir::toNativeSeparators(path).toStdWString();
  SHAddToRecentDocs(SHARD_PATHW, wide_path.c_str());
  // The shell call reports nothing back, so true means only that the caller has no list to write.
  return true;
}

bool PathsIgnoreCase() { return true; }

bool KeepsSettingsInRegistry() { return true; }

std::optional<QString> RemoveRegistrySettings(const QString& organization) {
  QSettings software(QStringLiteral("HKEY_CURRENT_USER\\Software"), QSettings::NativeFormat);
  software.remove(organization);
  software.sync();
  // Registry key names ignore case, so the check does too.
  if (software.childGroups().contains(organization, Qt::CaseInsensitive)) {
    return QStringLiteral("cannot remove HKEY_CURRENT_USER\\Software\\") + organization;
  }
  return std::nullopt;
}

#else

// ToAnsi leaves `bytes` untouched here, and RemoveRegistrySettings reports success since there is
// nothing to remove.
bool UsesSystemFileDialogs() { return false; }
bool HasAnsiCodePage() { return false; }
QString FromAnsi(std::string_view) { return {}; }
bool ToAnsi(const QString&, std::string&) { return false; }
QString LocaleUpperCase(QChar) { return {}; }
bool AddToShellRecentDocuments(const QString&) { return false; }
bool PathsIgnoreCase() { return false; }
bool KeepsSettingsInRegistry() { return false; }
std::optional<QString> RemoveRegistrySettings(const QString&) { return std::nullopt; }

#endif

}  // namespace ui::platform
