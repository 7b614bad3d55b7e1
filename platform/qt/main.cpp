// The Linux program's entry: Qt's application object, then the program itself.
#include <QApplication>
#include <QIcon>

#include "app/quillane_main.h"

int main(int argc, char** argv) {
  // One image pixel is one screen pixel: the program scales its sizes by the display's
  // resolution itself, so Qt must not scale them again. Qt 6 reads this switch only
  // from the environment, before the application object exists.
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quillane"));
  // The desktop entry and the icon that cmake --install puts in place.
  QApplication::setDesktopFileName(QStringLiteral("quillane"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("quillane")));
  return QuillaneMain();
}
