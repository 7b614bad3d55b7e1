// The Qt back end's own promises, on real widgets under the offscreen platform: the spin
// box's value and change events, the events each control and the window raise, the timers'
// waiting ticks, the image view showing the image's memory, the Tab order, the chooser.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "app/event_queue.h"
#include "geometry/window_layout.h"
#include "backends/qt/toolkit.h"
#include "facts/ui_texts.h"
#include "platform/language.h"
#include "platform/window.h"
#include "tests/platform/toolkit_window.h"

namespace {

std::vector<Event> TakeEvents() {
  std::vector<Event> events;
  while (true) {
    const int kind = FetchEvent();
    if (kind == kNothingPending) break;
    if (kind != kNoEvent) events.push_back({kind, EventWindow(), EventControl(), EventType()});
  }
  return events;
}

int Count(const std::vector<Event>& events, int kind, int control = -1, int type = -1) {
  int n = 0;
  for (const Event& e : events) {
    n += e.kind == kind && (control < 0 || e.control == control) && (type < 0 || e.type == type);
  }
  return n;
}

RasterImage MakeImage(int width, int height, std::uint32_t colour) {
  RasterImage image;
  EXPECT_TRUE(CreateRasterImage(image, width, height, colour));
  return image;
}

class ToolkitTest : public testing::Test {
 protected:
  void SetUp() override {
    image_ = MakeImage(280, 280, kWhite);
    ASSERT_TRUE(OpenToolkitWindow(image_));
    FocusControl(kIterationsSpin);
    // Qt's own activation, which Qt 6.5 deprecates for activateWindow(): that one asks the
    // platform, and the offscreen platform's answer arrives only with later events.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QApplication::setActiveWindow(Window());
    QT_WARNING_POP
    TakeEvents();
  }
  void TearDown() override {
    CloseWindow(kMainWindow);
    ClearEvents();
  }

  static QWidget* Window() { return qt::toolkit.window; }
  static QLineEdit* Field() { return qt::Spin()->Field(); }
  static QWidget* Widget(int control) { return qt::ControlWidget(control); }
  static void ReplaceField(const QString& text) {
    Field()->selectAll();
    if (text.isEmpty()) {
      QTest::keyClick(Field(), Qt::Key_Delete);
    } else {
      QTest::keyClicks(Field(), text);
    }
  }

