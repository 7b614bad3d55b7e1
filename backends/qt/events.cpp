// The one place where Qt's signals and events become the program's events, and the
// handling of system messages that the event queue asks for.
//
// Implemented: a click of a check box or the push button (type 0, after the toggle); every
// change of the spin field's text, typed, stepped or set by the program (kChangeType); a
// timer's tick; the close box as a close request (the window stays); a change of the
// inner size, and the restore after a minimise, as a size change. Not raised: anything of
// the image view or the label, and nothing while the window is minimised. Qt never holds the thread
// from the program's loop, so the held-thread step is never called.
#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWindowStateChangeEvent>

#include "app/event_queue.h"
#include "backends/qt/toolkit.h"

namespace qt {
namespace {

class WindowEventFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = static_cast<QWidget*>(watched);
    switch (event->type()) {
      case QEvent::Close:
        if (toolkit.closing) break;
        // The window stays until the program ends; the program decides.
        event->ignore();
        RaiseEvent({kCloseRequest, kMainWindow, 0, 0});
        return true;
      case QEvent::Resize:
        if (!window->isMinimized()) RaiseEvent({kSizeChange, kMainWindow, 0, 0});
        break;
      case QEvent::WindowStateChange: {
        // Coming back from the task bar keeps the size, so Qt sends no resize; the program
        // lays out and renders anew all the same, as on every restore.
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        if ((change->oldState() & Qt::WindowMinimized) && !window->isMinimized()) {
          RaiseEvent({kSizeChange, kMainWindow, 0, 0});
        }
        break;
      }
      default:
        break;
    }
    return false;
  }
};

}  // namespace

void HookWindowEvents(MainWindow* window) {
  window->installEventFilter(new WindowEventFilter(window));
}

void HookSpinBox(SpinBox* spin, int control) {
  QObject::connect(spin->Field(), &QLineEdit::textChanged, spin, [control] {
    RaiseEvent({kControlEvent, kMainWindow, control, kChangeType});
  });
}

void HookButton(QAbstractButton* button, int control) {
  // clicked comes after a check box has toggled, for the mouse and the space bar alike,
  // and never for the program's own setChecked.
  QObject::connect(button, &QAbstractButton::clicked, button, [control] {
    RaiseEvent({kControlEvent, kMainWindow, control, 0});
  });
}

void HookTimer(QTimer* timer, int window, int number) {
  QObject::connect(timer, &QTimer::timeout, timer, [window, number] {
    RaiseEvent({kTimerEvent, window, number, 0});
  });
}

}  // namespace qt

bool HandleSystemMessage(bool wait) {
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  if (dispatcher == nullptr) return false;
  QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents;
  if (wait) flags |= QEventLoop::WaitForMoreEvents;
  // Qt handles everything that waits in one go; it answers whether there was anything.
  return dispatcher->processEvents(flags);
}

// The system never keeps the thread from the program's loop here.
void SetHeldThreadStep(void (*)()) {}
