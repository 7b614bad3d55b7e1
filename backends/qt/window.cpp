// Window 0: a top-level widget opened by its inner size, centred, with a smallest size.
//
// Implemented: the inner size in device pixels (Qt's widget size is the client area, in
// Qt's pixels: the device's divided by Wayland's output scale, toolkit.h), centring of the
// outer frame on the primary screen where the window system lets a program place its
// window (under Wayland the compositor places it), the smallest inner size as the
// window's minimum size, the style's window colour as background, the title. The frame
// is the one the window system tells before the window is shown; where a window manager
// frames the window only later, it is centred again, once, when that frame shows.
// Not implemented: an address (a desktop window has none).
#include <QApplication>
#include <QScreen>
#include <QStatusBar>
#include <QWindow>

#include "backends/qt/toolkit.h"

namespace qt {

Toolkit toolkit;

MainWindow::MainWindow() {
  InstallAccessibleInterfaces();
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

void MainWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  // A window manager that frames the window only once it is shown tells the frame with
  // the first move: the window is centred again, once, by its whole frame.
  const QSize outer = frameGeometry().size();
  if (!framed_ && isVisible() && outer != size()) {
    framed_ = true;
    CentreWindow(this, outer);
  }
}

void CentreWindow(QWidget* window, QSize outer) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->geometry();
  const int width = std::min(outer.width(), area.width());
  const int height = std::min(outer.height(), area.height());
  // move() places a top-level window's frame.
  const QPoint place(area.x() + (area.width() - width) / 2,
                     area.y() + (area.height() - height) / 2);
  if (window->pos() != place) window->move(place);
}

}  // namespace qt

using namespace qt;

bool OpenWindow(int window, int innerWidth, int innerHeight, const std::u16string& title) {
  if (window != kMainWindow || toolkit.window != nullptr) return false;
  if (innerWidth <= 0 || innerHeight <= 0) return false;
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return false;

  // The window may be on screen already, where showing it told the output's scale.
  MainWindow* main = TakeWindowShownEarly();
  if (main == nullptr) main = new MainWindow;
  main->setWindowTitle(ToQString(title));
  // Qt's pixels: under Wayland the device's divided by the output scale.
  const QSize inner(ToQtSize(innerWidth), ToQtSize(innerHeight));
  main->resize(inner);
  // The native window exists from here on, so the frame the system puts around it is
  // known where the system tells it before showing.
  main->winId();
  const QMargins frame =
      main->windowHandle() != nullptr ? main->windowHandle()->frameMargins() : QMargins();
  CentreWindow(main, inner.grownBy(frame));
  toolkit = Toolkit{};
  toolkit.window = main;
  HookWindowEvents(main);
  main->show();
  main->activateWindow();
  return true;
}

void SetSmallestInnerSize(int window, int innerWidth, int innerHeight) {
  if (window != kMainWindow || toolkit.window == nullptr) return;
  toolkit.window->setMinimumSize(ToQtSize(innerWidth), ToQtSize(innerHeight));
}

int InnerWidth(int window) {
  return window == kMainWindow && toolkit.window != nullptr
             ? ToDevicePixels(toolkit.window->width())
             : 0;
}

int InnerHeight(int window) {
  return window == kMainWindow && toolkit.window != nullptr
             ? ToDevicePixels(toolkit.window->height())
             : 0;
}

void CloseWindow(int window) {
  if (window != kMainWindow || toolkit.window == nullptr) return;
  toolkit.closing = true;
  // The controls, the status bar and the timers are the window's children.
  delete toolkit.window;
  toolkit = Toolkit{};
}

std::u16string AddressFragment() { return {}; }
void ReplaceAddressFragment(const std::u16string&) {}
