// The GUI suite's driver for the Qt back end: Qt's test functions on the real widgets,
// the program running in this process on whichever platform QT_QPA_PLATFORM names.
//
// Places and sizes are the program's device pixels: Qt's times the device pixel ratio
// (Wayland's output scale). Input goes in as the window system would hand it over: mouse
// clicks at the middle of a control, key presses to the widget that has the focus (or the
// spin field), the close box and the frame through the window's own platform window. The
// folder chooser is Qt's own dialog, answered through its name field and the Return key;
// the status timer fires by the timer event Qt itself would send it.
#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>
#include <QWindow>
#include <map>

#include "app/event_loop.h"
#include "app/event_queue.h"
#include "app/program_state.h"
#include "app/quillane_main.h"
#include "geometry/window_layout.h"
#include "backends/qt/toolkit.h"
#include "tests/gui/gui_driver.h"

namespace {

QWidget* Widget(int control) {
  QWidget* widget = qt::ControlWidget(control);
  if (widget == nullptr) ADD_FAILURE() << "no control " << control;
  return widget;
}

// Letters as key presses; those beyond the keyboard's keys arrive as text alone, as an
// input method hands them over.
void TypeInto(QWidget* target, std::u16string_view typed) {
  for (const char16_t c : typed) {
    if (c >= u' ' && c < 0x7F) {
      QTest::keyClick(target, static_cast<char>(c));
    } else {
      QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(QChar(c)), Qt::NoModifier);
    }
  }
}

// The status timer's tick, as Qt's event dispatcher delivers it; nothing when it is off.
void TickStatusTimer() {
  const auto found = qt::toolkit.timers.find(0);
  if (found == qt::toolkit.timers.end() || !found->second->isActive()) return;
  QTimerEvent tick(found->second->timerId());
  QCoreApplication::sendEvent(found->second, &tick);
}

// Calls `act` on the next top-level widget of type T that shows, once it is up.
template <typename T>
class OnNextShown : public QObject {
 public:
  explicit OnNextShown(std::function<void(T*)> act) : act_(std::move(act)) {
    qApp->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && act_) {
      if (T* shown = qobject_cast<T*>(watched); shown != nullptr && shown->isWindow()) {
        // Inside the dialog's own loop, once it has finished showing.
        QTimer::singleShot(0, shown, [shown, act = std::move(act_)] { act(shown); });
        act_ = nullptr;
        qApp->removeEventFilter(this);
      }
    }
    return false;
  }

 private:
  std::function<void(T*)> act_;
};

DriverRect Device(const QRect& qtRect) {
  const QRect r = qt::ToDeviceRect(qtRect);
  return {r.x(), r.y(), r.width(), r.height()};
}

// The name changes Qt announced, by object, as its platform layer hands them to AT-SPI.
std::map<const QObject*, int> renames;
QAccessible::UpdateHandler platformHandler = nullptr;

void CountRenames(QAccessibleEvent* event) {
  if (event->type() == QAccessible::NameChanged) ++renames[event->object()];
  if (platformHandler != nullptr) platformHandler(event);
}

class QtDriver : public GuiDriver {
 public:
  QtDriver() {
    renames.clear();
    StartQuillane();
    // A compositor with no seat (weston's headless back end) gives no window the keyboard:
    // the window is made active as a compositor makes it when it gives it the keyboard.
    // One with a seat (sway) gives it a little later, and may take it from the window of
    // the test before only then, which leaves no window active: until the window stays
    // active (a second at most).
    if (QGuiApplication::platformName() == u"wayland" && qt::toolkit.window != nullptr) {
      for (int wait = 0; wait < 50 && QApplication::activeWindow() != qt::toolkit.window;
           ++wait) {
        if (QApplication::activeWindow() == nullptr) {
          // Qt 6.5 deprecates this for activateWindow(), which asks the compositor: one
          // with no seat never answers.
          QT_WARNING_PUSH
          QT_WARNING_DISABLE_DEPRECATED
          QApplication::setActiveWindow(qt::toolkit.window);
          QT_WARNING_POP
        }
        QTest::qWait(20);
      }
    }
    DrainEvents();
    // The program lays out and renders at the ratio its window has, or nothing it shows
    // is at its place.
    if (qt::toolkit.window != nullptr &&
        qt::toolkit.window->devicePixelRatio() != qt::DeviceRatio()) {
      ADD_FAILURE() << "the window is at a device pixel ratio of "
                    << qt::toolkit.window->devicePixelRatio() << ", the program at "
                    << qt::DeviceRatio();
    }
  }
  ~QtDriver() override {
    pendingAnswer_.reset();
    ShutDownQuillane();
    ClearEvents();
  }

  void Settle() override {
    for (int kind = FetchEvent(); kind != kNothingPending; kind = FetchEvent()) {
      DispatchEvent(kind);
    }
  }

