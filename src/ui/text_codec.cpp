/*
 * Converts table cells, typed keys and file names between bytes and QString. Cells follow the
 * chosen encoding: UTF-8 directly, the code page through the platform where there is an ANSI one
 * and as Latin-1 elsewhere. HasBytesFor has to approve a text before FromScreenText converts it,
 * since the conversion reports no loss.
 */
#include "ui/text_codec.h"

#include <algorithm>

#include "ui/platform.h"

namespace ui {

namespace {

using platform::FromAnsi;
using platform::HasAnsiCodePage;
using platform::ToAnsi;

bool IsLatin1(const QString& text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
}

}  // namespace

QString ToScreenText(std::string_view bytes, tavrino::CellEncoding encoding) {
  const auto size = static_cast<qsizetype>(bytes.size());
  if (encoding == tavrino::CellEncoding::kUtf8) return QString::fromUtf8(bytes.data(), size);
  return HasAnsiCodePage() ? FromAnsi(bytes) : QString::fromLatin1(bytes.data(), size);
}

std::string FromScreenText(const QString& text, tavrino::CellEncoding encoding) {
  std::string bytes;
  if (encoding == tavrino::CellEncoding::kCodePage && HasAnsiCodePage()) {
    // The result is not looked at here; the caller has already asked HasBytesFor.
    ToAnsi(text, bytes);
    return bytes;
  }
  const QByteArray converted =
      encoding == tavrino::CellEncoding::kUtf8 ? text.toUtf8() : text.toLatin1();
  return std::string(converted.constData(), static_cast<size_t>(converted.size()));
}

bool HasBytesFor(const QString& text, tavrino::CellEncoding encoding) {
  // A lone surrogate has no UTF-8 form; toUtf8() would make it "?".
  if (encoding == tavrino::CellEncoding::kUtf8) return QStringView(text).isValidUtf16();
  std::string bytes;
  return HasAnsiCodePage() ? ToAnsi(text, bytes) : IsLatin1(text);
}

QString KeyForJump(QChar key, tavrino::CellEncoding encoding) {
  const QString upper = platform::LocaleUpperCase(key);
  // An empty upper case, or one the encoding cannot write, gives way to the key as typed.
  if (!upper.isEmpty() && HasBytesFor(upper, encoding)) return upper;
  return QString(key);
}

std::string PathToBytes(const QString& path) { return path.toStdString(); }

QString PathFromBytes(std::string_view bytes) {
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace ui