  RasterImage image_;
};

TEST_F(ToolkitTest, SpinValueIsTheFieldsWholeNumberInRangeElseTheLastOne) {
  struct Case {
    const char* typed;
    int value;
    const char* why;
  };
  const Case cases[] = {
      {"3", 3, "a number in range"},
      {"7", 3, "out of range keeps the last value"},
      {"-", 3, "a lone minus sign is no number"},
      {"03", 3, "a leading zero is still a whole number"},
      {"-5", -5, "the lowest value"},
      {"", -5, "an empty field keeps the last value"},
      {"99999999999", -5, "a number too large for any integer"},
      {"2a", 2, "typed key by key, the field held \"2\" before the letter came"},
      {" 4", 2, "a blank before the digits"},
      {"5", 5, "the highest value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ReplaceField(QString::fromLatin1(c.typed));
    EXPECT_EQ(ControlText(kIterationsSpin), QString::fromLatin1(c.typed).toStdU16String());
    EXPECT_EQ(ControlValue(kIterationsSpin), c.value);
    // Each change of the text is a change event; equal ones waiting in a row count once.
    const std::vector<Event> events = TakeEvents();
    EXPECT_GE(Count(events, kControlEvent, kIterationsSpin, kChangeType), 1);
    EXPECT_EQ(Count(events, kControlEvent, kIterationsSpin, kChangeType),
              static_cast<int>(events.size()));
  }
}

TEST_F(ToolkitTest, ArrowsAndArrowKeysStepByOneWithinTheRangeAndWriteTheNumber) {
  qt::SpinBox* spin = qt::Spin();
  QTest::mouseClick(spin->Arrow(true), Qt::LeftButton);
  EXPECT_EQ(ControlText(kIterationsSpin), u"1");
  QTest::keyClick(Field(), Qt::Key_Up);
  EXPECT_EQ(ControlText(kIterationsSpin), u"2");
  QTest::keyClick(Field(), Qt::Key_Down);
  QTest::mouseClick(spin->Arrow(false), Qt::LeftButton);
  EXPECT_EQ(ControlText(kIterationsSpin), u"0");
  EXPECT_EQ(ControlValue(kIterationsSpin), 0);
  EXPECT_EQ(Count(TakeEvents(), kControlEvent, kIterationsSpin, kChangeType), 1);

  // Held down, an arrow steps again and again: from -5 to the top in about a second.
  SetControlValue(kIterationsSpin, -5);
  QTest::mousePress(spin->Arrow(true), Qt::LeftButton);
  const bool repeated = QTest::qWaitFor([] { return ControlValue(kIterationsSpin) == 5; }, 5000);
  QTest::mouseRelease(spin->Arrow(true), Qt::LeftButton);
  EXPECT_TRUE(repeated) << "held for five seconds, the arrow stepped only to "
                        << ControlValue(kIterationsSpin);
  SetControlValue(kIterationsSpin, 0);
  TakeEvents();

  // From text that is no number, the arrows step from the value held last.
  ReplaceField("abc");
  QTest::keyClick(Field(), Qt::Key_Down);
  EXPECT_EQ(ControlText(kIterationsSpin), u"-1");

  // At an end of the range the number stays and nothing changes.
  SetControlValue(kIterationsSpin, 5);
  TakeEvents();
  QTest::mouseClick(spin->Arrow(true), Qt::LeftButton);
  QTest::keyClick(Field(), Qt::Key_Up);
  EXPECT_EQ(ControlText(kIterationsSpin), u"5");
  EXPECT_EQ(TakeEvents().size(), 0u);
  // The program's own text is a change event too.
  SetControlText(kIterationsSpin, u"4");
  EXPECT_EQ(ControlValue(kIterationsSpin), 4);
  EXPECT_EQ(Count(TakeEvents(), kControlEvent, kIterationsSpin, kChangeType), 1);
}

TEST_F(ToolkitTest, ClicksRaiseOneControlEventAfterTheToggleAndTheProgramsOwnChangesNone) {
  auto* png = static_cast<QCheckBox*>(Widget(kPngCheck));
  bool checkedWhenRaised = false;
  QObject::connect(png, &QCheckBox::clicked, [&] { checkedWhenRaised = png->isChecked(); });
  QTest::mouseClick(png, Qt::LeftButton);
  EXPECT_TRUE(checkedWhenRaised);
  EXPECT_EQ(ControlValue(kPngCheck), 1);
  QTest::mouseClick(Widget(kSaveButton), Qt::LeftButton);
  std::vector<Event> events = TakeEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].control, kPngCheck);
  EXPECT_EQ(events[1].control, kSaveButton);

  SetControlValue(kSvgCheck, 0);
  EXPECT_EQ(ControlValue(kSvgCheck), 0);
  EnableControl(kSaveButton, false);
  EXPECT_FALSE(ControlEnabled(kSaveButton));
  QTest::mouseClick(Widget(kSaveButton), Qt::LeftButton);
  EXPECT_EQ(TakeEvents().size(), 0u);
}

TEST_F(ToolkitTest, TabGoesThroughTheFocusableControlsInOrderOfCreationAndWraps) {
  const int forward[] = {kSvgCheck, kPngCheck, kSaveButton, kIterationsSpin, kSvgCheck};
  for (int control : forward) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(Widget(control)->isAncestorOf(QApplication::focusWidget()) ||
                Widget(control) == QApplication::focusWidget())
        << "expected control " << control;
  }
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  EXPECT_EQ(QApplication::focusWidget(), Field());
  // A disabled button is passed over.
  EnableControl(kSaveButton, false);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  EXPECT_EQ(QApplication::focusWidget(), Widget(kPngCheck));
}

TEST_F(ToolkitTest, WindowRaisesSizeChangesAndCloseRequestsAndHoldsItsSmallestSize) {
  EXPECT_EQ(InnerWidth(kMainWindow), 300);
  EXPECT_EQ(InnerHeight(kMainWindow), 380);
  Window()->resize(500, 400);
  EXPECT_EQ(Count(TakeEvents(), kSizeChange), 1);
  Window()->resize(100, 100);
  EXPECT_EQ(InnerWidth(kMainWindow), 300);
  EXPECT_EQ(InnerHeight(kMainWindow), 180);
  TakeEvents();

  // Minimising raises nothing; restoring raises one size change at the same size.
  Window()->showMinimized();
  EXPECT_EQ(Count(TakeEvents(), kSizeChange), 0);
  Window()->showNormal();
  EXPECT_EQ(Count(TakeEvents(), kSizeChange), 1);

  // The close box asks; the window stays.
  EXPECT_FALSE(Window()->close());
  EXPECT_TRUE(Window()->isVisible());
  EXPECT_EQ(Count(TakeEvents(), kCloseRequest), 1);
}

