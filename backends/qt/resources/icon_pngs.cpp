// Writes each image of the program's .ico (drawn by our renderer, make_icon) as a PNG of
// its size, for the desktop's icon theme: OUT_DIR/<side>/quillane.png.
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: icon_pngs ICON.ico OUT_DIR\n");
    return 2;
  }
  QImageReader reader(QString::fromLocal8Bit(argv[1]), "ico");
  int written = 0;
  do {
    const QImage image = reader.read();
    if (image.isNull()) break;
    const QString folder =
        QStringLiteral("%1/%2").arg(QString::fromLocal8Bit(argv[2])).arg(image.width());
    if (!QDir().mkpath(folder) || !image.save(folder + QStringLiteral("/quillane.png"), "PNG")) {
      std::fprintf(stderr, "icon_pngs: cannot write into %s\n", qPrintable(folder));
      return 1;
    }
    ++written;
  } while (reader.jumpToNextImage());
  if (written == 0) {
    std::fprintf(stderr, "icon_pngs: no image in %s: %s\n", argv[1],
                 qPrintable(reader.errorString()));
    return 1;
  }
  return 0;
}
