// The event loop: the dispatch, the depth typed and stepped, the address, the format boxes,
// resizing.
#include "app_fixture.h"
#include "geometry/snowflake_image.h"
#include "geometry/window_layout.h"
#include "text/spin_field.h"

namespace {

// The point count is 3 shifted left by twice the depth's size, that is 3·4^|depth|: depth 2 gives
// 48, depth 0 gives 3, and depth −5 gives 3 << 10 = 3072, the figure the arrow test expects.
std::size_t PointsOfDepth(int depth) { return std::size_t{3} << (2 * std::abs(depth)); }

// A case whose text the program keeps renders once. A case whose field the program rewrites
// renders twice, because its own rewrite raises one more change event.
TEST_F(AppTest, TypingIntoTheFieldSetsTheDepthOrTidiesTheText) {
  const struct {
    std::u16string_view typed;
    int depth;
    std::u16string_view field;
    int renders;
    const char* why;
  } cases[] = {
      {u"3", 3, u"3", 1, "a depth in range"},
      {u"7", 2, u"2", 2, "out of range: set back, and the set text renders once more"},
      {u"03", 3, u"3", 2, "two keystrokes, one change waiting; the leading zero tidied"},
      {u"-", 2, u"2", 2, "a lone minus is no number"},
      {u"99999999999", 2, u"2", 2, "far out of range, with no overflow on the way"},
      {u"-2", -2, u"-2", 1, "the second keystroke's change replaces the first's in the queue"},
      {u"+3", 2, u"2", 2, "a plus sign is no part of a whole number"},
      {u"12", 1, u"1", 2, "the value follows the last keystroke that made a number"},
  };
  // Each case resets the back end and starts a new program, so no case sees another's queue, field
  // or render count. The shut-down at the end lets the next start open window 0 again.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    headless::Reset();
    Start();
    headless::ReplaceSpinText(u"2");
    Pump();
    // Every case starts from depth 2, so an expected depth of 2 means the typed text was rejected
    // or tidied back.
    ASSERT_EQ(shell::Iterations, 2);
    const long long before = shell::RenderCount;
    headless::ReplaceSpinText(c.typed);
    Pump();
    EXPECT_EQ(shell::Iterations, c.depth);
    EXPECT_EQ(headless::Control(kIterationsSpin).text, c.field);
    EXPECT_EQ(shell::RenderCount, before + c.renders);
    EXPECT_EQ(shell::OutlineList.size(), PointsOfDepth(c.depth));
    ShutDownQuillane();
  }
}

// Emptying the field keeps the last depth but still renders once. Typing a minus in front of the
// field's "3" then gives −3.
TEST_F(AppTest, AnEmptiedFieldStaysEmptyAndAMinusInFrontMakesTheDepthNegative) {
  Start();
  headless::ReplaceSpinText(u"3");
  Pump();
  const long long before = shell::RenderCount;
  // End then Backspace deletes the field's only character, "3".
  headless::Press(headless::Key::End);
  headless::Press(headless::Key::Backspace);
  Pump();
  EXPECT_EQ(headless::Control(kIterationsSpin).text, u"");
  EXPECT_EQ(shell::Iterations, 3);
  EXPECT_EQ(shell::RenderCount, before + 1);  // rendered again at the old depth
  // The "3" is typed back first, so Home puts the caret in front of it and the minus lands before
  // the digit.
  headless::Type(u"3");
  Pump();
  headless::Press(headless::Key::Home);
  headless::Type(u"-");
  Pump();
  EXPECT_EQ(shell::Iterations, -3);
  EXPECT_EQ(headless::Control(kIterationsSpin).text, u"-3");
  EXPECT_EQ(shell::OutlineList.size(), PointsOfDepth(-3));
}

