// The controls of window 0 by number, and the status bar with its one field.
//
// Implemented: a two-line static text, the spin box (a field that takes any text, with
// two arrow buttons that take no focus; Up and Down in the field step as the arrows do),
// check boxes and a push button, each placed where the program says (in device pixels,
// given to Qt in its own, toolkit.h), no layout. Tab and Shift+Tab go through the controls
// that take the focus in the order of their creation, which is Qt's own focus chain. The
// status bar holds one label as wide as the bar. A caption that would not fit its control
// is set in a narrower font (FittingLabel).
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>

#include "geometry/caption_fit.h"
#include "backends/qt/toolkit.h"
#include "text/spin_field.h"

namespace qt {

SpinBox::SpinBox(QWidget* parent, int lowest, int highest)
    : QWidget(parent),
      field_(new QLineEdit(this)),
      up_(new QToolButton(this)),
      down_(new QToolButton(this)),
      lowest_(lowest),
      highest_(highest),
      last_(std::clamp(0, lowest, highest)) {
  field_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  setFocusProxy(field_);
  field_->installEventFilter(this);
  for (QToolButton* arrow : {up_, down_}) {
    arrow->setFocusPolicy(Qt::NoFocus);
    // Held down, an arrow steps again and again, as the system's spin boxes do.
    arrow->setAutoRepeat(true);
    // The field takes its value whenever its text changes; an arrow steps from that.
    const int delta = arrow == up_ ? 1 : -1;
    connect(arrow, &QToolButton::pressed, this, [this, delta] { Step(delta); });
  }
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  connect(field_, &QLineEdit::textChanged, this, [this](const QString& text) {
    last_ = SpinFieldValue(ToU16(text), lowest_, highest_, last_);
  });
}

int SpinBox::Value() {
  last_ = SpinFieldValue(ToU16(field_->text()), lowest_, highest_, last_);
  return last_;
}

void SpinBox::SetValue(int value) {
  last_ = std::clamp(value, lowest_, highest_);
  field_->setText(ToQString(SpinFieldDecimal(last_)));
}

void SpinBox::Step(int delta) {
  const int stepped = SpinFieldStep(Value(), delta, lowest_, highest_);
  last_ = stepped;
  // At an end of the range a field that already shows the number is left alone.
  const QString text = ToQString(SpinFieldDecimal(stepped));
  if (field_->text() != text) field_->setText(text);
}

void SpinBox::resizeEvent(QResizeEvent* event) {
  // The arrows take the right part of the box, one above the other, as wide as the
  // system's spin arrows are for a box of this height.
  const int arrowWidth = std::min(std::max(height() * 4 / 5, 8), width() / 2);
  const int fieldWidth = width() - arrowWidth;
  field_->setGeometry(0, 0, fieldWidth, height());
  up_->setGeometry(fieldWidth, 0, arrowWidth, height() / 2);
  down_->setGeometry(fieldWidth, height() / 2, arrowWidth, height() - height() / 2);
  QWidget::resizeEvent(event);
}

bool SpinBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == field_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      Step(key == Qt::Key_Up ? 1 : -1);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void FitFont(QWidget* widget, const QString& text, int room) {
  const QWidget* window = widget->window();
  QFont font = window != widget ? window->font() : QApplication::font();
  const QStringList lines = text.split(u'\n');
  const auto widest = [&lines](const QFont& f) {
    const QFontMetrics metrics(f);
    int width = 0;
    for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
    return width;
  };
  // Narrower a per cent of stretch at a time: glyph widths are rounded, not proportional.
  const double stretch = FittedCaptionSize(100, 1, [&](double percent) {
    QFont narrowed = font;
    if (percent < 100) narrowed.setStretch(static_cast<int>(percent));
    return room <= 0 || widest(narrowed) <= room;
  });
  if (stretch < 100) font.setStretch(static_cast<int>(stretch));
  widget->setFont(font);
}

FittingLabel::FittingLabel(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

void FittingLabel::SetCaption(const QString& text) {
  setText(text);
  FitFont(this, text, contentsRect().width() - 2 * margin());
}

void FittingLabel::resizeEvent(QResizeEvent* event) {
  FitFont(this, text(), contentsRect().width() - 2 * margin());
  QLabel::resizeEvent(event);
}

QWidget* ControlWidget(int control) {
  if (control < 0 || control >= kMaxControls) return nullptr;
  return toolkit.controls[control];
}

SpinBox* Spin() {
  for (QWidget* widget : toolkit.controls) {
    if (auto* spin = dynamic_cast<SpinBox*>(widget)) return spin;
  }
  return nullptr;
}

}  // namespace qt

using namespace qt;

namespace {

// Puts a new control in its slot, replacing one made before under that number.
void PlaceControl(int control, QWidget* widget, int x, int y, int width, int height) {
  delete toolkit.controls[control];
  toolkit.controls[control] = widget;
  toolkit.placed[control] = QRect(x, y, width, height);
  widget->setGeometry(ToQtRect(x, y, width, height));
  widget->show();
}

bool CanCreate(int control) {
  return toolkit.window != nullptr && control >= 0 && control < kMaxControls;
}

QAbstractButton* Button(int control) {
  return qobject_cast<QAbstractButton*>(ControlWidget(control));
}

// A check box's text has the box's width less the indicator; a button's, less its margins.
void FitCaption(QAbstractButton* button) {
  const QStyle* style = button->style();
  int room = button->width();
  if (qobject_cast<QCheckBox*>(button) != nullptr) {
    room -= style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button) +
            style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, button);
  } else {
    room -= 2 * (style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
                 style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button));
  }
  FitFont(button, button->text(), room);
}

}  // namespace

