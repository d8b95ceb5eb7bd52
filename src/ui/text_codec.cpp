#include "ui/text_codec.h"

#include <QByteArrayView>
#include <algorithm>

namespace ui {

CellEncoding EncodingOfNetlist(std::string_view netlist) {
  const bool has_high_byte = std::any_of(
      netlist.begin(), netlist.end(), [](char c) { return static_cast<unsigned char>(c) > 127; });
  const QByteArrayView bytes(netlist.data(), static_cast<qsizetype>(netlist.size()));
  return has_high_byte && bytes.isValidUtf8() ? CellEncoding::kUtf8 : CellEncoding::kLatin1;
}

QString ToScreenText(std::string_view bytes, CellEncoding encoding) {
  const auto size = static_cast<qsizetype>(bytes.size());
  return encoding == CellEncoding::kUtf8 ? QString::fromUtf8(bytes.data(), size)
                                         : QString::fromLatin1(bytes.data(), size);
}

std::string FromScreenText(const QString& text, CellEncoding encoding) {
  const QByteArray bytes = encoding == CellEncoding::kUtf8 ? text.toUtf8() : text.toLatin1();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

bool HasBytesFor(const QString& text, CellEncoding encoding) {
  // A lone surrogate has no UTF-8 form; toUtf8() would make it "?".
  if (encoding == CellEncoding::kUtf8) return QStringView(text).isValidUtf16();
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
}

std::string PathToBytes(const QString& path) { return path.toStdString(); }

QString PathFromBytes(std::string_view bytes) {
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace ui
