// What a screen reader is given on Qt: the tree of accessible objects that Qt serves to
// AT-SPI (Orca reads it) and to any other assistive technology.
//
// Implemented: the window is a frame named by its title. The spin box's field is named
// by the label the program gives it (SetControlLabel), as one line: the label is its
// buddy, and since the label is no sibling of the field inside the spin box (where Qt
// looks for a buddy's text), the field also carries the label's text as its name. The spin
// box is a spin button of that name holding the field and the two arrows, which carry the
// names the program gives them (NameSpinArrows). The picture is a graphic named by what it shows, in the
// words the program gives (SetImageViewName), and each new name raises Qt's name-change
// event (AT-SPI's accessible-name property change), so a screen reader that follows the
// picture hears it. The check boxes and the push button are named by their captions; the
// status field's name is its text, inside the status bar, and QLabel raises the name
// change with every new text.
// Nothing here changes a pixel: names are not drawn.
#include <QAccessible>
#include <QAccessibleWidget>

#include "backends/qt/toolkit.h"
#include "text/format.h"

namespace qt {

namespace {

// The dynamic property that holds the picture's name.
constexpr char kPictureName[] = "quillanePictureName";

// The picture: a graphic whose name is what it shows.
class PictureInterface : public QAccessibleWidget {
 public:
  explicit PictureInterface(QWidget* view) : QAccessibleWidget(view, QAccessible::Graphic) {}
  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name) return widget()->property(kPictureName).toString();
    return QAccessibleWidget::text(kind);
  }
};

// The spin box: one spin button named as its field, holding the field and the arrows.
class SpinInterface : public QAccessibleWidget {
 public:
  explicit SpinInterface(QWidget* spin) : QAccessibleWidget(spin, QAccessible::SpinBox) {}
  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name) {
      return static_cast<SpinBox*>(widget())->Field()->accessibleName();
    }
    return QAccessibleWidget::text(kind);
  }
};

QAccessibleInterface* MakeInterface(const QString&, QObject* object) {
  // The top-level window is a frame named by its title (a plain widget would be a filler).
  if (auto* window = dynamic_cast<MainWindow*>(object)) {
    return new QAccessibleWidget(window, QAccessible::Window);
  }
  if (auto* view = dynamic_cast<ImageView*>(object)) return new PictureInterface(view);
  if (auto* spin = dynamic_cast<SpinBox*>(object)) return new SpinInterface(spin);
  return nullptr;
}

}  // namespace

void InstallAccessibleInterfaces() {
  static bool installed = false;
  if (installed) return;
  QAccessible::installFactory(MakeInterface);
  installed = true;
}

void NameSpinBox(SpinBox* spin, QLabel* label) {
  if (label == nullptr) return;
  label->setBuddy(spin->Field());
  spin->Field()->setAccessibleName(ToQString(OneLine(ToU16(label->text()))));
}

void NamePicture(ImageView* view, const std::u16string& text) {
  const QString name = ToQString(text);
  if (view->property(kPictureName).toString() == name) return;
  view->setProperty(kPictureName, name);
  QAccessibleEvent renamed(view, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&renamed);
}

}  // namespace qt

void NameSpinArrows(int control, const std::u16string& up, const std::u16string& down) {
  auto* spin = dynamic_cast<qt::SpinBox*>(qt::ControlWidget(control));
  if (spin == nullptr) return;
  spin->Arrow(true)->setAccessibleName(qt::ToQString(up));
  spin->Arrow(false)->setAccessibleName(qt::ToQString(down));
}

void SetControlLabel(int field, int label) {
  auto* text = qobject_cast<QLabel*>(qt::ControlWidget(label));
  auto* spin = dynamic_cast<qt::SpinBox*>(qt::ControlWidget(field));
  if (text != nullptr && spin != nullptr) qt::NameSpinBox(spin, text);
}