// The start leaves the depth at 0. Eight Up presses from 1 would reach 9 but stop at 5. Twelve
// down clicks from 5 would reach −7 but stop at −5.
TEST_F(AppTest, ArrowsAndKeysStepWithinTheRangeAndTheirOtherEventsAreIgnored) {
  Start();
  const long long before = shell::RenderCount;
  headless::ClickSpinArrow(true);
  EXPECT_EQ(Pump(), 2);  // the arrow's own notification, then the change
  EXPECT_EQ(shell::Iterations, 1);
  EXPECT_EQ(shell::RenderCount, before + 1);
  for (int i = 0; i < 8; ++i) {
    headless::Press(headless::Key::Up);
    Pump();
  }
  EXPECT_EQ(shell::Iterations, 5);
  EXPECT_EQ(headless::Control(kIterationsSpin).text, u"5");
  for (int i = 0; i < 12; ++i) {
    headless::ClickSpinArrow(false);
    Pump();
  }
  EXPECT_EQ(shell::Iterations, -5);
  EXPECT_EQ(shell::OutlineList.size(), 3072u);
}

// DispatchEvent answers whether the loop goes on. Each event here answers true and leaves status,
// renders, depth, the Save button and the folder chooser as they were.
TEST_F(AppTest, EventsOfNoHandlerChangeNothingAndOnlyACloseRequestEndsTheLoop) {
  Start();
  const std::u16string status = StatusText();
  const long long renders = shell::RenderCount;
  const Event ignored[] = {
      {kControlEvent, kMainWindow, kImageView, 0},
      {kControlEvent, kMainWindow, kIterationsLabel, 0},
      {kControlEvent, kMainWindow, kIterationsSpin, 1},          // not a change of the field
      {kControlEvent, kMainWindow, kControlCount, kChangeType},  // the first number past the table
      {kControlEvent, kMainWindow, -1, kChangeType},             // no such control
      {kTimerEvent, kMainWindow, 1, 0},                          // another timer
      {12345, kMainWindow, 0, 0},                                // no kind of ours
  };
  for (const Event& event : ignored) {
    RaiseEvent(event);
    // The dispatch is handed only the event's kind, so the raised event has to be fetched off the
    // queue first.
    ASSERT_NE(FetchEvent(), kNothingPending);
    EXPECT_TRUE(DispatchEvent(event.kind));
  }
  EXPECT_TRUE(DispatchEvent(kNoEvent));
  EXPECT_EQ(StatusText(), status);
  EXPECT_EQ(shell::RenderCount, renders);
  EXPECT_EQ(shell::Iterations, 0);
  // The start leaves SVG checked and PNG unchecked, since the format test's first click on SVG
  // unchecks it, so Save starts enabled.
  EXPECT_TRUE(headless::Control(kSaveButton).enabled);
  EXPECT_TRUE(headless::ChooserRequests().empty());
  RaiseEvent({kCloseRequest, kMainWindow, 0, 0});
  EXPECT_FALSE(DispatchEvent(FetchEvent()));
}

