// Measures what a size change of the real Qt window costs the program: the event handled
// (re-layout, render, the image handed to the view) and the window painted, beside the
// render alone, at inner sizes of 1920 × 1080 and 3840 × 2160. Least of the runs, in ms.
// Under the offscreen platform on a screen large enough (screen_bench.json); a
// measurement, not a test.
//
//   QT_QPA_PLATFORM=offscreen:configfile=tests/platform/qt/screen_bench.json
//   build/release/tests/platform/qt/qt_resize_timing   (the two as one command)
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>

#include "app/event_loop.h"
#include "app/event_queue.h"
#include "app/program_state.h"
#include "app/quillane_main.h"
#include "app/render.h"
#include "geometry/window_layout.h"
#include "backends/qt/toolkit.h"
#include "platform/window.h"

namespace {

// Counts the image view's paints, to be sure each size change was painted.
class PaintCounter : public QObject {
 public:
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    paints += event->type() == QEvent::Paint;
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  QApplication application(argc, argv);
  if (!StartQuillane()) return 1;
  while (HandleSystemMessage(false)) {
  }
  DrainEvents();
  PaintCounter counter;
  qt::ControlWidget(kImageView)->installEventFilter(&counter);

  const int sizes[][2] = {{1920, 1080}, {3840, 2160}};
  const int depths[] = {0, 5};
  constexpr int kRuns = 15;
  int narrower = 0;  // alternates over every run, so each one changes the size
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  // "handled": the event's handling alone, before the paint; "Qt alone": Qt's own
  // handling and painting of the same size change, the program's event dropped.
  std::printf("%-11s %5s %6s %12s %12s %12s %12s %6s\n", "inner size", "depth", "image",
              "size change", "handled", "Qt alone", "render alone", "ratio");
  QElapsedTimer clock;
  for (const auto& size : sizes) {
    for (int depth : depths) {
      shell::Iterations = depth;
      double change = 1e30, render = 1e30, dispatchOnly = 1e30, windowAlone = 1e30;
      for (int run = 0; run < kRuns; ++run) {
        // A width one pixel apart each time: a real size change, the same image side.
        narrower = 1 - narrower;
        qt::toolkit.window->resize(size[0] - narrower, size[1]);
        // The window system hands the new size over; the size change waits in the queue.
        while (PendingEventCount() == 0 && HandleSystemMessage(false)) {
        }
        if (InnerWidth(kMainWindow) != size[0] - narrower || InnerHeight(kMainWindow) != size[1] ||
            PendingEventCount() == 0) {
          std::fprintf(stderr, "the window could not be made %dx%d: the screen is too small\n",
                       size[0], size[1]);
          return 1;
        }
        const int paints = counter.paints;
        clock.start();
        // What the event loop does with the size change, then the paint it asked for.
        while (PendingEventCount() > 0) DispatchEvent(FetchEvent());
        dispatchOnly = std::min(dispatchOnly, clock.nsecsElapsed() / 1e6);
        while (HandleSystemMessage(false)) {
        }
        change = std::min(change, clock.nsecsElapsed() / 1e6);
        if (counter.paints == paints) {
          std::fprintf(stderr, "the image view was not painted\n");
          return 1;
        }

        // The window alone: the same size change with the program's event dropped, so Qt
        // lays out and paints the window at its new size around the image it has.
        narrower = 1 - narrower;
        qt::toolkit.window->resize(size[0] - narrower, size[1]);
        while (PendingEventCount() == 0 && HandleSystemMessage(false)) {
        }
        ClearEvents();
        clock.start();
        while (HandleSystemMessage(false)) {
        }
        windowAlone = std::min(windowAlone, clock.nsecsElapsed() / 1e6);

        clock.start();
        RasterImage image = RenderSnowflake(depth);
        render = std::min(render, clock.nsecsElapsed() / 1e6);
        ReleaseRasterImage(image);
      }
      std::printf("%4dx%-6d %5d %6d %9.2f ms %9.2f ms %9.2f ms %9.2f ms %5.2fx\n", size[0], size[1],
                  depth, shell::SnowflakeImage.width, change, dispatchOnly, windowAlone, render,
                  change / render);
    }
  }
  ShutDownQuillane();
  return 0;
}
