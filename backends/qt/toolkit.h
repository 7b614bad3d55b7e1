// What the files of the Qt window back end share: the widgets of window 0 and its
// controls, and the hookups through which events.cpp feeds the program's queue.
#pragma once

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QWidget>
#include <QtMath>
#include <map>
#include <string>

#include "platform/window.h"

class QStatusBar;
class QTimer;

namespace qt {

inline QString ToQString(const std::u16string& text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::u16string ToU16(const QString& text) { return text.toStdU16String(); }

// Device pixels per Qt pixel: 1 under X11, where Qt draws one pixel per screen pixel;
// under Wayland the scale of the output the window is on, which Qt keeps even with its own
// scaling off (main.cpp): a whole number, the compositor's, or where Qt learns the output's
// exact scale once the window is on it (Qt 6.5 and later), that scale, such as 1.25. It is
// measured with the display's resolution (display.cpp) and kept: a window moved to another
// output keeps its layout. The program lays out and draws in device pixels; a widget's
// geometry is given to Qt in its own pixels, the device's divided by this.
qreal DeviceRatio();
// Device pixels into Qt's and back. A place is divided rounding down; at a whole ratio
// every place of the program's layout is a multiple of it, so nothing is lost.
inline int ToQtPixels(int device) { return qFloor(device / DeviceRatio()); }
// A size rounds up, so that every device pixel of it has a place.
inline int ToQtSize(int device) { return device > 0 ? qCeil(device / DeviceRatio()) : device; }
inline int ToDevicePixels(int qtPixels) { return qRound(qtPixels * DeviceRatio()); }
// A rectangle in device pixels as Qt's: its edges divided.
inline QRect ToQtRect(int x, int y, int width, int height) {
  const int left = ToQtPixels(x), top = ToQtPixels(y);
  return {left, top, ToQtPixels(x + width) - left, ToQtPixels(y + height) - top};
}
// The Qt rectangle that covers every device pixel of a rectangle in device pixels.
inline QRect ToCoveringQtRect(const QRect& device) {
  const int left = ToQtPixels(device.x()), top = ToQtPixels(device.y());
  return {left, top, ToQtSize(device.x() + device.width()) - left,
          ToQtSize(device.y() + device.height()) - top};
}
inline QRect ToDeviceRect(const QRect& r) {
  const int left = ToDevicePixels(r.x()), top = ToDevicePixels(r.y());
  return {left, top, ToDevicePixels(r.x() + r.width()) - left,
          ToDevicePixels(r.y() + r.height()) - top};
}

// The program's top-level window: a plain widget whose children sit where the program
// puts them, with the status bar held along its bottom edge.
class MainWindow : public QWidget {
 public:
  MainWindow();
  void PlaceStatusBar();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  bool framed_ = false;  // the window manager's frame has been seen and centred once
};

// Window 0 where the resolution was read by showing it (display.cpp), handed over once;
// else null.
MainWindow* TakeWindowShownEarly();

// Places the window's outer frame in the middle of the primary screen.
void CentreWindow(QWidget* window, QSize outer);

// The numeric spin box: a field that lets any text in and two arrow buttons beside it.
// Its value is the field's number when that is a whole number in range, else the value
// it held last.
class SpinBox : public QWidget {
 public:
  SpinBox(QWidget* parent, int lowest, int highest);

  QLineEdit* Field() const { return field_; }
  QToolButton* Arrow(bool up) const { return up ? up_ : down_; }
  int Value();
  void SetValue(int value);
  // One step up or down within the range; the new number is written into the field.
  void Step(int delta);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* field_;
  QToolButton* up_;
  QToolButton* down_;
  int lowest_, highest_;
  int last_;  // the value the spin box held last
};

// A static text that narrows its font where a line would not fit its width: the places
// and sizes are the program's, made for the Windows message font, and the desktop's font
// is often wider.
class FittingLabel : public QLabel {
 public:
  explicit FittingLabel(QWidget* parent);
  void SetCaption(const QString& text);

 protected:
  void resizeEvent(QResizeEvent* event) override;
};

// Narrows `widget`'s font, from its window's, until `text` fits `room` pixels.
void FitFont(QWidget* widget, const QString& text, int room);

// Shows a RasterImage's memory one image pixel to one device pixel.
// Shows a RasterImage's memory one image pixel to one device pixel, its corner on the
// device pixel the program placed it at: at a fractional ratio the widget covers a little
// more than the image, in whole Qt pixels, and paints the rest in the window's colour.
class ImageView : public QWidget {
 public:
  explicit ImageView(QWidget* parent);
  void SetImage(const RasterImage& image);
  // The view's place and size in the window, in device pixels; a new image gives it the
  // image's size.
  void Place(const QRect& device);
  QRect DeviceRect() const { return device_; }
  const QImage& Image() const { return image_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage image_;  // over the RasterImage's memory, not a copy
  QRect device_;  // where the image lies in the window, in device pixels
};

struct Toolkit {
  MainWindow* window = nullptr;
  QWidget* controls[kMaxControls] = {};
  QRect placed[kMaxControls];  // where the program put each control, in device pixels
  QStatusBar* statusBar = nullptr;
  FittingLabel* statusField = nullptr;
  std::map<int, QTimer*> timers;  // window 0's timers by number
  bool closing = false;           // CloseWindow lets the window's close through
};
extern Toolkit toolkit;

QWidget* ControlWidget(int control);
SpinBox* Spin();  // the spin box, or null before it exists

// accessibility.cpp: what a screen reader is given. The window's, the spin box's and the
// picture's accessible objects are made by a factory installed before the window
// exists. The spin box's field is named by its label (null: none), the arrows and the
// picture by the names the program gives them, the picture's announced when it changes.
void InstallAccessibleInterfaces();
void NameSpinBox(SpinBox* spin, QLabel* label);
void NamePicture(ImageView* view, const std::u16string& name);

// events.cpp: the one place that turns Qt's signals and events into the program's.
void HookWindowEvents(MainWindow* window);
void HookSpinBox(SpinBox* spin, int control);
void HookButton(QAbstractButton* button, int control);
void HookTimer(QTimer* timer, int window, int number);

}  // namespace qt
