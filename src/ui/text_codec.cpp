#include "ui/text_codec.h"

#include <algorithm>

#ifdef _WIN32
#include <windows.h>
#endif

namespace ui {

namespace {

#ifdef _WIN32

// A system whose ANSI code page is UTF-8 (a Windows 10 option) shows a netlist that is not
// UTF-8 as Latin-1, as other systems do.
bool HasAnsiCodePage() { return GetACP() != CP_UTF8; }

QString FromAnsi(std::string_view bytes) {
  if (bytes.empty()) return {};
  const int size = static_cast<int>(bytes.size());
  const int length = MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
  QString text(length, Qt::Uninitialized);
  MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, reinterpret_cast<wchar_t*>(text.data()),
                      length);
  return text;
}

// The bytes of `text` in the ANSI code page, without the "best fit" stand-ins (ä for a, ...);
// false when some character has none.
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

#else

bool HasAnsiCodePage() { return false; }
QString FromAnsi(std::string_view) { return {}; }
bool ToAnsi(const QString&, std::string&) { return false; }

#endif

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
#ifdef _WIN32
  const auto* wide = reinterpret_cast<const wchar_t*>(&key);
  wchar_t upper[4] = {};
  const int length =
      LCMapStringEx(LOCALE_NAME_USER_DEFAULT, LCMAP_UPPERCASE | LCMAP_LINGUISTIC_CASING, wide, 1,
                    upper, 4, nullptr, nullptr, 0);
  const QString text = QString::fromWCharArray(upper, length);
  if (length > 0 && HasBytesFor(text, encoding)) return text;
#else
  (void)encoding;
#endif
  return QString(key);
}

std::string PathToBytes(const QString& path) { return path.toStdString(); }

QString PathFromBytes(std::string_view bytes) {
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace ui