// Each case first types "2", which writes "depth=2" into the address, then edits the address. A
// render is expected only when the edit yields a new depth.
TEST_F(AppTest, TheAddressNamesTheDepthAndAnEditOfItActsAsTypingIntoTheField) {
  // A system without an address is never written one: the opening and the drain leave it
  // as it came.
  Start();
  EXPECT_EQ(headless::AddressReplacements(), 0);
  const struct {
    std::u16string_view edited;
    int depth;
    std::u16string_view address;
    int renders;
    const char* why;
  } cases[] = {
      {u"depth=-4", -4, u"depth=-4", 1, "a depth in range is drawn, the address kept"},
      {u"depth=04", 4, u"depth=4", 1, "read by the field's rule, then written in its words"},
      {u"depth=9", 2, u"depth=2", 0, "out of range: the address is put back"},
      {u"zoom=2", 2, u"depth=2", 0, "a fragment of no depth is put back"},
      {u"depth=2", 2, u"depth=2", 0, "the depth in force: nothing drawn"},
      {u"", 2, u"", 0, "an address without a fragment is left alone"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    headless::ReplaceSpinText(u"2");
    Pump();
    ASSERT_EQ(headless::Address(), u"depth=2");  // the depth typed went into the address
    const long long before = shell::RenderCount;
    headless::EditAddress(std::u16string(c.edited));
    Pump();
    EXPECT_EQ(shell::Iterations, c.depth);
    // The field shows the depth in the field's own words, so "depth=04" leaves "4" in the field.
    EXPECT_EQ(headless::Control(kIterationsSpin).text, SpinFieldDecimal(c.depth));
    EXPECT_EQ(headless::Address(), c.address);
    EXPECT_EQ(shell::RenderCount, before + c.renders);
  }
  // A field emptied at the depth the address names: the address is no change, and the
  // field shows the depth again. A fragment of no depth does the same and is put back.
  for (const std::u16string_view edited : {u"depth=2", u"zoom=2"}) {
    // Each round empties the field first, so the address edit arrives while the field holds no
    // number but the depth is still 2.
    headless::Press(headless::Key::End);
    headless::Press(headless::Key::Backspace);
    Pump();
    ASSERT_EQ(headless::Control(kIterationsSpin).text, u"");
    headless::EditAddress(std::u16string(edited));
    Pump();
    EXPECT_EQ(headless::Control(kIterationsSpin).text, u"2") << Narrow(std::u16string(edited));
    EXPECT_EQ(headless::Address(), u"depth=2") << Narrow(std::u16string(edited));
  }
  // Neither a size change nor an edit of the field that keeps the depth writes a depth
  // into an address that names none.
  headless::EditAddress(u"");
  Pump();
  headless::Resize(700, 500);
  Pump();
  EXPECT_EQ(headless::Address(), u"");
  const int replacements = headless::AddressReplacements();
  // With no fragment in the address, "02" is tidied to 2, "" and "x" are no numbers, and "2" is
  // the depth already. None of them may write an address, which the unchanged replacement count
  // confirms.
  for (const std::u16string_view typed : {u"02", u"", u"x", u"2"}) {
    headless::ReplaceSpinText(typed);
    Pump();
    EXPECT_EQ(shell::Iterations, 2);
    EXPECT_EQ(headless::Address(), u"") << "typed \"" << Narrow(std::u16string(typed)) << '"';
  }
  EXPECT_EQ(headless::AddressReplacements(), replacements);
}

// The address is set before any window exists. An unreadable or out-of-range depth opens at depth
// 0 and is written back as "depth=0", while an empty address stays empty.
TEST_F(AppTest, TheWindowOpensAtTheDepthItsAddressNamesWithOneRender) {
  const struct {
    std::u16string_view address;
    int depth;
    std::u16string_view after;
  } cases[] = {
      {u"depth=-3", -3, u"depth=-3"},
      {u"depth=03", 3, u"depth=3"},
      {u"depth=9", 0, u"depth=0"},
      {u"zoom", 0, u"depth=0"},
      {u"", 0, u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(std::u16string(c.address)));
    headless::Reset();
    headless::EditAddress(std::u16string(c.address));  // before the window: no event
    Start();
    EXPECT_EQ(shell::Iterations, c.depth);
    EXPECT_EQ(headless::Control(kIterationsSpin).text, SpinFieldDecimal(c.depth));
    EXPECT_EQ(shell::OutlineList.size(), PointsOfDepth(c.depth));
    EXPECT_EQ(shell::RenderCount, 1);
    EXPECT_EQ(headless::Address(), c.after);
    ShutDownQuillane();
  }
}

// Checking and unchecking follow the click order from SVG checked and PNG unchecked. Save is
// enabled exactly when at least one box is checked.
TEST_F(AppTest, TheFormatBoxesEnableSaveWhenEitherIsChecked) {
  Start();
  const struct {
    int click;
    bool svg, png, enabled;
  } steps[] = {
      {kSvgCheck, false, false, false}, {kPngCheck, false, true, true},
      {kSvgCheck, true, true, true},    {kPngCheck, true, false, true},
      {kSvgCheck, false, false, false}, {kSvgCheck, true, false, true},
  };
  for (const auto& step : steps) {
    headless::Click(step.click);
    Pump();
    EXPECT_EQ(headless::Control(kSvgCheck).value == 1, step.svg);
    EXPECT_EQ(headless::Control(kPngCheck).value == 1, step.png);
    EXPECT_EQ(headless::Control(kSaveButton).enabled, step.enabled);
  }
  // The button follows the boxes, never its own past: a stray toggle event re-reads them.
  EnableControl(kSaveButton, false);
  // A check-box event whose boxes have not changed still makes the program read both boxes again,
  // so it enables Save once more.
  RaiseEvent({kControlEvent, kMainWindow, kPngCheck, 0});
  Pump();
  EXPECT_TRUE(headless::Control(kSaveButton).enabled);
}

// Three size changes raised before one pump come out of the queue as a single event. A minimised
// window raises none, and restoring it raises one, which renders once.
TEST_F(AppTest, ABurstOfSizeChangesRendersOnceAndMinimisingRendersNothing) {
  Start();
  const long long before = shell::RenderCount;
  headless::Resize(400, 420);
  headless::Resize(500, 440);
  headless::Resize(600, 460);
  EXPECT_EQ(Pump(), 1);
  EXPECT_EQ(shell::RenderCount, before + 1);
  EXPECT_EQ(shell::SnowflakeImage.width, 360);  // of the last size: min(580, 360)
  headless::Minimise();
  EXPECT_EQ(Pump(), 0);
  EXPECT_EQ(shell::RenderCount, before + 1);
  headless::Restore();
  EXPECT_EQ(Pump(), 1);
  EXPECT_EQ(shell::RenderCount, before + 2);
}

// The view must show the program's own pixel memory, not a copy, and must be handed the image once
// for every render.
TEST_F(AppTest, EveryRenderIsHandedToTheViewWithItsSize) {
  Start();
  auto expectShown = [](const char* when) {
    SCOPED_TRACE(when);
    const headless::ControlState& view = headless::Control(kImageView);
    EXPECT_EQ(view.shownPixels, shell::SnowflakeImage.pixels.get());
    EXPECT_EQ(view.imageHandOvers, shell::RenderCount);
    EXPECT_EQ(view.width, shell::SnowflakeImage.width);
    EXPECT_EQ(view.height, shell::SnowflakeImage.height);
  };
  expectShown("opening");
  headless::ReplaceSpinText(u"4");
  Pump();
  expectShown("depth");
  headless::Resize(700, 500);
  Pump();
  expectShown("resize");
  // "9" is out of range and gets tidied back, which renders twice. The hand-over count must still
  // match the render count.
  headless::ReplaceSpinText(u"9");
  Pump();
  expectShown("tidied");
}

TEST_F(AppTest, EveryRenderIsTheExportersImageForTheWindowAndDepth) {
  Start(120, 120);
  headless::Resize(611, 733);
  headless::ReplaceSpinText(u"-3");
  Pump();
  // The scale 1.25 is the 120 dpi given to Start divided by 96, so this builds the image the
  // program should have drawn for this window and depth.
  const SnowflakePlacement p = PlaceSnowflake(611, 733, 1.25f, 1.25f);
  RasterImage expected;
  OutlineList outline;
  ASSERT_TRUE(CreateSnowflakeImage(expected, outline, p, -3));
  ASSERT_EQ(shell::SnowflakeImage.width, expected.width);
  ASSERT_EQ(shell::SnowflakeImage.stride, expected.stride);
  // The pixels must agree byte for byte over the whole image, padding included, since the strides
  // are equal.
  EXPECT_EQ(0, std::memcmp(shell::SnowflakeImage.pixels.get(), expected.pixels.get(),
                           expected.stride * expected.height));
  ASSERT_EQ(shell::OutlineList.size(), outline.size());
  EXPECT_EQ(shell::OutlineList[5].x, outline[5].x);
  EXPECT_EQ(shell::OutlineList[5].y, outline[5].y);
}

}  // namespace
