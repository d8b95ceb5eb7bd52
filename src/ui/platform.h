#pragma once

#include <QChar>
#include <QString>
#include <optional>
#include <string>
#include <string_view>

// What differs between Windows and the other systems for the window, in one place: the callers
// ask at run time and hold no platform code of their own.
namespace ui::platform {

// Whether the system's own file dialogs stand in for Qt's: Windows' do; elsewhere Qt's own dialog
// is the same on every desktop, and under Xvfb.
bool UsesSystemFileDialogs();

// Whether text of the code page is the system's ANSI code page (Windows, unless that is UTF-8);
// elsewhere it is Latin-1.
bool HasAnsiCodePage();
// `bytes` read in the ANSI code page; empty where there is none.
QString FromAnsi(std::string_view bytes);
// The bytes of `text` in the ANSI code page, without "best fit" stand-ins (a for ä); false when
// some character has none, or there is no ANSI code page.
bool ToAnsi(const QString& text, std::string& bytes);

// The upper case of `key` by the user's locale (Windows' linguistic casing: the Turkish dotted
// I, say); empty where the system gives none, or none of one character.
QString LocaleUpperCase(QChar key);

// Offers the file at `path` to the shell's recently used documents (Windows'); false where the
// desktop keeps them in a bookmark file instead, which is the caller's to write.
bool AddToShellRecentDocuments(const QString& path);

// Whether two paths that differ only in case name the same file.
bool PathsIgnoreCase();

// Whether the user's settings live in the registry (Windows) rather than in a file.
bool KeepsSettingsInRegistry();
// Removes the registry key HKEY_CURRENT_USER\Software\`organization`; the reason when it is
// still there after, nothing when it is gone (or there is no registry).
std::optional<QString> RemoveRegistrySettings(const QString& organization);

}  // namespace ui::platform
