// Writes the window's icon as a PNG file of the given size, for the desktop's icon theme:
//   tavrino-render-icon SIZE OUTPUT.png
// The 32 x 32 drawing is scaled by repeating pixels, so that the pixel art stays sharp.

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <cstdio>

#include "app/app_icon.h"

int main(int argc, char** argv) {
  // Drawing needs a GUI application, but no screen: this runs during the build.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QStringList args = QGuiApplication::arguments();
  bool size_ok = false;
  const int size = args.size() == 3 ? args[1].toInt(&size_ok) : 0;
  if (!size_ok || size < 1) {
    std::fprintf(stderr, "usage: tavrino-render-icon SIZE OUTPUT.png\n");
    return 2;
  }
  const QImage drawing = AppIcon().pixmap(32, 32).toImage();
  const QImage scaled = drawing.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  if (!scaled.save(args[2], "PNG")) {
    std::fprintf(stderr, "tavrino-render-icon: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
