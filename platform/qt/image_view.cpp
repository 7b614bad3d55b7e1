// The image view: a RasterImage's own memory on screen, one image pixel to one pixel.
//
// Implemented: a QImage laid over the memory as it lies (blue-green-red bytes, rows
// top-down, each `stride` bytes apart), so giving the view an image copies nothing, and a
// paint converts only the part it repaints into the screen's format. Clicks do nothing.
#include <QPaintEvent>
#include <QPainter>

#include "platform/qt/toolkit.h"

namespace qt {

ImageView::ImageView(QWidget* parent) : QWidget(parent) {
  // Every pixel of the view is the image's: nothing to fill behind it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ImageView::SetImage(const RasterImage& image) {
  if (image.pixels == nullptr || image.width <= 0 || image.height <= 0) {
    image_ = QImage();
  } else {
    // The const constructor never writes to the memory, and the QImage does not own it.
    const uchar* bits = image.pixels.get();
    image_ = QImage(bits, image.width, image.height, static_cast<qsizetype>(image.stride),
                    QImage::Format_BGR888);
  }
  resize(image.width, image.height);
  update();
}

void ImageView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QRect area = event->rect();
  if (image_.isNull()) {
    painter.fillRect(area, palette().window());
    return;
  }
  painter.drawImage(area.topLeft(), image_, area);
}

}  // namespace qt

using namespace qt;

void CreateImageView(int control, int x, int y, int width, int height, const RasterImage& image) {
  if (toolkit.window == nullptr || control < 0 || control >= kControlCount) return;
  delete toolkit.controls[control];
  auto* view = new ImageView(toolkit.window);
  toolkit.controls[control] = view;
  view->setGeometry(x, y, width, height);
  view->SetImage(image);
  view->show();
}

void SetImageViewImage(int control, const RasterImage& image) {
  if (auto* view = dynamic_cast<ImageView*>(ControlWidget(control))) view->SetImage(image);
}
