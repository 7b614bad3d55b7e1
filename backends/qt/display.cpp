// What the program asks of the display at start: its resolution in device pixels.
//
// Implemented: the screen's logical dots per inch along x and y times the device pixel
// ratio, which is kept as the ratio the program's sizes are converted by (toolkit.h).
// Qt's own scaling of sizes is switched off before the application object exists
// (main.cpp), so that one image pixel is one screen pixel and the program scales its sizes
// itself. Under X11 the ratio is 1 and the resolution is the desktop's (Xft.dpi). Under
// Wayland Qt's resolution is 96 and the ratio is the scale of the output the window is
// on: Qt draws each of its pixels as that many device pixels across, so the program's
// sizes are the device pixels of 96 times that scale, and its widgets are placed in Qt's
// pixels. Qt 6.4 knows the compositor's whole output scale, the screen's ratio, before
// any window exists. Qt 6.5 and later keep a ratio per window, read here from window 0's
// native window, made at the size announced; under Wayland they learn an output's exact
// scale (1.25 at 125 %) through the fractional-scale protocol, and only once the
// compositor has put the window on its output: there window 0 is shown first and the
// ratio is read once it has landed. No process needs to declare itself resolution-aware
// here.
// Not implemented: telling a touch screen's pointer (PrimaryPointerIsCoarse answers false:
// the desktop layout).
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QScreen>
#include <QTimer>
#include <QVersionNumber>
#include <QWindow>
#include <cmath>
#include <utility>

#include "backends/qt/toolkit.h"
#include "platform/window.h"

namespace qt {

namespace {

qreal measuredRatio = 0;           // the ratio read with the resolution; 0 before
QSize announcedSize;               // window 0's inner size at 96 dpi, where announced
MainWindow* shownEarly = nullptr;  // window 0, made to measure its ratio, not yet opened

// The screen's ratio: Wayland's whole output scale, or a test screen's of any size.
qreal ScreenRatio() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const qreal ratio = screen != nullptr ? screen->devicePixelRatio() : 1;
  return ratio > 0 ? ratio : 1;
}

// Qt 6.5 and later keep a ratio per window, which need not be the screen's: with Qt's own
// scaling off, 1 on X11 and on the offscreen platform whatever the screen says, and under
// Wayland the output's, once the window is on it.
bool RatioIsTheWindows() { return QLibraryInfo::version() >= QVersionNumber(6, 5); }
bool RatioKnownOnceShown() { return QGuiApplication::platformName().startsWith(u"wayland"); }

// Ends `loop` once the compositor has shown two frames of the window after its first
// exposure. The compositor tells the output's scale when it puts the surface on the
// output, before it tells that a frame was shown; the ratio may change more than once on
// the way (the screen's whole scale first, then the output's own).
class LandingWatch : public QObject {
 public:
  LandingWatch(QWindow* window, QEventLoop* loop) : window_(window), loop_(loop) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Expose && window_->isExposed() && frames_ < 0) {
      frames_ = 0;
      // After the exposure's own paint, so that the update waits for that frame to show.
      QTimer::singleShot(0, window_, [window = window_] { window->requestUpdate(); });
    } else if (event->type() == QEvent::UpdateRequest && frames_ >= 0 && ++frames_ < 2) {
      QTimer::singleShot(0, window_, [window = window_] { window->requestUpdate(); });
    }
    if (frames_ >= 2) loop_->quit();
    return false;
  }

 private:
  QWindow* window_;
  QEventLoop* loop_;
  int frames_ = -1;  // frames shown since the first exposure; -1 before it
};

// Window 0's ratio: its native window made at the announced size, and where the ratio is
// known only once the window is on screen, shown there and landed. A second at most: a
// compositor that shows nothing leaves the ratio the window had.
qreal WindowRatio() {
  if (shownEarly == nullptr) {
    shownEarly = new MainWindow;
    shownEarly->resize(announcedSize);
  }
  shownEarly->winId();
  if (RatioKnownOnceShown() && !shownEarly->isVisible()) {
    QEventLoop loop;
    LandingWatch watch(shownEarly->windowHandle(), &loop);
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    shownEarly->show();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  }
  return shownEarly->windowHandle()->devicePixelRatio();
}

}  // namespace

qreal DeviceRatio() { return measuredRatio > 0 ? measuredRatio : ScreenRatio(); }

MainWindow* TakeWindowShownEarly() { return std::exchange(shownEarly, nullptr); }

}  // namespace qt

void DeclareResolutionAwareness() {}

bool PrimaryPointerIsCoarse() { return false; }

void AnnounceWindow(int window, int innerWidth96, int innerHeight96) {
  if (window == kMainWindow && innerWidth96 > 0 && innerHeight96 > 0) {
    qt::announcedSize = QSize(innerWidth96, innerHeight96);
  }
}

void ReadDisplayResolution(int& dotsPerInchX, int& dotsPerInchY) {
  dotsPerInchX = dotsPerInchY = 0;
  qt::measuredRatio = 0;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  qreal ratio = qt::ScreenRatio();
  if (qt::RatioIsTheWindows() && !qt::announcedSize.isEmpty()) {
    const qreal window = qt::WindowRatio();
    if (window > 0) ratio = window;
  }
  qt::measuredRatio = ratio;
  dotsPerInchX = static_cast<int>(std::lround(screen->logicalDotsPerInchX() * ratio));
  dotsPerInchY = static_cast<int>(std::lround(screen->logicalDotsPerInchY() * ratio));
}
