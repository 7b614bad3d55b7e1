// The Linux program's entry: Qt's application object, then the program itself.
#include <QApplication>
#include <QIcon>

#include "app/quillane_main.h"

int main(int argc, char** argv) {
  // One image pixel is one screen pixel: the program scales its sizes by the display's
  // resolution itself, so Qt must not scale them again. Qt 6 reads this switch only
  // from the environment, before the application object exists.
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  // A user's own scale factors would still scale every window; they do not apply here.
  qunsetenv("QT_SCALE_FACTOR");
  qunsetenv("QT_SCREEN_SCALE_FACTORS");
  // The program takes no command line: Qt is handed the program's name alone, so that
  // none of its own options acts (-qwindowgeometry, -reverse, -style, -platform,
  // -display, -stylesheet, -session ...). The environment that leads to the display
  // (DISPLAY, WAYLAND_DISPLAY, QT_QPA_PLATFORM) still does, as for every program here.
  char programName[] = "quillane";
  int qtArgc = 1;
  char* qtArgv[] = {argc > 0 && argv[0] != nullptr ? argv[0] : programName, nullptr};
  QApplication application(qtArgc, qtArgv);
  QApplication::setApplicationName(QStringLiteral("Quillane"));
  // The desktop entry and the icon that cmake --install puts in place.
  QApplication::setDesktopFileName(QStringLiteral("quillane"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("quillane")));
  // Qt's own dialogs speak the program's language: it names it when it starts.
  return QuillaneMain();
}
