// Writes the window's icon for the desktop, at build time:
//   tavrino-render-icon SIZE OUTPUT.png   one size, for the icon theme of a Linux desktop
//   tavrino-render-icon OUTPUT.ico        every size Windows asks for, in one icon file
// The 32 x 32 drawing is scaled by repeating (or dropping) pixels, so that the pixel art stays
// sharp.

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QtEndian>
#include <cstdio>
#include <vector>

#include "app/app_icon.h"

namespace {

QImage Drawing(int size) {
  const QImage drawing = AppIcon().pixmap(32, 32).toImage();
  return drawing.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

template <class T>
void Append(QByteArray& bytes, T value) {
  const T little = qToLittleEndian(value);
  bytes.append(reinterpret_cast<const char*>(&little), sizeof little);
}

// An icon file of PNG images, which Windows reads since Vista: a header, one directory entry per
// image, then the images.
QByteArray IconFile(const std::vector<int>& sizes) {
  std::vector<QByteArray> images;
  for (const int size : sizes) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // 32 bits a pixel, as the directory entry says.
    Drawing(size).convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG");
    images.push_back(png);
  }
  QByteArray file;
  Append<quint16>(file, 0);  // reserved
  Append<quint16>(file, 1);  // an icon, not a cursor
  Append<quint16>(file, static_cast<quint16>(images.size()));
  quint32 offset = static_cast<quint32>(6 + 16 * images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    const quint8 side = sizes[i] >= 256 ? 0 : static_cast<quint8>(sizes[i]);  // 0 stands for 256
    Append<quint8>(file, side);
    Append<quint8>(file, side);
    Append<quint8>(file, 0);    // no palette
    Append<quint8>(file, 0);    // reserved
    Append<quint16>(file, 1);   // colour planes
    Append<quint16>(file, 32);  // bits per pixel
    Append<quint32>(file, static_cast<quint32>(images[i].size()));
    Append<quint32>(file, offset);
    offset += static_cast<quint32>(images[i].size());
  }
  for (const QByteArray& image : images) file.append(image);
  return file;
}

}  // namespace

int main(int argc, char** argv) {
  // Drawing needs a GUI application, but no screen: this runs during the build.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = QGuiApplication::arguments();
  if (args.size() == 2 && args[1].endsWith(QLatin1String(".ico"))) {
    QFile file(args[1]);
    const QByteArray icon = IconFile({16, 32, 48, 64, 128, 256});
    if (!file.open(QIODevice::WriteOnly) || file.write(icon) != icon.size() || !file.flush()) {
      std::fprintf(stderr, "tavrino-render-icon: cannot write %s\n", qPrintable(args[1]));
      return 1;
    }
    return 0;
  }
  bool size_ok = false;
  const int size = args.size() == 3 ? args[1].toInt(&size_ok) : 0;
  if (!size_ok || size < 1) {
    std::fprintf(stderr, "usage: tavrino-render-icon SIZE OUTPUT.png | OUTPUT.ico\n");
    return 2;
  }
  if (!Drawing(size).save(args[2], "PNG")) {
    std::fprintf(stderr, "tavrino-render-icon: cannot write %s\n", qPrintable(args[2]));
    return 1;
  }
  return 0;
}