  void Click(int control) override {
    QWidget* widget = Widget(control);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
    Settle();
  }
  void ClickSpinArrow(bool up) override {
    QWidget* arrow = qt::Spin()->Arrow(up);
    QTest::mouseClick(arrow, Qt::LeftButton, Qt::NoModifier, arrow->rect().center());
    Settle();
  }
  void ReplaceSpinText(std::u16string_view typed) override {
    QLineEdit* field = qt::Spin()->Field();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    if (typed.empty()) {
      QTest::keyClick(field, Qt::Key_Delete);
    } else {
      TypeInto(field, typed);
    }
    Settle();
  }
  void Type(std::u16string_view typed) override {
    TypeInto(QApplication::focusWidget(), typed);
    Settle();
  }
  void Press(DriverKey key) override {
    static constexpr Qt::Key keys[] = {Qt::Key_Up,      Qt::Key_Down,      Qt::Key_Tab,
                                       Qt::Key_Backtab, Qt::Key_Backspace, Qt::Key_Delete,
                                       Qt::Key_Home,    Qt::Key_End};
    const Qt::KeyboardModifiers modifiers =
        key == DriverKey::ShiftTab ? Qt::ShiftModifier : Qt::NoModifier;
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused != nullptr ? focused : qt::toolkit.window, keys[static_cast<int>(key)],
                    modifiers);
    Settle();
  }
  void ResizeInner(int width, int height) override {
    // The window system's own limits apply, the smallest size among them.
    qt::toolkit.window->resize(qt::ToQtSize(width), qt::ToQtSize(height));
    Settle();
  }
  void Minimise() override {
    qt::toolkit.window->showMinimized();
    Settle();
  }
  void Restore() override {
    qt::toolkit.window->showNormal();
    Settle();
  }
  void RequestClose() override {
    qt::toolkit.window->windowHandle()->close();
    Settle();
  }

  // Places and sizes in device pixels, as the program lays out: Qt's times the ratio.
  // The image view is where its image lies, which may be inside its Qt rectangle.
  DriverRect ControlRect(int control) override {
    if (auto* view = dynamic_cast<qt::ImageView*>(Widget(control))) {
      const QRect r = view->DeviceRect();
      return {r.x(), r.y(), r.width(), r.height()};
    }
    return Device(Widget(control)->geometry());
  }
  DriverRect WindowFrame() override { return Device(qt::toolkit.window->frameGeometry()); }
  DriverRect Screen() override { return Device(QGuiApplication::primaryScreen()->geometry()); }
  int InnerWidth() override { return qt::ToDevicePixels(qt::toolkit.window->width()); }
  int InnerHeight() override { return qt::ToDevicePixels(qt::toolkit.window->height()); }
  std::u16string Text(int control) override {
    QWidget* widget = Widget(control);
    if (auto* spin = dynamic_cast<qt::SpinBox*>(widget))
      return spin->Field()->text().toStdU16String();
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text().toStdU16String();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      return button->text().toStdU16String();
    }
    return {};
  }
  bool Checked(int control) override {
    auto* button = qobject_cast<QAbstractButton*>(Widget(control));
    return button != nullptr && button->isChecked();
  }
  bool Enabled(int control) override { return Widget(control)->isEnabled(); }
  int FocusedControl() override {
    const QWidget* focused = QApplication::focusWidget();
    for (int control = 0; control < kControlCount; ++control) {
      const QWidget* widget = qt::ControlWidget(control);
      if (focused != nullptr && widget != nullptr &&
          (focused == widget || widget->isAncestorOf(focused))) {
        return control;
      }
    }
    return -1;
  }
  std::u16string Status() override { return qt::toolkit.statusField->text().toStdU16String(); }
  // The tree AT-SPI serves: Qt's accessible interface of each widget.
  std::u16string AccessibleName(int part) override {
    QWidget* widget = Part(part);
    QAccessibleInterface* object = QAccessible::queryAccessibleInterface(widget);
    if (object == nullptr) return u"(no accessible object)";
    return object->text(QAccessible::Name).toStdU16String();
  }
  // Found as a test tool finds a widget: among the window's children, by its object name.
  std::u16string AutomationId(int control) override {
    QWidget* widget = Widget(control);
    if (widget == nullptr) return u"(no widget)";
    const QString name = widget->objectName();
    if (qt::toolkit.window->findChild<QWidget*>(name) != widget) return u"(not found by its name)";
    return name.toStdU16String();
  }
  // Qt hands its events on only while an assistive technology is active, which no
  // platform but the desktop's (xcb, wayland: AT-SPI) makes it.
  int NameChangeEvents(int part) override {
    if (!QAccessible::isActive()) return -1;
    const auto found = renames.find(Part(part));
    return found == renames.end() ? 0 : found->second;
  }
  RasterImage ImageOnScreen() override {
    // The window painted afresh into a picture of its own format, in device pixels, and
    // of it the image view's place: at a fractional ratio the view's Qt rectangle is a
    // little larger than its image.
    auto* view = dynamic_cast<qt::ImageView*>(Widget(kImageView));
    if (view == nullptr) return {};
    const QImage shown = qt::toolkit.window->grab()
                             .toImage()
                             .copy(view->DeviceRect())
                             .convertToFormat(QImage::Format_RGB32);
    RasterImage image;
    if (shown.isNull() || !CreateRasterImage(image, shown.width(), shown.height(), kWhite)) {
      return image;
    }
    for (int y = 0; y < shown.height(); ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(shown.constScanLine(y));
      std::uint8_t* row = image.Row(y);
      for (int x = 0; x < shown.width(); ++x) {
        row[3 * x] = static_cast<std::uint8_t>(qBlue(line[x]));
        row[3 * x + 1] = static_cast<std::uint8_t>(qGreen(line[x]));
        row[3 * x + 2] = static_cast<std::uint8_t>(qRed(line[x]));
      }
    }
    return image;
  }

  void AnswerFolderChooser(std::u16string_view folder,
                           std::function<void()> beforeConfirming) override {
    const QString answer = QString::fromStdU16String(std::u16string(folder));
    // One answer waits at a time, and none outlives the driver: a chooser that never
    // opened (Save disabled) must not be answered by a later test's.
    pendingAnswer_ = std::make_unique<OnNextShown<QFileDialog>>(
        [this, answer, beforeConfirming](QFileDialog* dialog) {
          if (answer.isEmpty()) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            return;
          }
          auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
          ASSERT_NE(name, nullptr);
          // Set, not typed: typing opens the dialog's completer, which would take the Return.
          name->setText(answer);
          // Qt's dialog checks the folder when it is confirmed and refuses one that is gone,
          // so what the suite does "just before confirming" comes right after: the dialog
          // has accepted but not yet returned to the program.
          QObject::connect(dialog, &QDialog::accepted, dialog, [this, beforeConfirming] {
            insideChooser_ = true;
            if (beforeConfirming) beforeConfirming();
            insideChooser_ = false;
          });
          QTest::keyClick(name, Qt::Key_Return);
        });
  }
  // Under Wayland the compositor places every window, and a client cannot ask it to
  // restore one from minimised (xdg-shell has no request for that).
  std::string NoPlacement() override {
    return QGuiApplication::platformName() == u"wayland" ? "the compositor places windows" : "";
  }
  std::string NoMinimise() override {
    return QGuiApplication::platformName() == u"wayland"
               ? "xdg-shell lets a client minimise its window but not restore it"
               : "";
  }
  double ToolkitPixel() override { return qt::DeviceRatio(); }
  void FireStatusTimer() override {
    TickStatusTimer();
    if (!insideChooser_) Settle();
  }

 private:
  static QWidget* Part(int part) {
    if (part == kUpArrow || part == kDownArrow) return qt::Spin()->Arrow(part == kUpArrow);
    if (part == kStatusLine) return qt::toolkit.statusField;
    if (part == kIterationsSpin) return qt::Spin()->Field();
    return Widget(part);
  }

  std::unique_ptr<QObject> pendingAnswer_;
  bool insideChooser_ = false;
};

}  // namespace

