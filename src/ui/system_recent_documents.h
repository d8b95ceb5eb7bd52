#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

namespace ui {

// Offers the file at `path` (a full path) among the system's recently used documents, where the
// taskbar and the file dialogs find it: on Windows through SHAddToRecentDocs; elsewhere in the
// desktop's list, freedesktop's recently-used.xbel in $XDG_DATA_HOME (~/.local/share), as a file
// of `mime_type` that this program opens. The list is the desktop's convenience: when it cannot
// be written, or is no bookmark file this program can read, it is left as it was.
void AddToRecentDocuments(const QString& path, const QString& mime_type);

// Tests take the documents here instead of the system; an empty function restores the system.
using RecentDocumentSink = std::function<void(const QString& path)>;
void SetRecentDocumentSinkForTesting(RecentDocumentSink sink);

// A program's entry in a bookmark file: its name, and the command that opens a document ("%u"
// standing for its URI).
struct BookmarkApplication {
  QString name;
  QString exec;
};

// The bookmark file `xbel` with the file at `path` as its most recent document at `now`: a
// bookmark that names the file already is marked modified and visited then, its content kept;
// otherwise a new bookmark is added at the end, with `mime_type` and `application`. Every other
// bookmark is kept as it is. Empty `xbel` gives a new file; nothing is returned when `xbel`
// cannot be read as a bookmark file (it is best left alone then).
std::optional<QByteArray> WithRecentBookmark(const QByteArray& xbel, const QString& path,
                                             const QString& mime_type,
                                             const BookmarkApplication& application,
                                             const QDateTime& now);

}  // namespace ui
