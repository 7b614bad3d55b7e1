// The image view: a RasterImage's own memory on screen, one image pixel to one device
// pixel.
//
// Implemented: a QImage laid over the memory as it lies (blue-green-red bytes, rows
// top-down, each `stride` bytes apart), so giving the view an image copies nothing, and a
// paint converts only the part it repaints into the screen's format: by a loop of its own
// into the window's 32-bit picture where Qt paints with its raster engine (every platform
// but OpenGL ones), else by Qt's drawImage in device pixels, each image pixel taken as it
// is. The QImage carries the device pixel ratio (Wayland's output scale, toolkit.h), so
// that Qt too counts one image pixel as one device pixel. At a fractional ratio (1.25)
// the image's corner, a whole device pixel, is mostly not on a Qt pixel's edge: the view
// covers it in whole Qt pixels and the image is put at its own device pixel inside.
// Clicks do nothing.
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QtEndian>
#include <cstring>

#include "backends/qt/toolkit.h"

namespace qt {

ImageView::ImageView(QWidget* parent) : QWidget(parent) {
  // Every pixel of the view is the image's: nothing to fill behind it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ImageView::SetImage(const RasterImage& image) {
  if (image.pixels == nullptr || image.width <= 0 || image.height <= 0) {
    image_ = QImage();
    device_.setSize(QSize(0, 0));
  } else {
    // The const constructor never writes to the memory, and the QImage does not own it.
    const uchar* bits = image.pixels.get();
    image_ = QImage(bits, image.width, image.height, static_cast<qsizetype>(image.stride),
                    QImage::Format_BGR888);
    image_.setDevicePixelRatio(DeviceRatio());
    device_.setSize(QSize(image.width, image.height));
  }
  setGeometry(ToCoveringQtRect(device_));
  update();
}

void ImageView::Place(const QRect& device) {
  device_ = device;
  setGeometry(ToCoveringQtRect(device_));
}

namespace {

// Copies the part `region` (view coordinates, Qt's pixels) of the image into a 32-bit
// picture that the painter's raster engine paints on, with nothing of Qt's in between: Qt
// converts 24-bit blue-green-red by a general path, some eight times slower than this plain
// loop. `corner` is the image's corner from the view's, in device pixels. The painter's
// transform must scale by the image's device pixel ratio and put the corner on a whole
// pixel of the picture. False, with nothing painted, where the painter paints on anything
// else.
bool CopyIntoRasterTarget(QPainter& painter, const QImage& image, QPointF corner,
                          const QRegion& region) {
  QPaintEngine* engine = painter.paintEngine();
  if (engine == nullptr || engine->type() != QPaintEngine::Raster) return false;
  auto* target = dynamic_cast<QImage*>(engine->paintDevice());
  if (target == nullptr) return false;
  const QImage::Format format = target->format();
  if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
      format != QImage::Format_ARGB32_Premultiplied) {
    return false;
  }
  const QTransform transform = painter.deviceTransform();
  if (transform.type() > QTransform::TxScale) return false;
  const qreal ratio = image.devicePixelRatio();
  if (!qFuzzyCompare(transform.m11(), ratio) || !qFuzzyCompare(transform.m22(), ratio)) {
    return false;
  }
  // The image's corner in the picture.
  const QPointF place(transform.dx() + corner.x(), transform.dy() + corner.y());
  const QPoint offset(qRound(place.x()), qRound(place.y()));
  if (qAbs(place.x() - offset.x()) > 1e-6 || qAbs(place.y() - offset.y()) > 1e-6) return false;
  // What the view may paint, in image pixels: the exposed part of the image (every device
  // pixel a Qt pixel of it touches), within the window's share for this widget (the system
  // clip, in the target's coordinates) and the target.
  QRegion allowed;
  for (const QRect& rect : region) {
    allowed += transform.mapRect(QRectF(rect)).toAlignedRect().translated(-offset);
  }
  allowed &= image.rect();
  const QRegion system = engine->systemClip();
  if (!system.isEmpty()) allowed &= system.translated(-offset);
  allowed &= target->rect().translated(-offset);
  // constBits, not bits: the engine writes into this memory, and bits() could copy it.
  auto* bits = const_cast<uchar*>(target->constBits());
  const qsizetype targetStride = target->bytesPerLine();
  for (const QRect& rect : allowed) {
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
      const uchar* from = image.constScanLine(y) + 3 * static_cast<qsizetype>(rect.left());
      auto* to = reinterpret_cast<quint32*>(bits + (y + offset.y()) * targetStride) +
                 (rect.left() + offset.x());
      // Four bytes from each pixel on are blue, green, red and the next pixel's blue; the
      // last of them becomes the opaque alpha. The row's last pixel is read byte by byte,
      // as four bytes from it could lie beyond the image's memory.
      const int last = rect.width() - 1;
      for (int x = 0; x < last; ++x, from += 3) {
        quint32 pixel;
        std::memcpy(&pixel, from, sizeof pixel);
        to[x] = qFromLittleEndian(pixel) | 0xFF000000u;
      }
      to[last] = 0xFF000000u | static_cast<quint32>(from[2]) << 16 |
                 static_cast<quint32>(from[1]) << 8 | from[0];
    }
  }
  return true;
}

}  // namespace

void ImageView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  if (image_.isNull()) {
    painter.fillRect(event->rect(), palette().window());
    return;
  }
  const qreal ratio = image_.devicePixelRatio();
  // The image's corner from the view's, in device pixels: 0 but at a fractional ratio.
  const QPointF corner = QPointF(device_.topLeft()) - QPointF(pos()) * ratio;
  // What the view covers beyond the image, at a fractional ratio, is the window's.
  if (!corner.isNull() || QSizeF(size()) * ratio != QSizeF(device_.size()) ||
      device_.size() != image_.size()) {
    painter.fillRect(event->rect(), palette().window());
  }
  if (CopyIntoRasterTarget(painter, image_, corner, event->region())) return;
  // Elsewhere Qt draws it, in device pixels, each image pixel as it is: a ratio of 1.25
  // would otherwise have the image filtered wherever its corner is not on a Qt pixel.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.setWorldTransform(QTransform::fromScale(1 / ratio, 1 / ratio));
  QImage devicePixels = image_;
  devicePixels.setDevicePixelRatio(1);
  painter.drawImage(corner, devicePixels);
}

}  // namespace qt

using namespace qt;

void CreateImageView(int control, int x, int y, int width, int height, const RasterImage& image) {
  if (toolkit.window == nullptr || control < 0 || control >= kMaxControls) return;
  delete toolkit.controls[control];
  auto* view = new ImageView(toolkit.window);
  toolkit.controls[control] = view;
  view->Place(QRect(x, y, width, height));
  view->SetImage(image);
  view->show();
}

void SetImageViewImage(int control, const RasterImage& image) {
  if (auto* view = dynamic_cast<ImageView*>(ControlWidget(control))) view->SetImage(image);
}

void SetImageViewName(int control, const std::u16string& name) {
  if (auto* view = dynamic_cast<ImageView*>(ControlWidget(control))) NamePicture(view, name);
}
