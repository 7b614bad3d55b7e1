// Measures, under Wine, what a size change of the real window costs the program: the event
// handled (re-layout, render, the image handed to the view) and the window painted, beside
// the render alone, at inner sizes of 1920 × 1080 and 3840 × 2160. Least of the runs, in ms.
//
//   scripts/lib/wine-gui-run --prefix build/windows/wine-prefix-gui-96 --screen 4000x2400
//     build/windows/tests/gui/win32/win32_resize_timing.exe   (one line)
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "app/event_loop.h"
#include "app/event_queue.h"
#include "app/main_window.h"
#include "app/program_state.h"
#include "app/quillane_main.h"
#include "app/render.h"
#include "platform/window.h"
#include "win32_driver_parts.h"

namespace {

double Now() {
  LARGE_INTEGER count, frequency;
  QueryPerformanceCounter(&count);
  QueryPerformanceFrequency(&frequency);
  return 1000.0 * static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The window's frame for an inner size, set as a drag of the frame would set it.
void SetInnerSize(int width, int height) {
  HWND window = win32_driver::MainWindow();
  RECT frame = {0, 0, width, height};
  AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
  SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

int main() {
  // Inside the measurement the events are run by hand; elsewhere as the loop would.
  SetHeldThreadStep([] {
    while (PendingEventCount() > 0) DispatchEvent(FetchEvent());
  });
  if (!StartQuillane()) return 1;
  win32_driver::PumpUntilIdle();
  DrainEvents();
  const int sizes[][2] = {{1920, 1080}, {3840, 2160}};
  const int depths[] = {0, 5};
  constexpr int kRuns = 15;
  int narrower = 0;  // alternates over every run, so each one changes the size
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  std::printf("%-11s %5s %6s %12s %12s\n", "inner size", "depth", "image", "size change",
              "render alone");
  for (const auto& size : sizes) {
    for (int depth : depths) {
      shell::Iterations = depth;
      double change = 1e30, render = 1e30;
      for (int run = 0; run < kRuns; ++run) {
        // A width one pixel apart each time: a real size change, the same image side.
        narrower = 1 - narrower;
        SetInnerSize(size[0] - narrower, size[1]);
        if (InnerWidth(kMainWindow) != size[0] - narrower || InnerHeight(kMainWindow) != size[1]) {
          std::fprintf(stderr, "the window could not be made %dx%d: the screen is too small\n",
                       size[0], size[1]);
          return 1;
        }
        if (PendingEventCount() == 0) {
          std::fprintf(stderr, "the size change raised no event\n");
          return 1;
        }
        const double start = Now();
        // What the event loop does with the size change, then the paint it asked for.
        while (PendingEventCount() > 0) DispatchEvent(FetchEvent());
        RedrawWindow(win32_driver::MainWindow(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        GdiFlush();
        change = std::min(change, Now() - start);

        const double renderStart = Now();
        RasterImage image = RenderSnowflake(depth);
        render = std::min(render, Now() - renderStart);
        ReleaseRasterImage(image);
        win32_driver::PumpUntilIdle();
      }
      std::printf("%4dx%-6d %5d %6d %9.2f ms %9.2f ms\n", size[0], size[1], depth,
                  shell::SnowflakeImage.width, change, render);
    }
  }
  ShutDownQuillane();
  return 0;
}
