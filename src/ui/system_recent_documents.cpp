/*
 * Puts a document on the desktop's list of recently used files, or hands its path to a test's
 * sink. AddToRecentDocuments tries that sink first, then the platform's own call, and falls back
 * to the shared bookmark file when the platform call returns false. For the fallback,
 * AddToBookmarkFile does the reading and writing, while WithRecentBookmark works out the new
 * content from bytes alone and touches no file. A step that fails ends the update without a
 * message, and the existing list stays as it was.
 */
#include "ui/system_recent_documents.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "ui/platform.h"

namespace ui {
namespace {

// The sink lives inside the function, so it is built on first use and starts empty, which
// AddToRecentDocuments reads as "no sink". It is returned by reference because the setter assigns
// through it.
RecentDocumentSink& Sink() {
  static RecentDocumentSink sink;
  return sink;
}

const QString kBookmarkNamespace =
    QStringLiteral("http://www.freedesktop.org/standards/desktop-bookmarks");
const QString kMimeNamespace =
    QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info");

// Converted to UTC first, so the text ends in "Z" and times from different zones compare.
QString Timestamp(const QDateTime& time) { return time.toUTC().toString(Qt::ISODateWithMs); }

// A new bookmark, indented as GLib writes them, so that the file stays readable by eye.
void WriteBookmark(QXmlStreamWriter& writer, const QString& href, const QString& mime_type,
                   const BookmarkApplication& application, const QString& now) {
  // White space is written by hand because the writer's automatic formatting is left off: the same
  // writer also copies an existing file, whose own white space must pass through unchanged.
  writer.writeCharacters(QStringLiteral("  "));
  writer.writeStartElement(QStringLiteral("bookmark"));
  writer.writeAttribute(QStringLiteral("href"), href);
  for (const char* name : {"added", "modified", "visited"}) {
    writer.writeAttribute(QString::fromLatin1(name), now);
  }
  writer.writeCharacters(QStringLiteral("\n    "));
  writer.writeStartElement(QStringLiteral("info"));
  writer.writeCharacters(QStringLiteral("\n      "));
  writer.writeStartElement(QStringLiteral("metadata"));
  writer.writeAttribute(QStringLiteral("owner"), QStringLiteral("http://freedesktop.org"));
  writer.writeCharacters(QStringLiteral("\n        "));
  // Only the namespace is given here; the writer picks the prefix declared for it on the root
  // element, and declares one itself where the root has none. The attribute written next still
  // belongs to this empty element.
  writer.writeEmptyElement(kMimeNamespace, QStringLiteral("mime-type"));
  writer.writeAttribute(QStringLiteral("type"), mime_type);
  writer.writeCharacters(QStringLiteral("\n        "));
  writer.writeStartElement(kBookmarkNamespace, QStringLiteral("applications"));
  writer.writeCharacters(QStringLiteral("\n          "));
  writer.writeEmptyElement(kBookmarkNamespace, QStringLiteral("application"));
  writer.writeAttribute(QStringLiteral("name"), application.name);
  writer.writeAttribute(QStringLiteral("exec"), application.exec);
  writer.writeAttribute(QStringLiteral("modified"), now);
  // The count starts at 1 for a new bookmark. When WithRecentBookmark finds the file already
  // listed, it copies the old count unchanged.
  writer.writeAttribute(QStringLiteral("count"), QStringLiteral("1"));
  writer.writeCharacters(QStringLiteral("\n        "));
  writer.writeEndElement();  // applications
  writer.writeCharacters(QStringLiteral("\n      "));
  writer.writeEndElement();  // metadata
  writer.writeCharacters(QStringLiteral("\n    "));
  writer.writeEndElement();  // info
  writer.writeCharacters(QStringLiteral("\n  "));
  writer.writeEndElement();  // bookmark
  writer.writeCharacters(QStringLiteral("\n"));
}

QByteArray NewBookmarkFile(const QString& href, const QString& mime_type,
                           const BookmarkApplication& application, const QString& now) {
  QByteArray xbel;
  QXmlStreamWriter writer(&xbel);
  writer.writeStartDocument();
  writer.writeCharacters(QStringLiteral("\n"));
  writer.writeStartElement(QStringLiteral("xbel"));
  writer.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
  // Namespaces must be declared right after the root's start tag, before any content, so that
  // WriteBookmark's elements come out as bookmark:applications and mime:mime-type.
  writer.writeNamespace(kBookmarkNamespace, QStringLiteral("bookmark"));
  writer.writeNamespace(kMimeNamespace, QStringLiteral("mime"));
  writer.writeCharacters(QStringLiteral("\n"));
  WriteBookmark(writer, href, mime_type, application, now);
  writer.writeEndElement();
  writer.writeEndDocument();
  return xbel;
}

// The bookmark file is the desktop's, shared with every program: a file that is not one, or that
// this program cannot read whole, is never replaced.
constexpr qint64 kMaxBookmarkFileSize = 16 * 1024 * 1024;

// Reads the old list, has WithRecentBookmark build the new one in memory and only then opens the
// file for writing. A missing file leaves `old_xbel` empty, which yields a new list with one
// bookmark.
void AddToBookmarkFile(const QString& path, const QString& mime_type) {
  const QString data_home = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (data_home.isEmpty()) return;
  const QString file_name = data_home + QStringLiteral("/recently-used.xbel");
  const QFileInfo info(file_name);
  QByteArray old_xbel;
  if (info.exists()) {
    if (!info.isFile() || info.size() > kMaxBookmarkFileSize) return;
    QFile file(file_name);
    if (!file.open(QIODevice::ReadOnly)) return;
    // Asks for one byte more than the limit, 16777217 in all, so that a file that grew after the
    // size check shows itself and is left alone instead of being cut at the limit.
    old_xbel = file.read(kMaxBookmarkFileSize + 1);
    if (old_xbel.size() > kMaxBookmarkFileSize) return;
  }
  // The command is wrapped in single quotes together with its placeholder: a program file named
  // prog gives 'prog %u'. Only the file name is used, without its folder.
  const BookmarkApplication application{
      QCoreApplication::applicationName(),
      QLatin1Char('\'') + QFileInfo(QCoreApplication::applicationFilePath()).fileName() +
          QStringLiteral(" %u'")};
  const std::optional<QByteArray> new_xbel =
      WithRecentBookmark(old_xbel, path, mime_type, application, QDateTime::currentDateTimeUtc());
  // The folder is made only once there is something to write; mkpath also succeeds when it exists
  // already.
  if (!new_xbel || !QDir().mkpath(data_home)) return;
  // Other programs read the file at any moment: it is replaced whole, never seen half written.
  QSaveFile file(file_name);
  if (!file.open(QIODevice::WriteOnly)) return;
  file.write(*new_xbel);
  // commit() puts the new file in place of the old one, and discards it instead if the write
  // before it failed, so the result of write() needs no check of its own.
  file.commit();
}

}  // namespace

// The sink stays in force for the rest of the process until it is set again, so a test that sets
// one has to clear it for the tests after it.
void SetRecentDocumentSinkForTesting(RecentDocumentSink sink) { Sink() = std::move(sink); }

void AddToRecentDocuments(const QString& path, const QString& mime_type) {
  // Checked before anything else, so a test with a sink reaches neither the shell nor the bookmark
  // file. The sink gets the path alone, not the type.
  if (Sink()) {
    Sink()(path);
    return;
  }
  if (!platform::AddToShellRecentDocuments(path)) AddToBookmarkFile(path, mime_type);
}

// Copies the XML from reader to writer and changes it on the way. The time comes in as an
// argument, so the same input gives the same bytes.
std::optional<QByteArray> WithRecentBookmark(const QByteArray& xbel, const QString& path,
                                             const QString& mime_type,
                                             const BookmarkApplication& application,
                                             const QDateTime& now) {
  const QString href = QString::fromLatin1(QUrl::fromLocalFile(path).toEncoded());
  const QString stamp = Timestamp(now);
  if (xbel.trimmed().isEmpty()) return NewBookmarkFile(href, mime_type, application, stamp);

  // The file is copied token by token; only the bookmark of `path` changes, or one is added
  // before the root element ends.
  QXmlStreamReader reader(xbel);
  QByteArray result;
  QXmlStreamWriter writer(&result);
  bool found = false;
  bool has_root = false;
  // The number of elements open at this point: 1 inside the root, 2 inside a bookmark directly
  // under it.
  int depth = 0;
  while (!reader.atEnd()) {
    reader.readNext();
    // A syntax error or a file that ends too early drops the partly built result, so the caller
    // keeps the old file.
    if (reader.hasError()) return std::nullopt;
    if (reader.isStartElement()) {
      ++depth;
      if (depth == 1) {
        if (reader.name() != QLatin1String("xbel") || !reader.namespaceUri().isEmpty()) {
          return std::nullopt;
        }
        has_root = true;
      }
      // Only direct children of the root are compared; a bookmark nested in another element is
      // copied untouched. If several match, all of them are stamped.
      if (depth == 2 && reader.name() == QLatin1String("bookmark") &&
          reader.namespaceUri().isEmpty() &&
          reader.attributes().value(QLatin1String("href")) == href) {
        found = true;
        writer.writeStartElement(QString(), QStringLiteral("bookmark"));
        // The declarations on the element must go along, since its children are copied afterwards
        // and may use these prefixes.
        for (const QXmlStreamNamespaceDeclaration& declaration : reader.namespaceDeclarations()) {
          writer.writeNamespace(declaration.namespaceUri().toString(),
                                declaration.prefix().toString());
        }
        // The two old times are left out because they are written anew below; an attribute given
        // twice would make the XML invalid.
        for (const QXmlStreamAttribute& attribute : reader.attributes()) {
          const QStringView name = attribute.qualifiedName();
          if (name != QLatin1String("modified") && name != QLatin1String("visited")) {
            writer.writeAttribute(attribute);
          }
        }
        writer.writeAttribute(QStringLiteral("modified"), stamp);
        writer.writeAttribute(QStringLiteral("visited"), stamp);
        // Skips the copy at the end of the loop, which would write the start tag a second time.
        // The bookmark's children and end tag then pass through that copy as usual.
        continue;
      }
    } else if (reader.isEndElement()) {
      // Tested before `depth` is lowered, so 1 means that the root itself is closing. Its end tag
      // is copied below, after the new bookmark.
      if (depth == 1 && !found) WriteBookmark(writer, href, mime_type, application, stamp);
      --depth;
    }
    writer.writeCurrentToken(reader);
  }
  if (!has_root) return std::nullopt;
  return result;
}

}  // namespace ui
