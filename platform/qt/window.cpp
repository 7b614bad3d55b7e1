// Window 0: a top-level widget opened by its inner size, centred, with a smallest size.
//
// Implemented: the inner size (Qt's widget size is the client area), centring of the
// outer frame on the primary screen where the window system lets a program place its
// window (under Wayland the compositor places it), the smallest inner size as the
// window's minimum size, the style's window colour as background, the title. The frame
// margins are those the window system reports before the window is shown; a window
// manager that adds a frame only later leaves the window off centre by that frame.
#include <QApplication>
#include <QScreen>
#include <QStatusBar>
#include <QWindow>

#include "platform/qt/toolkit.h"

namespace qt {

Toolkit toolkit;
bool failWindowCreation = false;

MainWindow::MainWindow() {
  // Control positions are the program's: no layout, and the style's dialog face behind.
  setBackgroundRole(QPalette::Window);
  setAutoFillBackground(true);
}

void MainWindow::PlaceStatusBar() {
  if (toolkit.statusBar == nullptr) return;
  const int height = toolkit.statusBar->sizeHint().height();
  toolkit.statusBar->setGeometry(0, this->height() - height, width(), height);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  PlaceStatusBar();
  QWidget::resizeEvent(event);
}

}  // namespace qt

using namespace qt;

bool OpenWindow(int window, int innerWidth, int innerHeight, const std::u16string& title) {
  if (window != kMainWindow || toolkit.window != nullptr) return false;
  if (innerWidth <= 0 || innerHeight <= 0) return false;
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr || failWindowCreation) return false;

  auto* main = new MainWindow;
  main->setWindowTitle(ToQString(title));
  main->resize(innerWidth, innerHeight);
  // The native window exists from here on, so the frame the system puts around it is
  // known where the system tells it before showing.
  main->winId();
  const QMargins frame =
      main->windowHandle() != nullptr ? main->windowHandle()->frameMargins() : QMargins();
  const QRect area = screen->geometry();
  const int outerWidth = std::min(innerWidth + frame.left() + frame.right(), area.width());
  const int outerHeight = std::min(innerHeight + frame.top() + frame.bottom(), area.height());
  // move() places a top-level window's frame.
  main->move(area.x() + (area.width() - outerWidth) / 2,
             area.y() + (area.height() - outerHeight) / 2);
  toolkit = Toolkit{};
  toolkit.window = main;
  HookWindowEvents(main);
  main->show();
  main->activateWindow();
  return true;
}

void SetSmallestInnerSize(int window, int innerWidth, int innerHeight) {
  if (window != kMainWindow || toolkit.window == nullptr) return;
  toolkit.window->setMinimumSize(innerWidth, innerHeight);
}

int InnerWidth(int window) {
  return window == kMainWindow && toolkit.window != nullptr ? toolkit.window->width() : 0;
}

int InnerHeight(int window) {
  return window == kMainWindow && toolkit.window != nullptr ? toolkit.window->height() : 0;
}

void CloseWindow(int window) {
  if (window != kMainWindow || toolkit.window == nullptr) return;
  toolkit.closing = true;
  // The controls, the status bar and the timers are the window's children.
  delete toolkit.window;
  toolkit = Toolkit{};
}
