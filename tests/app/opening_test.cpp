// The start sequence, the opening of the main window, its layout and the status line.
#include <cstdlib>
#include <vector>

#include "app/display_scale.h"
#include "app_fixture.h"
#include "geometry/snowflake_image.h"
#include "geometry/window_layout.h"

namespace {

using Layout = std::array<ControlGeometry, kControlCount>;

Layout ShownLayout() {
  Layout shown;
  for (int c = 0; c < kControlCount; ++c) {
    const headless::ControlState& state = headless::Control(c);
    shown[c] = {state.x, state.y, state.width, state.height};
  }
  return shown;
}

TEST_F(AppTest, TheWindowOpensWithTheTablesOfItsResolution) {
  const struct {
    int dpi, width, height;
    Layout layout;
  } cases[] = {
      {96,
       300,
       380,
       {{{10, 10, 280, 280},
         {10, 305, 55, 30},
         {70, 310, 40, 20},
         {140, 305, 70, 15},
         {140, 325, 70, 15},
         {220, 310, 70, 25}}}},
      // Halves round to the even neighbour: 12.5 to 12, 87.5 to 88, 387.5 to 388.
      {120,
       375,
       475,
       {{{12, 12, 350, 350},
         {12, 381, 69, 38},
         {88, 388, 50, 25},
         {175, 381, 88, 19},
         {175, 406, 88, 19},
         {275, 388, 88, 31}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dpi);
    headless::Reset();
    Start(c.dpi, c.dpi);
    EXPECT_EQ(InnerWidth(kMainWindow), c.width);
    EXPECT_EQ(InnerHeight(kMainWindow), c.height);
    EXPECT_EQ(ShownLayout(), c.layout);
    EXPECT_EQ(headless::WindowTitle(), u"Quillane 1.00");
    EXPECT_EQ(headless::SmallestWidth(), c.width);
    EXPECT_EQ(headless::SmallestHeight(), c.dpi == 96 ? 180 : 225);
    EXPECT_EQ(headless::WindowX(), (1920 - c.width) / 2);
    EXPECT_EQ(headless::WindowY(), (1080 - c.height) / 2);
    EXPECT_EQ(shell::SnowflakeImage.width, c.layout[kImageView].width);
    EXPECT_EQ(headless::Control(kImageView).image, &shell::SnowflakeImage);
    EXPECT_EQ(headless::FocusedControl(), kIterationsSpin);
    EXPECT_EQ(headless::Control(kIterationsSpin).text, u"0");
    EXPECT_EQ(headless::Control(kIterationsSpin).lowest, -5);
    EXPECT_EQ(headless::Control(kIterationsSpin).highest, 5);
    EXPECT_EQ(headless::Control(kSvgCheck).value, 1);
    EXPECT_EQ(headless::Control(kPngCheck).value, 0);
    EXPECT_TRUE(headless::Control(kSaveButton).enabled);
    EXPECT_TRUE(headless::StatusBarExists());
    EXPECT_EQ(StatusText(), SizeText());
    ShutDownQuillane();
  }
}

TEST_F(AppTest, TheLayoutFollowsTheInnerSizeWithItsOddTerms) {
  const struct {
    int dpiX, dpiY, width, height;
    Layout layout;
    const char* why;
    int smallestWidth = 300, smallestHeight = 180;
  } cases[] = {
      {96,
       96,
       300,
       180,
       {{{10, 10, 80, 80},
         {10, 105, 55, 30},
         {70, 110, 40, 20},
         {140, 105, 70, 15},
         {140, 125, 70, 15},
         {220, 110, 70, 25}}},
       "the smallest window"},
      {96,
       96,
       800,
       400,
       {{{10, 10, 300, 300},
         {10, 325, 55, 30},
         {70, 330, 40, 20},
         {640, 325, 70, 15},
         {640, 345, 70, 15},
         {720, 330, 70, 25}}},
       "wide: the height limits the image, the right-hand controls follow the edge"},
      {120,
       96,
       375,
       380,
       {{{12, 12, 275, 275},
         {12, 305, 69, 30},
         {88, 310, 50, 20},
         {175, 305, 88, 15},
         {175, 311, 88, 15},
         {275, 310, 88, 25}}},
       "unequal scales: the vertical margin and the PNG box's offset follow ScaleX",
       375,
       180},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    headless::Reset();
    Start(c.dpiX, c.dpiY);
    headless::Resize(c.width + 1, c.height + 1);  // away first: the same size raises nothing
    Pump();
    headless::Resize(c.width, c.height);
    const long long before = shell::RenderCount;
    EXPECT_EQ(Pump(), 1);
    EXPECT_EQ(shell::RenderCount, before + 1);
    // The label's and boxes' sizes are kept from the opening, as the table has them.
    EXPECT_EQ(ShownLayout(), c.layout);
    EXPECT_EQ(MainWindowLayout(c.width, c.height, shell::ScaleX, shell::ScaleY), c.layout);
    EXPECT_EQ(shell::SnowflakeImage.width, c.layout[kImageView].width);
    // The smallest window: its width at the horizontal scale, its height at the vertical.
    EXPECT_EQ(headless::SmallestWidth(), c.smallestWidth);
    EXPECT_EQ(headless::SmallestHeight(), c.smallestHeight);
    ShutDownQuillane();
  }
}

TEST_F(AppTest, ReLayoutKeepsTheSizesItDoesNotSet) {
  Start();
  MoveControl(kIterationsLabel, kUnchanged, kUnchanged, 99, 33);
  MoveControl(kIterationsSpin, kUnchanged, kUnchanged, 77, 22);
  MoveControl(kSaveButton, kUnchanged, kUnchanged, 66, 44);
  headless::Resize(400, 500);
  Pump();
  EXPECT_EQ(headless::Control(kIterationsLabel).width, 99);
  EXPECT_EQ(headless::Control(kIterationsLabel).height, 33);
  EXPECT_EQ(headless::Control(kIterationsSpin).width, 40);  // its width is applied afresh
  EXPECT_EQ(headless::Control(kIterationsSpin).height, 22);
  EXPECT_EQ(headless::Control(kSaveButton).width, 66);
  EXPECT_EQ(headless::Control(kImageView).x, 10);  // the view never moves
  EXPECT_EQ(headless::Control(kImageView).width, 380);
}

// A coarse pointer gets the touch layout from the opening on, its smallest window too,
// and keeps it as a phone is turned both ways: the controls go beside the image and back
// below it with the sizes they opened with, and the image is the one the layout makes room
// for (the exporter's with --touch).
TEST_F(AppTest, ACoarsePointerGetsTheTouchLayout) {
  headless::SetCoarsePointer(true);
  Start(288, 288);
  EXPECT_EQ(shell::Layout, LayoutKind::kTouch);
  EXPECT_EQ(headless::SmallestWidth(), 3 * kTouchSmallestWidth);
  EXPECT_EQ(headless::SmallestHeight(), 3 * kTouchSmallestHeight);
  EXPECT_EQ(ShownLayout(), MainWindowLayout(InnerWidth(kMainWindow), InnerHeight(kMainWindow), 3.0f,
                                            3.0f, LayoutKind::kTouch));
  const InnerSize sizes[] = {{2532, 1170}, {1170, 2532}, {1080, 1920}};
  for (const InnerSize& size : sizes) {
    SCOPED_TRACE(size.width);
    headless::Resize(size.width, size.height);
    EXPECT_EQ(Pump(), 1);
    EXPECT_EQ(ShownLayout(),
              MainWindowLayout(size.width, size.height, 3.0f, 3.0f, LayoutKind::kTouch));
    const int side =
        PlaceSnowflake(size.width, size.height, 3.0f, 3.0f, LayoutKind::kTouch).imageSide;
    EXPECT_EQ(shell::SnowflakeImage.width, side);
    EXPECT_EQ(StatusText(), SizeText());
  }
}

TEST_F(AppTest, TheOpeningsOwnEventsRunNoHandler) {
  headless::SetResolution(96, 96);
  ASSERT_TRUE(StartQuillane());
  // The opening left a size change and the spin box's change report.
  EXPECT_GE(PendingEventCount(), 2);
  EXPECT_EQ(shell::RenderCount, 1);
  DrainEvents();
  EXPECT_EQ(PendingEventCount(), 0);
  EXPECT_EQ(shell::RenderCount, 1);
  EXPECT_EQ(FetchEvent(), kNothingPending);
}

TEST_F(AppTest, TheStatusLineShowsTheNoticeAndTheImageSize) {
  const std::u16string_view t = StatusTemplate;
  ASSERT_TRUE(t.starts_with(u"   ") && t[3] != u' ');
  const std::size_t noticeEnd = t.find(u"  ", 3);
  ASSERT_NE(noticeEnd, t.npos);
  EXPECT_EQ(t.substr(noticeEnd), u"              %s x %s");  // fourteen blanks
  Start();
  EXPECT_EQ(SizeText(), std::u16string(t.substr(0, noticeEnd)) + u"              280 x 280");
  // Four digits and more, with no separator between their groups.
  headless::Resize(1120, 1200);
  Pump();
  EXPECT_EQ(StatusText(), std::u16string(t.substr(0, noticeEnd)) + u"              1100 x 1100");
}

TEST_F(AppTest, TheDisplayScaleIsTheResolutionOverNinetySixMeasuredOnce) {
  const struct {
    int dpiX, dpiY;
    float x, y;
  } cases[] = {{96, 96, 1.0f, 1.0f},   {120, 120, 1.25f, 1.25f}, {144, 144, 1.5f, 1.5f},
               {192, 192, 2.0f, 2.0f}, {0, 120, 1.0f, 1.25f},    {110, 96, 110 / 96.0f, 1.0f}};
  for (const auto& c : cases) {
    headless::Reset();
    headless::SetResolution(c.dpiX, c.dpiY);
    ResetDisplayScale();
    EXPECT_EQ(DisplayScaleY(), c.y);
    EXPECT_EQ(DisplayScaleX(), c.x);
    headless::SetResolution(200, 200);  // never measured again
    EXPECT_EQ(DisplayScaleX(), c.x);
    EXPECT_EQ(headless::ResolutionDeclarations(), 1);
    // Before the reading, the window at its opening size in 96-dpi pixels, at any scale.
    EXPECT_EQ(headless::AnnouncedWidth(), 300);
    EXPECT_EQ(headless::AnnouncedHeight(), 380);
  }
}

TEST_F(AppTest, AWindowThatCannotBeCreatedShowsOneBoxAndEndsWithZero) {
  headless::FailWindowCreation(true);
  EXPECT_EQ(QuillaneMain(), 0);
  ASSERT_EQ(headless::MessageBoxes().size(), 1u);
  EXPECT_EQ(headless::MessageBoxes()[0].caption, u"Quillane 1.00");
  EXPECT_EQ(headless::MessageBoxes()[0].text, u"Fatal error: Can't create main window.");
  EXPECT_EQ(shell::RenderCount, 0);
  EXPECT_FALSE(headless::StatusBarExists());
  for (int c = 0; c < kControlCount; ++c) {
    EXPECT_EQ(headless::Control(c).kind, headless::ControlKind::None);
  }
}

// The browser's loop holds the thread for good: the program starts, and the back end runs
// the step it was given after each event it raises.
TEST_F(AppTest, InTheSystemsOwnLoopTheProgramStartsWithNothingWaitingAndGivesItsStep) {
  ASSERT_TRUE(StartQuillaneInSystemLoop());
  EXPECT_EQ(PendingEventCount(), 0);  // the opening's own events are gone
  EXPECT_EQ(shell::RenderCount, 1);
  const headless::HeldThreadStep step = headless::GivenHeldThreadStep();
  ASSERT_NE(step, nullptr);
  // Each key a browser event of its own, the step after it.
  headless::ReplaceSpinText(u"x");
  step();
  EXPECT_EQ(headless::Control(kIterationsSpin).text, u"0");
  headless::Type(u"3");
  step();
  EXPECT_EQ(shell::Iterations, 3);
  EXPECT_EQ(headless::Control(kIterationsSpin).text, u"3");
  EXPECT_EQ(PendingEventCount(), 0);
  EXPECT_TRUE(headless::WindowOpen());
}

TEST_F(AppTest, InTheSystemsOwnLoopAWindowThatCannotBeCreatedShutsTheProgramDown) {
  headless::FailWindowCreation(true);
  EXPECT_FALSE(StartQuillaneInSystemLoop());
  ASSERT_EQ(headless::MessageBoxes().size(), 1u);
  EXPECT_EQ(headless::MessageBoxes()[0].text, u"Fatal error: Can't create main window.");
  EXPECT_EQ(headless::GivenHeldThreadStep(), nullptr);
  EXPECT_EQ(shell::RenderCount, 0);
  EXPECT_FALSE(shell::SnowflakeImage.pixels);
}

// The close box ends the program whether it is clicked while the program waits or while
// the system holds the thread (a drag of the frame on Windows), when the program runs only
// the step it gave for that time.
TEST_F(AppTest, ACloseRequestEndsTheProgramWithZeroAfterTheUsersActions) {
  const struct {
    const char* why;
    void (*close)();
    long long renders;
  } cases[] = {
      {"while the program waits", [] { headless::RequestClose(); }, 2},
      {"during a drag of the frame",
       [] {
         headless::Resize(400, 500);
         headless::RequestClose();
         const headless::HeldThreadStep step = headless::GivenHeldThreadStep();
         ASSERT_NE(step, nullptr);
         step();
         EXPECT_EQ(shell::RenderCount, 3) << "the drag's size change is drawn during the drag";
       },
       3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    headless::Reset();
    headless::Post([] { headless::ReplaceSpinText(u"4"); });
    headless::Post(c.close);
    headless::Post([] { headless::ReplaceSpinText(u"5"); });  // never reached
    EXPECT_EQ(QuillaneMain(), 0);
    EXPECT_EQ(shell::Iterations, 4);
    EXPECT_EQ(shell::RenderCount, c.renders);
    EXPECT_FALSE(headless::WindowOpen());
    EXPECT_TRUE(headless::MessageBoxes().empty());
    EXPECT_FALSE(shell::SnowflakeImage.pixels);  // released on the way out
  }
}

// The headless toolkit on its own, as the real ones behave: Tab goes in the order the
// controls were made, whatever their numbers, and a field is named by the label it is
// given, never by the text made just before it.
TEST_F(AppTest, TheHeadlessToolkitTabsInCreationOrderAndNamesAFieldByItsGivenLabel) {
  ASSERT_TRUE(OpenWindow(kMainWindow, 300, 200, u"t"));
  CreatePushButton(7, 0, 0, 10, 10, u"first");
  CreateStaticText(3, 0, 0, 10, 10, u"Depth\nof field:");
  CreateSpinBox(4, 0, 0, 10, 10, -5, 5);
  CreateStaticText(1, 0, 0, 10, 10, u"Other");
  CreateCheckBox(2, 0, 0, 10, 10, u"box");
  CreateSpinBox(9, 0, 0, 10, 10, 0, 3);
  EXPECT_EQ(headless::Control(4).name, u"");  // the text made before it names nothing yet
  SetControlLabel(9, 3);
  EXPECT_EQ(headless::Control(9).name, u"Depth of field:");
  EXPECT_EQ(headless::Control(4).name, u"");

  FocusControl(7);
  std::vector<int> forward, backward;
  for (int k = 0; k < 4; ++k) {
    headless::Press(headless::Key::Tab);
    forward.push_back(headless::FocusedControl());
  }
  for (int k = 0; k < 4; ++k) {
    headless::Press(headless::Key::ShiftTab);
    backward.push_back(headless::FocusedControl());
  }
  EXPECT_EQ(forward, (std::vector<int>{4, 2, 9, 7}));
  EXPECT_EQ(backward, (std::vector<int>{9, 2, 4, 7}));
  CloseWindow(kMainWindow);
}

// The POSIX back end reads the locale variables; Windows asks GetUserDefaultLangID, which
// the Windows build's own tests set through Wine's locale.
#ifndef _WIN32
class LanguageTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    if (const char* all = std::getenv("LC_ALL")) saved_ = all;
  }
  void TearDown() override {
    if (saved_.empty()) {
      unsetenv("LC_ALL");
    } else {
      setenv("LC_ALL", saved_.c_str(), 1);
    }
    AppTest::TearDown();
  }
  std::string saved_;
};

TEST_F(LanguageTest, AGermanUserGetsTheGermanTextsAndAnyOtherTheEnglish) {
  const struct {
    const char* locale;
    std::u16string_view label, svg, png, save;
  } cases[] = {
      {"de_DE.UTF-8", u"Iterationen\n(-5 bis +5):", u"SVG-Datei", u"PNG-Datei", u"Speichern"},
      {"de_CH.UTF-8", u"Iterationen\n(-5 bis +5):", u"SVG-Datei", u"PNG-Datei", u"Speichern"},
      {"fr_FR.UTF-8", u"Iterations\n(-5 to +5):", u"SVG file", u"PNG file", u"Save"},
      {"C", u"Iterations\n(-5 to +5):", u"SVG file", u"PNG file", u"Save"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    headless::Reset();
    setenv("LC_ALL", c.locale, 1);
    Start();
    EXPECT_EQ(headless::Control(kIterationsLabel).text, c.label);
    EXPECT_EQ(headless::Control(kSvgCheck).text, c.svg);
    EXPECT_EQ(headless::Control(kPngCheck).text, c.png);
    EXPECT_EQ(headless::Control(kSaveButton).text, c.save);
    ShutDownQuillane();
  }
}

// The back end chooses no words of its own: the page's language and the arrows' names
// come from the program, in the user's language.
TEST_F(LanguageTest, TheBackEndIsHandedTheLanguageAndTheWordsItSpeaks) {
  const struct {
    const char* locale;
    std::u16string_view tag, up, down;
  } cases[] = {
      {"de_AT.UTF-8", u"de", u"Erh\u00f6hen", u"Verringern"},
      {"nl_NL.UTF-8", u"en", u"Increase", u"Decrease"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    headless::Reset();
    setenv("LC_ALL", c.locale, 1);
    Start();
    EXPECT_EQ(headless::TextLanguage(), c.tag);
    EXPECT_EQ(headless::Control(kIterationsSpin).upArrowName, c.up);
    EXPECT_EQ(headless::Control(kIterationsSpin).downArrowName, c.down);
    ShutDownQuillane();
  }
}
#endif

// A system that hands saved files on learns what each one is from the program.
TEST_F(AppTest, EachSavedFileTypeIsDeclaredWithItsMediaType) {
  Start();
  EXPECT_EQ(headless::FileType(u".svg"), "image/svg+xml");
  EXPECT_EQ(headless::FileType(u".png"), "image/png");
  EXPECT_EQ(headless::FileType(u".txt"), "");
}

}  // namespace