TEST_F(ToolkitTest, ARestartedTimerDropsItsWaitingTicksAndAStoppedOneRaisesNoMore) {
  StartTimer(kMainWindow, 0, 10);
  StartTimer(kMainWindow, 1, 10);
  // Both tick while the program is busy; their ticks come in with the next messages.
  QThread::msleep(60);
  while (HandleSystemMessage(false)) {
  }
  ASSERT_GE(PendingEventCount(), 1);
  StartTimer(kMainWindow, 0, 1000);
  std::vector<Event> events = TakeEvents();
  EXPECT_EQ(Count(events, kTimerEvent, 0), 0);
  EXPECT_GE(Count(events, kTimerEvent, 1), 1);
  StopTimer(kMainWindow, 1);
  QTest::qWait(30);
  EXPECT_EQ(Count(TakeEvents(), kTimerEvent, 1), 0);
  StopTimer(kMainWindow, 0);
}

TEST_F(ToolkitTest, ImageViewShowsTheImagesOwnMemoryPixelForPixel) {
  // An asymmetric picture in three colours shows a flipped row order or swapped red and
  // blue at once.
  RasterImage picture = MakeImage(7, 5, 0x2040FF);
  DrawRasterLine(picture, 0, 0, 6, 0, 0xFF0000);
  DrawRasterLine(picture, 0, 0, 0, 4, 0x00C000);
  DrawRasterLine(picture, 3, 2, 6, 4, 0x123456);
  SetImageViewImage(kImageView, picture);
  auto* view = static_cast<qt::ImageView*>(Widget(kImageView));
  EXPECT_EQ(view->size(), QSize(7, 5));
  EXPECT_EQ(view->Image().constBits(), picture.pixels.get()) << "the view copied the image";
  const QImage shown = Window()->grab(view->geometry()).toImage();
  ASSERT_EQ(shown.size(), QSize(7, 5));
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 7; ++x) {
      EXPECT_EQ(shown.pixel(x, y) & 0xFFFFFF, RasterPixel(picture, x, y)) << x << "," << y;
    }
  }
  SetImageViewImage(kImageView, image_);
}

// Wherever the program puts the view, in device pixels, each image pixel lands on the
// device pixel under it: painted into a 32-bit picture as into a window's on screen (the
// view's own copy) and into a pixmap (Qt's drawImage). At a ratio of 1.25
// (qt_toolkit_tests_ratio125) most places are not on a Qt pixel's edge.
TEST_F(ToolkitTest, ImageViewPutsEachImagePixelOnTheDevicePixelItWasPlacedAt) {
  // An edge in a colour of its own on every side: a picture a pixel off, or cut, or
  // stretched, shows it.
  RasterImage picture = MakeImage(9, 7, 0x2040FF);
  DrawRasterLine(picture, 0, 0, 8, 0, 0xFF0000);
  DrawRasterLine(picture, 0, 0, 0, 6, 0x00C000);
  DrawRasterLine(picture, 8, 0, 8, 6, 0xFFFF00);
  DrawRasterLine(picture, 0, 6, 8, 6, 0x00FFFF);
  DrawRasterLine(picture, 3, 2, 7, 4, 0x123456);
  SetImageViewImage(kImageView, picture);
  for (const QPoint place : {QPoint(10, 10), QPoint(11, 13), QPoint(12, 7), QPoint(13, 14)}) {
    MoveControl(kImageView, place.x(), place.y(), kUnchanged, kUnchanged);
    const qreal ratio = qt::DeviceRatio();
    QImage copied(Window()->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    copied.setDevicePixelRatio(ratio);
    Window()->render(&copied);
    const QImage drawn = Window()->grab().toImage();
    for (const auto& [shown, how] : {std::pair{copied, "copied"}, std::pair{drawn, "drawn"}}) {
      SCOPED_TRACE(testing::Message() << "at " << place.x() << "," << place.y() << ", " << how
                                      << " at a ratio of " << qt::DeviceRatio());
      ASSERT_GE(shown.width(), place.x() + picture.width);
      int wrong = 0;
      for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
          wrong += (shown.pixel(place.x() + x, place.y() + y) & 0xFFFFFF) !=
                   RasterPixel(picture, x, y);
        }
      }
      EXPECT_EQ(wrong, 0) << "image pixels not on their device pixels";
      // Beyond the image, the window's colour, not a stretched edge.
      EXPECT_NE(shown.pixel(place.x() + picture.width, place.y()) & 0xFFFFFF, 0xFFFF00u);
      EXPECT_NE(shown.pixel(place.x(), place.y() + picture.height) & 0xFFFFFF, 0x00FFFFu);
    }
  }
  SetImageViewImage(kImageView, image_);
}