void CreateStaticText(int control, int x, int y, int width, int height,
                      const std::u16string& text) {
  if (!CanCreate(control)) return;
  auto* label = new FittingLabel(toolkit.window);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  PlaceControl(control, label, x, y, width, height);
  label->SetCaption(ToQString(text));
}

void CreateSpinBox(int control, int x, int y, int width, int height, int lowest, int highest) {
  if (!CanCreate(control)) return;
  auto* spin = new SpinBox(toolkit.window, lowest, highest);
  HookSpinBox(spin, control);
  PlaceControl(control, spin, x, y, width, height);
}

void CreateCheckBox(int control, int x, int y, int width, int height, const std::u16string& text) {
  if (!CanCreate(control)) return;
  auto* box = new QCheckBox(ToQString(text), toolkit.window);
  HookButton(box, control);
  PlaceControl(control, box, x, y, width, height);
  FitCaption(box);
}

void CreatePushButton(int control, int x, int y, int width, int height,
                      const std::u16string& text) {
  if (!CanCreate(control)) return;
  auto* button = new QPushButton(ToQString(text), toolkit.window);
  HookButton(button, control);
  PlaceControl(control, button, x, y, width, height);
  FitCaption(button);
}

void MoveControl(int control, int x, int y, int width, int height) {
  QWidget* widget = ControlWidget(control);
  if (widget == nullptr) return;
  // From the device pixels the program gave, not from Qt's: at a fractional ratio these
  // would not give them back.
  auto* view = dynamic_cast<ImageView*>(widget);
  const QRect old = view != nullptr ? view->DeviceRect() : toolkit.placed[control];
  const QRect place(x == kUnchanged ? old.x() : x, y == kUnchanged ? old.y() : y,
                    width == kUnchanged ? old.width() : width,
                    height == kUnchanged ? old.height() : height);
  if (view != nullptr) {
    view->Place(place);
    return;
  }
  toolkit.placed[control] = place;
  widget->setGeometry(ToQtRect(place.x(), place.y(), place.width(), place.height()));
}

void EnableControl(int control, bool enabled) {
  if (QWidget* widget = ControlWidget(control)) widget->setEnabled(enabled);
}

bool ControlEnabled(int control) {
  QWidget* widget = ControlWidget(control);
  return widget != nullptr && widget->isEnabled();
}

void FocusControl(int control) {
  if (QWidget* widget = ControlWidget(control)) widget->setFocus(Qt::OtherFocusReason);
}

void SetAutomationId(int control, const std::u16string& id) {
  if (QWidget* widget = ControlWidget(control)) {
    widget->setObjectName(QString::fromStdU16String(id));
  }
}

void SetControlValue(int control, int value) {
  if (auto* spin = dynamic_cast<SpinBox*>(ControlWidget(control))) {
    spin->SetValue(value);
  } else if (QAbstractButton* button = Button(control); button && button->isCheckable()) {
    button->setChecked(value != 0);
  }
}

int ControlValue(int control) {
  if (auto* spin = dynamic_cast<SpinBox*>(ControlWidget(control))) return spin->Value();
  if (QAbstractButton* button = Button(control)) return button->isChecked() ? 1 : 0;
  return 0;
}

void SetControlText(int control, const std::u16string& text) {
  QWidget* widget = ControlWidget(control);
  if (auto* spin = dynamic_cast<SpinBox*>(widget)) {
    spin->Field()->setText(ToQString(text));
  } else if (auto* label = dynamic_cast<FittingLabel*>(widget)) {
    label->SetCaption(ToQString(text));
  } else if (QAbstractButton* button = Button(control)) {
    button->setText(ToQString(text));
    FitCaption(button);
  }
}

std::u16string ControlText(int control) {
  QWidget* widget = ControlWidget(control);
  if (auto* spin = dynamic_cast<SpinBox*>(widget)) return ToU16(spin->Field()->text());
  if (auto* label = qobject_cast<QLabel*>(widget)) return ToU16(label->text());
  if (QAbstractButton* button = Button(control)) return ToU16(button->text());
  return {};
}

void CreateStatusBar(int window) {
  if (window != kMainWindow || toolkit.window == nullptr) return;
  delete toolkit.statusBar;
  toolkit.statusBar = new QStatusBar(toolkit.window);
  toolkit.statusField = new FittingLabel(toolkit.statusBar);
  // The bar gives the field its width; a long text must not widen the field past it.
  toolkit.statusField->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  toolkit.statusBar->addWidget(toolkit.statusField, 1);
  toolkit.window->PlaceStatusBar();
  toolkit.statusBar->show();
}

void SetStatusText(const std::u16string& text) {
  if (toolkit.statusField != nullptr) toolkit.statusField->SetCaption(ToQString(text));
}

std::u16string StatusText() {
  return toolkit.statusField != nullptr ? ToU16(toolkit.statusField->text()) : std::u16string();
}