std::unique_ptr<GuiDriver> MakeGuiDriver() { return std::make_unique<QtDriver>(); }

ProgramRun RunWholeProgram(bool failWindowCreation) {
  // Qt offers no public way to take the screen away, the system's reason to refuse the
  // window; a window of the back end's already standing is its other reason, and the
  // program sees the same refusal. Never shown, it is no window the user could see.
  std::unique_ptr<qt::MainWindow> standing;
  if (failWindowCreation) {
    standing = std::make_unique<qt::MainWindow>();
    qt::toolkit.window = standing.get();
  }
  ProgramRun run;
  // The user of this run: closes every message box with its OK button, noting it, and
  // closes the window with its close box once it is open.
  QTimer user;
  QObject::connect(&user, &QTimer::timeout, [&run] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      run.messageBoxes.push_back(
          {box->windowTitle().toStdU16String(), box->text().toStdU16String()});
      QAbstractButton* ok = box->button(QMessageBox::Ok);
      QTest::mouseClick(ok, Qt::LeftButton, Qt::NoModifier, ok->rect().center());
      return;
    }
    if (qt::toolkit.window != nullptr && qt::toolkit.window->isVisible()) {
      run.windowOpened = true;
      qt::toolkit.window->windowHandle()->close();
    }
  });
  user.start(20);
  run.exitCode = QuillaneMain();
  user.stop();
  if (standing != nullptr) qt::toolkit = qt::Toolkit{};
  run.renders = shell::RenderCount;
  return run;
}

int main(int argc, char** argv) {
  // As the program's own entry: one image pixel to one screen pixel.
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  QApplication application(argc, argv);
  platformHandler = QAccessible::installUpdateHandler(CountRenames);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