TEST_F(ToolkitTest, StatusFieldSpansTheBarAtTheWindowsBottom) {
  SetStatusText(u"   <b>not bold</b>  280 x 280");
  EXPECT_EQ(StatusText(), u"   <b>not bold</b>  280 x 280");
  Window()->resize(640, 400);
  const QWidget* bar = qt::toolkit.statusBar;
  EXPECT_EQ(bar->geometry().bottom(), 399);
  EXPECT_EQ(bar->width(), 640);
  EXPECT_GT(qt::toolkit.statusField->width(), 600);

  // A message that fits this bar, in a window then made narrower, where it is a fifth too
  // wide: it is narrowed to the bar, not left at its width and cut at the window's edge.
  QString message = QStringLiteral("Fehler beim Speichern der Datei");
  while (QFontMetrics(Window()->font()).horizontalAdvance(message) < 300 * 6 / 5) {
    message += QStringLiteral(" x");
  }
  SetStatusText(message.toStdU16String());
  QApplication::processEvents();  // the bar lays its field out anew
  Window()->resize(300, 400);
  QApplication::processEvents();
  const QLabel* field = qt::toolkit.statusField;
  EXPECT_LE(field->geometry().right(), bar->contentsRect().right());
  EXPECT_LE(QFontMetrics(field->font()).horizontalAdvance(message), field->contentsRect().width())
      << "a long message is cut";
}

// The room a control gives its caption's text: a check box's beside its indicator, a push
// button's within its bevel less the button's margin on either side, a label's its own.
QRect TextRoom(QWidget* widget) {
  if (auto* box = qobject_cast<QCheckBox*>(widget)) {
    QStyleOptionButton option;
    option.initFrom(box);
    return box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
  }
  if (auto* button = qobject_cast<QPushButton*>(widget)) {
    QStyleOptionButton option;
    option.initFrom(button);
    const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, button);
    return button->style()
        ->subElementRect(QStyle::SE_PushButtonContents, &option, button)
        .adjusted(margin, 0, -margin, 0);
  }
  return widget->contentsRect();
}

int WidestLine(const QString& text, const QFont& font) {
  int widest = 0;
  for (const QString& line : text.split(u'\n')) {
    widest = std::max(widest, QFontMetrics(font).horizontalAdvance(line));
  }
  return widest;
}

// In a desktop font of 10 points, as many desktops set, the German captions of the label,
// the check boxes and the push button no longer fit their controls: each is set narrower
// until it fits the room its style gives text. A shorter caption afterwards, which fits,
// is set in the desktop's font again, not left narrowed; the status line likewise.
TEST_F(ToolkitTest, ACaptionTooWideForItsControlInTheDesktopsFontIsNarrowedToFit) {
  QFont wider = Window()->font();
  wider.setPointSizeF(10);
  Window()->setFont(wider);
  const struct {
    int control;
    const char16_t* tooWide;
    const char16_t* fits;
  } cases[] = {
      {kIterationsLabel, u"Iterationen\n(-5 bis +5):", u"Tiefe:"},
      {kSvgCheck, u"SVG-Datei", u"SVG"},
      {kPngCheck, u"PNG-Datei", u"PNG"},
      {kSaveButton, u"Speichern", u"OK"},
  };
  for (const auto& c : cases) {
    QWidget* widget = Widget(c.control);
    SetControlText(c.control, c.tooWide);
    const QString caption = QString::fromStdU16String(c.tooWide);
    SCOPED_TRACE(caption.toStdString());
    const QRect room = TextRoom(widget);
    EXPECT_GT(WidestLine(caption, wider), room.width())
        << "the caption fits in the desktop's font: no case";
    EXPECT_LE(WidestLine(caption, widget->font()), room.width()) << "the caption is cut";

    SetControlText(c.control, c.fits);
    const QString shorter = QString::fromStdU16String(c.fits);
    ASSERT_LE(WidestLine(shorter, wider), room.width());
    EXPECT_EQ(WidestLine(shorter, widget->font()), WidestLine(shorter, wider))
        << "a caption that fits stays narrowed after one that did not";
  }

  // The status line: a save's long message, then the size text, which fits.
  const int room = qt::toolkit.statusField->contentsRect().width();
  QString message = QStringLiteral("Fehler beim Speichern der Datei");
  while (WidestLine(message, wider) < room * 6 / 5) message += QStringLiteral(" x");
  SetStatusText(message.toStdU16String());
  EXPECT_LE(WidestLine(message, qt::toolkit.statusField->font()), room) << "the message is cut";
  const QString size = QStringLiteral("280 x 280");
  SetStatusText(size.toStdU16String());
  EXPECT_EQ(WidestLine(size, qt::toolkit.statusField->font()), WidestLine(size, wider))
      << "the size text stays narrowed after a long message";
}

// Answers the next folder chooser through its own name field, or cancels it.
void AnswerChooser(const QString& typed) {
  QTimer::singleShot(0, [typed] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QFileDialog*>(top);
      if (dialog == nullptr || !dialog->isVisible()) continue;
      if (typed.isEmpty()) {
        dialog->reject();
        return;
      }
      auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      // Set, not typed: typing opens the dialog's completer, which takes the Return.
      name->setText(typed);
      QTest::keyClick(name, Qt::Key_Return);
      return;
    }
    ADD_FAILURE() << "no folder chooser open";
  });
}

TEST_F(ToolkitTest, FolderChooserAnswersAFolderOnDiskEndingInASlash) {
  QTemporaryDir scratch;
  const QString folder = scratch.path() + QStringLiteral("/Schneeflöcke ❄");
  ASSERT_TRUE(QDir().mkpath(folder));
  AnswerChooser(folder);
  EXPECT_EQ(ChooseFolder(u"Where to save the file(s)?", scratch.path().toStdU16String()),
            (folder + u'/').toStdU16String());
  AnswerChooser(QString());
  EXPECT_EQ(ChooseFolder(u"Where to save the file(s)?", u""), u"");
  EXPECT_FALSE(DesktopFolder().empty());
}

// Qt's own texts in the chooser (its buttons and labels) speak the program's language:
// German for a German user, English for any other, whichever translations Qt has.
TEST_F(ToolkitTest, TheFolderChoosersOwnTextsAreInTheProgramsLanguage) {
  const char* before = std::getenv("LC_ALL");
  const std::string saved = before != nullptr ? before : "";
  const struct {
    const char* locale;
    const char* cancel;
  } cases[] = {
      {"de_DE.UTF-8", "Abbrechen"},
      {"C.UTF-8", "Cancel"},
      {"fr_FR.UTF-8", "Cancel"},
      {"de_AT.UTF-8", "Abbrechen"},
  };
  for (const auto& c : cases) {
    setenv("LC_ALL", c.locale, 1);
    // As the program names its language when it starts.
    SetTextLanguage(UiLanguageTag(LanguageCode()));
    QString cancel = QStringLiteral("(no chooser)");
    QTimer::singleShot(0, [&cancel] {
      for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QFileDialog*>(top);
        if (dialog == nullptr || !dialog->isVisible()) continue;
        const auto* buttons = dialog->findChild<QDialogButtonBox*>();
        const QPushButton* button =
            buttons != nullptr ? buttons->button(QDialogButtonBox::Cancel) : nullptr;
        cancel = button != nullptr ? button->text().remove(u'&') : QStringLiteral("(no Cancel)");
        dialog->reject();
      }
    });
    EXPECT_EQ(ChooseFolder(u"?", u""), u"");
    EXPECT_EQ(cancel.toStdString(), c.cancel) << c.locale;
  }
  if (saved.empty()) {
    unsetenv("LC_ALL");
  } else {
    setenv("LC_ALL", saved.c_str(), 1);
  }
  SetTextLanguage(UiLanguageTag(LanguageCode()));
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  QApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
