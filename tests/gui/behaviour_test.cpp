// The GUI behaviour suite: what a user does to the program and what they see, run
// against whichever back end's driver it is built with. Every expectation follows the
// program's own scale (shell::ScaleX, shell::ScaleY), so the suite holds at any
// resolution; the tables of 96 and 120 dpi are checked where the scale is one of those.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <thread>

#include "app/main_window.h"
#include "app/program_state.h"
#include "app/save_command.h"
#include "export/base_name.h"
#include "facts/depth.h"
#include "facts/ui_texts.h"
#include "geometry/snowflake_image.h"
#include "geometry/window_layout.h"
#include "platform/language.h"
#include "tests/gui/gui_driver.h"
#include "tests/test_folder.h"
#include "text/format.h"
#include "tools/export_cli.h"

namespace {

namespace fs = std::filesystem;

std::string Narrow(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) out += c < 128 ? static_cast<char>(c) : '?';
  return out;
}

std::u16string Decimal(int value) { return FormatInteger(value, 0, u"0", u"", 3); }

bool SamePixels(const RasterImage& a, const RasterImage& b) {
  if (a.width != b.width || a.height != b.height) return false;
  for (int y = 0; y < a.height; ++y) {
    if (std::memcmp(a.Row(y), b.Row(y), 3 * static_cast<std::size_t>(a.width)) != 0) return false;
  }
  return true;
}

// The field's rule, keystroke by keystroke: the value follows each text that is a whole
// number in range, and the program then tidies a text that is not the depth's decimal.
struct FieldOutcome {
  int depth;
  std::u16string field;
};

std::optional<int> WholeInRange(std::u16string_view text) {
  const bool negative = !text.empty() && text[0] == u'-';
  std::size_t i = negative ? 1 : 0;
  if (i == text.size()) return std::nullopt;
  long long number = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < u'0' || text[i] > u'9') return std::nullopt;
    // Past a thousand no further digit brings a number back into any depth range.
    number = std::min(number * 10 + (text[i] - u'0'), 1000LL);
  }
  if (negative) number = -number;
  if (number < kLowestDepth || number > kHighestDepth) return std::nullopt;
  return static_cast<int>(number);
}

FieldOutcome AfterTyping(int depth, std::u16string_view typed) {
  for (std::size_t k = 1; k <= typed.size(); ++k) {
    if (const auto value = WholeInRange(typed.substr(0, k))) depth = *value;
  }
  return {depth, typed.empty() ? u"" : Decimal(depth)};
}

class Behaviour : public ::testing::Test {
 protected:
  void SetUp() override { driver = MakeGuiDriver(); }
  void TearDown() override { driver.reset(); }

  float Sx() const { return shell::ScaleX; }
  float Sy() const { return shell::ScaleY; }

  std::array<ControlGeometry, kControlCount> ExpectedLayout() {
    return MainWindowLayout(driver->InnerWidth(), driver->InnerHeight(), Sx(), Sy());
  }

  // The exporter's image for the window as it is now.
  RasterImage ExpectedImage(int depth) {
    const SnowflakePlacement p =
        PlaceSnowflake(driver->InnerWidth(), driver->InnerHeight(), Sx(), Sy());
    RasterImage image;
    OutlineList outline;
    EXPECT_TRUE(CreateSnowflakeImage(image, outline, p, depth));
    return image;
  }

  void ExpectLayout(const char* when) {
    SCOPED_TRACE(when);
    const auto expected = ExpectedLayout();
    for (int c = 0; c < kControlCount; ++c) {
      const DriverRect r = driver->ControlRect(c);
      const double pixel = driver->ToolkitPixel();
      if (c == kImageView || pixel == std::floor(pixel)) {
        EXPECT_EQ((ControlGeometry{r.x, r.y, r.width, r.height}), expected[c]) << "control " << c;
        continue;
      }
      const ControlGeometry& e = expected[c];
      const int edges[][2] = {
          {r.x, e.x}, {r.y, e.y}, {r.x + r.width, e.x + e.width}, {r.y + r.height, e.y + e.height}};
      for (const auto& [shown, laidOut] : edges) {
        EXPECT_LT(std::abs(shown - laidOut), pixel)
            << "control " << c << ": an edge at " << shown << " instead of " << laidOut;
      }
    }
  }

  void ExpectPicture(int depth) {
    EXPECT_EQ(shell::Iterations, depth);
    EXPECT_TRUE(SamePixels(driver->ImageOnScreen(), ExpectedImage(depth))) << "depth " << depth;
  }

  // Clicks an arrow and answers the depth the click leaves: `once`, its one step, when the
  // toolkit saw a click; held past the arrow's repeat delay, the arrow steps on as a held
  // arrow does, and the depth shown lies beyond `once` in the click's direction.
  int ClickArrow(bool up, int once) {
    driver->ClickSpinArrow(up);
    const auto held = driver->LastArrowHold();
    if (held < driver->ArrowRepeatDelay()) return once;
    const int shown = shell::Iterations;
    EXPECT_TRUE(up ? shown >= once : shown <= once)
        << "an arrow held " << held.count() << " ms showed " << shown << " for " << once;
    return shown;
  }

  void SetDepth(int depth) {
    driver->ReplaceSpinText(Decimal(depth));
    ASSERT_EQ(shell::Iterations, depth);
  }

  // The message of one file, in the user's language.
  std::u16string Message(bool saved, const std::u16string& fileName) {
    return FormatFields(shell::UiTexts[saved ? kFileSaved : kFileNotSaved], fileName, u"|");
  }

  std::u16string BaseName() {
    return SnowflakeBaseName(shell::Iterations, shell::SnowflakeImage.width);
  }

  void CheckFormats(bool svg, bool png) {
    if (driver->Checked(kSvgCheck) != svg) driver->Click(kSvgCheck);
    if (driver->Checked(kPngCheck) != png) driver->Click(kPngCheck);
  }

  void Save(const fs::path& folder, std::function<void()> beforeConfirming = {}) {
    driver->AnswerFolderChooser(folder.u16string(), std::move(beforeConfirming));
    driver->Click(kSaveButton);
  }

  std::unique_ptr<GuiDriver> driver;
};

TEST(BehaviourRun, TheOpeningTablesAtNinetySixAndOneHundredTwentyDpi) {
  // The two tables the window must meet, as the formulas give them; the driver's runs
  // check the window against the formulas.
  const std::array<ControlGeometry, kControlCount> at96 = {{{10, 10, 280, 280},
                                                            {10, 305, 55, 30},
                                                            {70, 310, 40, 20},
                                                            {140, 305, 70, 15},
                                                            {140, 325, 70, 15},
                                                            {220, 310, 70, 25}}};
  const std::array<ControlGeometry, kControlCount> at120 = {{{12, 12, 350, 350},
                                                             {12, 381, 69, 38},
                                                             {88, 388, 50, 25},
                                                             {175, 381, 88, 19},
                                                             {175, 406, 88, 19},
                                                             {275, 388, 88, 31}}};
  EXPECT_EQ(MainWindowLayout(300, 380, 1.0f, 1.0f), at96);
  EXPECT_EQ(MainWindowLayout(375, 475, 1.25f, 1.25f), at120);
  EXPECT_EQ(OpeningInnerWidth(1.25f), 375);
  EXPECT_EQ(OpeningInnerHeight(1.25f), 475);
}

TEST(BehaviourRun, ClosingEndsTheProgramWithExitCodeZero) {
  const ProgramRun run = RunWholeProgram(false);
  if (!run.notOnThisSystem.empty()) GTEST_SKIP() << run.notOnThisSystem;
  EXPECT_TRUE(run.windowOpened);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.messageBoxes.empty());
  EXPECT_EQ(run.renders, 1);  // the opening's; its own events ran no handler
}

TEST(BehaviourRun, AWindowThatCannotBeCreatedIsOneFatalErrorBoxAndExitCodeZero) {
  const ProgramRun run = RunWholeProgram(true);
  if (!run.notOnThisSystem.empty()) GTEST_SKIP() << run.notOnThisSystem;
  EXPECT_FALSE(run.windowOpened);
  EXPECT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.messageBoxes.size(), 1u);
  EXPECT_EQ(run.messageBoxes[0].caption, u"Quillane 1.00");
  EXPECT_EQ(run.messageBoxes[0].text, u"Fatal error: Can't create main window.");
  EXPECT_EQ(run.renders, 0);
}

TEST_F(Behaviour, OpensCentredAtItsSizeWithEveryControlInPlaceAndNoHandlerRun) {
  EXPECT_EQ(driver->InnerWidth(), OpeningInnerWidth(Sx()));
  EXPECT_EQ(driver->InnerHeight(), OpeningInnerHeight(Sy()));
  if (driver->NoPlacement().empty()) {
    const DriverRect frame = driver->WindowFrame(), screen = driver->Screen();
    EXPECT_EQ(frame.x, screen.x + (screen.width - std::min(frame.width, screen.width)) / 2);
    EXPECT_EQ(frame.y, screen.y + (screen.height - std::min(frame.height, screen.height)) / 2);
  }
  ExpectLayout("opening");
  // Each control goes by its own name for a tool that drives the window from outside.
  if (driver->NoAutomationIds().empty()) {
    for (int control = 0; control < kControlCount; ++control) {
      EXPECT_EQ(Narrow(driver->AutomationId(control)),
                Narrow(std::u16string(kMainWindowControls[control].id)))
          << "control " << control;
    }
  }
  if (Sx() == 1.0f && Sy() == 1.0f) {
    EXPECT_EQ(driver->ControlRect(kImageView).width, 280);
    EXPECT_EQ(driver->ControlRect(kSaveButton).x, 220);
    EXPECT_EQ(driver->ControlRect(kPngCheck).y, 325);
  } else if (Sx() == 1.25f && Sy() == 1.25f) {
    EXPECT_EQ(driver->ControlRect(kImageView).width, 350);
    EXPECT_EQ(driver->ControlRect(kIterationsSpin).x, 88);  // 87.5 to the even neighbour
    EXPECT_EQ(driver->ControlRect(kSaveButton).y, 388);     // 387.5 likewise
  }
  // The opening's size change and the spin box's change report ran nothing.
  EXPECT_EQ(shell::RenderCount, 1);
  ExpectPicture(0);
  EXPECT_EQ(driver->Text(kIterationsSpin), u"0");
  EXPECT_EQ(driver->Status(), SizeText());
  const std::u16string side = Decimal(shell::SnowflakeImage.width);
  EXPECT_TRUE(driver->Status().ends_with(side + u" x " + side)) << Narrow(driver->Status());
  EXPECT_EQ(driver->FocusedControl(), kIterationsSpin);
  EXPECT_TRUE(driver->Checked(kSvgCheck));
  EXPECT_FALSE(driver->Checked(kPngCheck));
  EXPECT_TRUE(driver->Enabled(kSaveButton));
}

TEST_F(Behaviour, CaptionsAreInTheUsersLanguage) {
  const UiTextTable texts = ChooseUiTexts(LanguageCode());
  EXPECT_EQ(driver->Text(kIterationsLabel), texts[kIterationsCaption]);
  EXPECT_EQ(driver->Text(kSvgCheck), texts[kSvgCaption]);
  EXPECT_EQ(driver->Text(kPngCheck), texts[kPngCaption]);
  EXPECT_EQ(driver->Text(kSaveButton), texts[kSaveCaption]);
  const char* german = std::getenv("QUILLANE_EXPECT_GERMAN");
  if (german != nullptr && std::string(german) == "1") {
    EXPECT_EQ(driver->Text(kSaveButton), u"Speichern");
    EXPECT_EQ(driver->Text(kIterationsLabel), u"Iterationen\n(-5 bis +5):");
  }
}

// A screen reader names every control, the field by its label; the picture says what it
// shows, in the user's language, and its new name is announced with each depth; a save
// message is announced as it appears.
TEST_F(Behaviour, AScreenReaderHearsEveryControlByNameAndThePictureFollowsTheDepth) {
  const std::u16string language = LanguageCode();
  const UiTextTable texts = ChooseUiTexts(language);
  const auto expectNames = [&](int depth) {
    SCOPED_TRACE("depth " + std::to_string(depth));
    EXPECT_EQ(Narrow(driver->AccessibleName(kIterationsSpin)),
              Narrow(OneLine(texts[kIterationsCaption])));
    const std::u16string up = driver->AccessibleName(kUpArrow);
    const std::u16string down = driver->AccessibleName(kDownArrow);
    // Arrows that are objects of their own are named; a spin button has none.
    if (!up.empty() || !down.empty()) {
      EXPECT_EQ(up, ArrowName(language, true));
      EXPECT_EQ(down, ArrowName(language, false));
    }
    EXPECT_EQ(driver->AccessibleName(kSvgCheck), texts[kSvgCaption]);
    EXPECT_EQ(driver->AccessibleName(kPngCheck), texts[kPngCaption]);
    EXPECT_EQ(driver->AccessibleName(kSaveButton), texts[kSaveCaption]);
    EXPECT_EQ(Narrow(driver->AccessibleName(kImageView)), Narrow(PictureName(language, depth)));
  };
  expectNames(0);
  // Each depth change renames the picture, announced where the driver can see it.
  const auto expectRenamed = [&](int renames, const char* why) {
    if (renames >= 0) {
      EXPECT_GT(driver->NameChangeEvents(kImageView), renames) << why;
    }
  };
  int renames = driver->NameChangeEvents(kImageView);
  const int clicked = ClickArrow(true, 1);
  expectNames(clicked);
  expectRenamed(renames, "no name change at depth 1");
  renames = driver->NameChangeEvents(kImageView);
  driver->Press(DriverKey::Up);
  expectNames(std::min(clicked + 1, kHighestDepth));
  expectRenamed(clicked < kHighestDepth ? renames : -1, "no name change at depth 2");
  if (language == u"de" && clicked == 1) {
    EXPECT_EQ(driver->AccessibleName(kImageView), u"Koch-Schneeflocke, Tiefe 2");
  }

  // The save message is the status line's name as it appears, and it is announced.
  const int announced = driver->NameChangeEvents(kStatusLine);
  TestFolder folder;
  const std::u16string message = Message(true, BaseName() + u".svg");
  Save(folder.Path());
  EXPECT_EQ(Narrow(driver->AccessibleName(kStatusLine)), Narrow(message));
  if (announced >= 0) {
    EXPECT_GT(driver->NameChangeEvents(kStatusLine), announced) << "the save message unannounced";
  }
}

TEST_F(Behaviour, TheSmallestSizeIsHeld) {
  driver->ResizeInner(50, 50);
  EXPECT_EQ(driver->InnerWidth(), SmallestClientWidth(Sx()));
  EXPECT_EQ(driver->InnerHeight(), SmallestClientHeight(Sy()));
  ExpectLayout("smallest");
  ExpectPicture(0);
  if (Sx() == 1.0f && Sy() == 1.0f) {
    EXPECT_EQ(driver->ControlRect(kImageView).width, 80);
    EXPECT_EQ(driver->ControlRect(kIterationsLabel).y, 105);
    EXPECT_EQ(driver->ControlRect(kPngCheck).y, 125);
  }
}

TEST_F(Behaviour, ResizingLaysOutAndRendersOnceAndTheImageIsTheExportersImage) {
  const long long before = shell::RenderCount;
  driver->ResizeInner(800, 400);
  EXPECT_EQ(shell::RenderCount, before + 1);
  ExpectLayout("resized");
  ExpectPicture(0);
  EXPECT_EQ(driver->Status(), SizeText());
  if (Sx() == 1.0f && Sy() == 1.0f) {
    // The height limits the image; the right-hand controls follow the right edge.
    EXPECT_EQ(driver->ControlRect(kImageView).width, 300);
    EXPECT_EQ(driver->ControlRect(kSvgCheck).x, 640);
    EXPECT_EQ(driver->ControlRect(kSaveButton).x, 720);
    EXPECT_EQ(driver->ControlRect(kIterationsSpin).x, 70);
  }
  SetDepth(-4);
  ExpectPicture(-4);

  // Minimising renders nothing; restoring renders once, the same picture.
  if (const std::string none = driver->NoMinimise(); !none.empty()) {
    GTEST_SKIP() << "the resizing above was checked; no minimising: " << none;
  }
  const long long shown = shell::RenderCount;
  driver->Minimise();
  EXPECT_EQ(shell::RenderCount, shown);
  driver->Restore();
  EXPECT_EQ(shell::RenderCount, shown + 1);
  ExpectLayout("restored");
  ExpectPicture(-4);
}

TEST_F(Behaviour, TheArrowsAndTheArrowKeysStepTheDepthWithinItsRange) {
  const long long before = shell::RenderCount;
  const int clicked = ClickArrow(true, 1);
  EXPECT_EQ(driver->Text(kIterationsSpin), Decimal(clicked));
  EXPECT_EQ(shell::RenderCount, before + clicked);  // one render a step
  ExpectPicture(clicked);
  driver->Press(DriverKey::Up);
  EXPECT_EQ(driver->Text(kIterationsSpin), Decimal(std::min(clicked + 1, kHighestDepth)));
  ExpectPicture(std::min(clicked + 1, kHighestDepth));
  // Past either end of the range the steps are held there.
  for (int i = 2; i <= kHighestDepth; ++i) driver->Press(DriverKey::Up);
  driver->Press(DriverKey::Up);
  EXPECT_EQ(driver->Text(kIterationsSpin), Decimal(kHighestDepth));
  ExpectPicture(kHighestDepth);
  driver->Press(DriverKey::Down);
  EXPECT_EQ(driver->Text(kIterationsSpin), Decimal(kHighestDepth - 1));
  for (int i = kHighestDepth - 1; i >= kLowestDepth - 1; --i) driver->ClickSpinArrow(false);
  EXPECT_EQ(driver->Text(kIterationsSpin), Decimal(kLowestDepth));
  ExpectPicture(kLowestDepth);
  const int last = ClickArrow(true, kLowestDepth + 1);
  EXPECT_EQ(driver->Text(kIterationsSpin), Decimal(last));
  ExpectPicture(last);
}

// The depth in force is what an arrow steps: the spin box's value, the number in its field
// when that is a whole number in range, else the value it held last. An emptied field
// reads as no number, not as 0.
TEST_F(Behaviour, AnArrowStepsTheDepthInForceWhateverTheFieldShows) {
  enum class By { Key, Click };
  const struct {
    int depth;                   // the depth in force before
    std::u16string_view typed;   // typed over the field's whole text; empty: deleted
    std::u16string_view before;  // the field then, before the arrow
    By by;
    bool up;
    int stepped;  // the depth after the arrow, and the field's number
    const char* why;
  } cases[] = {
      {3, u"", u"", By::Key, true, 4, "emptied at 3, then the Up key"},
      {3, u"", u"", By::Click, true, 4, "emptied at 3, then a click on the up arrow"},
      {5, u"", u"", By::Key, true, 5, "emptied at 5, then the Up key: held at the top"},
      {5, u"", u"", By::Click, true, 5, "emptied at 5, then the up arrow: held at the top"},
      {-5, u"", u"", By::Key, false, -5, "emptied at -5, then the Down key: held at the bottom"},
      {-5, u"", u"", By::Click, false, -5, "emptied at -5, then the down arrow"},
      {-1, u"", u"", By::Key, true, 0, "emptied at -1, then Up: to 0, not to 1"},
      {1, u"", u"", By::Click, false, 0, "emptied at 1, then the down arrow: to 0, not to -1"},
      {2, u"-", u"2", By::Key, true, 3, "a lone minus, set back, then the Up key"},
      {2, u"-", u"2", By::Click, true, 3, "a lone minus, set back, then the up arrow"},
      {-3, u"abc", u"-3", By::Key, false, -4, "letters, set back, then the Down key"},
      {4, u"7", u"4", By::Click, false, 3, "out of range, set back, then the down arrow"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    SetDepth(c.depth);
    driver->ReplaceSpinText(c.typed);
    ASSERT_EQ(driver->Text(kIterationsSpin), c.before);
    ASSERT_EQ(shell::Iterations, c.depth);
    int stepped = c.stepped;
    if (c.by == By::Key) {
      driver->Press(c.up ? DriverKey::Up : DriverKey::Down);
    } else {
      stepped = ClickArrow(c.up, c.stepped);
    }
    EXPECT_EQ(driver->Text(kIterationsSpin), Decimal(stepped));
    ExpectPicture(stepped);
  }
}

TEST_F(Behaviour, TypedTextsSetTheDepthOrAreTidiedBack) {
  const struct {
    std::u16string_view typed;
    int depth;
    std::u16string_view field;
    int renders;  // -1: as many as the keystrokes make
    const char* why;
  } cases[] = {
      {u"3", 3, u"3", 1, "a depth in range is taken as it stands"},
      {u"7", 2, u"2", 2, "out of range: the field is set back, and that renders again"},
      {u"03", 3, u"3", -1, "a leading zero is tidied away"},
      {u"", 2, u"", 1, "an emptied field stays empty, rendered at the old depth"},
      {u"99999999999", 2, u"2", -1, "a number far out of range is no depth"},
      // 4 * 2^64 + 3: read digit by digit in 64-bit (or 32-bit) arithmetic that wraps, it
      // comes out as 3; no shorter part of it is a depth.
      {u"73786976294838206467", 2, u"2", -1, "twenty digits are refused, not wrapped into range"},
      {u"-", 2, u"2", -1, "a lone minus sign is no number"},
      {u"-5", -5, u"-5", -1, "a negative depth typed whole"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    SetDepth(2);
    const long long before = shell::RenderCount;
    driver->ReplaceSpinText(c.typed);
    EXPECT_EQ(shell::Iterations, c.depth);
    EXPECT_EQ(driver->Text(kIterationsSpin), c.field);
    if (c.renders >= 0) {
      EXPECT_EQ(shell::RenderCount, before + c.renders);
    }
    ExpectPicture(c.depth);
  }

  // A minus typed into an emptied field is set back to the depth; one put in front of
  // the digits makes the depth negative.
  SetDepth(3);
  driver->ReplaceSpinText(u"");
  driver->Type(u"-");
  EXPECT_EQ(driver->Text(kIterationsSpin), u"3");
  ExpectPicture(3);
  driver->Press(DriverKey::Home);
  driver->Type(u"-");
  EXPECT_EQ(driver->Text(kIterationsSpin), u"-3");
  ExpectPicture(-3);
  driver->Press(DriverKey::End);
  driver->Press(DriverKey::Backspace);
  EXPECT_EQ(driver->Text(kIterationsSpin), u"-3");  // "-" alone, set back
  EXPECT_EQ(shell::Iterations, -3);
}

// How many random texts the run types: QUILLANE_RANDOM_TEXTS, else 100,000. Under Wine each
// text costs some five milliseconds of real messages, so that run types fewer; the fixed
// cases above hold the corners either way. QUILLANE_RANDOM_TEXTS_FROM skips that many texts
// of the sequence first, so that two runs can share one sequence between them.
int RandomTextCount() {
  const char* given = std::getenv("QUILLANE_RANDOM_TEXTS");
  const int count = given != nullptr ? std::atoi(given) : 0;
  return count > 0 ? count : 100000;
}

int RandomTextsSkipped() {
  const char* given = std::getenv("QUILLANE_RANDOM_TEXTS_FROM");
  return given != nullptr ? std::max(std::atoi(given), 0) : 0;
}

TEST_F(Behaviour, RandomTextsKeepTheDepthInRangeAndItsPicture) {
  driver->ResizeInner(1, 1);  // the smallest window: small renders keep the run short
  std::mt19937 random(20261212);
  const std::u16string_view alphabet = u"0123456789--+ a\u0663";
  std::uniform_int_distribution<int> length(0, 3);
  std::uniform_int_distribution<int> pick(0, static_cast<int>(alphabet.size()) - 1);
  const auto next = [&] {
    std::u16string typed;
    for (int n = length(random); n > 0; --n) typed += alphabet[pick(random)];
    return typed;
  };
  const int first = RandomTextsSkipped();
  for (int i = 0; i < first; ++i) next();
  const auto start = std::chrono::steady_clock::now();
  const int end = first + RandomTextCount();
  for (int i = first; i < end; ++i) {
    const std::u16string typed = next();
    const FieldOutcome expected = AfterTyping(shell::Iterations, typed);
    driver->ReplaceSpinText(typed);
    const int depth = shell::Iterations;
    const std::size_t points = std::size_t{3} << (2 * std::abs(depth));
    if (depth != expected.depth || driver->Text(kIterationsSpin) != expected.field ||
        shell::OutlineList.size() != points) {
      FAIL() << "text " << i << " '" << Narrow(typed) << "': depth " << depth << ", field '"
             << Narrow(driver->Text(kIterationsSpin)) << "', " << shell::OutlineList.size()
             << " points; expected depth " << expected.depth << ", field '"
             << Narrow(expected.field) << "'";
    }
    if (i % 1000 == 999 && !SamePixels(driver->ImageOnScreen(), ExpectedImage(depth))) {
      FAIL() << "text " << i << ": the picture is not the one of depth " << depth;
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  RecordProperty("texts", std::to_string(end - first));
  RecordProperty("seconds", std::to_string(seconds));
}

TEST_F(Behaviour, TheFormatBoxesEnableAndDisableSave) {
  driver->Click(kSvgCheck);
  EXPECT_FALSE(driver->Checked(kSvgCheck));
  EXPECT_FALSE(driver->Enabled(kSaveButton));
  TestFolder folder;
  driver->AnswerFolderChooser(folder.Path().u16string());
  driver->Click(kSaveButton);  // a disabled button takes no click: no chooser, no file
  EXPECT_TRUE(fs::is_empty(folder.Path()));
  EXPECT_EQ(driver->Status(), SizeText());
  driver->Click(kPngCheck);
  EXPECT_TRUE(driver->Enabled(kSaveButton));
  driver->Click(kPngCheck);
  EXPECT_FALSE(driver->Enabled(kSaveButton));
  driver->Click(kSvgCheck);
  EXPECT_TRUE(driver->Enabled(kSaveButton));
}

TEST_F(Behaviour, TabAndShiftTabGoRoundTheFocusableControlsInOrder) {
  ASSERT_EQ(driver->FocusedControl(), kIterationsSpin);
  for (int expected : {kSvgCheck, kPngCheck, kSaveButton}) {
    driver->Press(DriverKey::Tab);
    EXPECT_EQ(driver->FocusedControl(), expected);
  }
  for (int outside = driver->TabStopsOutside(); outside > 0; --outside) {
    driver->Press(DriverKey::Tab);
    EXPECT_EQ(driver->FocusedControl(), -1);
  }
  driver->Press(DriverKey::Tab);
  EXPECT_EQ(driver->FocusedControl(), kIterationsSpin);
  driver->Press(DriverKey::ShiftTab);
  EXPECT_EQ(driver->FocusedControl(), kSaveButton);
  driver->Press(DriverKey::ShiftTab);
  EXPECT_EQ(driver->FocusedControl(), kPngCheck);
}

TEST_F(Behaviour, SaveWritesTheExportersFilesUnderTheComposedNames) {
  SetDepth(-3);
  driver->ResizeInner(driver->InnerWidth() + 17, driver->InnerHeight() + 9);
  CheckFormats(true, true);
  TestFolder folder, reference;
  Save(folder.Path());
  const std::u16string base = BaseName();
  EXPECT_TRUE(base.starts_with(u"Quillane_-3_")) << Narrow(base);
  const fs::path svg = folder.Path() / (base + u".svg"), png = folder.Path() / (base + u".png");
  ASSERT_TRUE(fs::exists(svg)) << Narrow(base);
  ASSERT_TRUE(fs::exists(png));

  // The exporter, for this window, scale and depth, writes the same bytes.
  ExportRequest request;
  request.depth = -3;
  request.clientWidth = driver->InnerWidth();
  request.clientHeight = driver->InnerHeight();
  request.dpiX = RoundHalfEven(Sx() * 96.0);
  request.dpiY = RoundHalfEven(Sy() * 96.0);
  ASSERT_EQ(ScaleFromDpi(request.dpiX), Sx());
  ASSERT_EQ(ScaleFromDpi(request.dpiY), Sy());
  request.outputFolder = reference.Path().u16string();
  ASSERT_EQ(RunExport(request, shell::UiTexts), 0);
  EXPECT_EQ(ReadBytes(svg), ReadBytes(reference.Path() / (base + u".svg")));
  EXPECT_EQ(ReadBytes(png), ReadBytes(reference.Path() / (base + u".png")));
}

TEST_F(Behaviour, EachMessageStaysUntilTheTimerAndTheSizeTextEndsTheSequence) {
  const struct {
    bool svg, png, failing;
    const char* why;
  } cases[] = {
      {true, false, false, "SVG only"},
      {false, true, false, "PNG only"},
      {true, true, false, "both: the SVG message, then the PNG message"},
      {true, true, true, "both failing: the two errors in the same rhythm"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    CheckFormats(c.svg, c.png);
    TestFolder folder;
    const std::u16string base = BaseName();
    if (c.failing) {
      // Folders in the files' places: neither file can be written.
      fs::create_directory(folder.Path() / (base + u".svg"));
      fs::create_directory(folder.Path() / (base + u".png"));
    }
    Save(folder.Path());
    std::vector<std::u16string> messages;
    if (c.svg) messages.push_back(Message(!c.failing, base + u".svg"));
    if (c.png) messages.push_back(Message(!c.failing, base + u".png"));
    for (const std::u16string& message : messages) {
      EXPECT_EQ(driver->Status(), message);
      driver->FireStatusTimer();
    }
    EXPECT_EQ(driver->Status(), SizeText());
    // The timer is gone: a further tick would show nothing else.
    driver->FireStatusTimer();
    EXPECT_EQ(driver->Status(), SizeText());
    EXPECT_EQ(fs::is_regular_file(folder.Path() / (base + u".svg")), c.svg && !c.failing);
    EXPECT_EQ(fs::is_regular_file(folder.Path() / (base + u".png")), c.png && !c.failing);
  }
}

TEST_F(Behaviour, ACancelledChooserChangesNothingAndTheSequenceGoesOn) {
  CheckFormats(true, true);
  TestFolder folder;
  Save(folder.Path());
  const std::u16string base = BaseName();
  driver->AnswerFolderChooser(u"");
  driver->Click(kSaveButton);
  EXPECT_EQ(driver->Status(), Message(true, base + u".svg"));
  driver->FireStatusTimer();
  EXPECT_EQ(driver->Status(), Message(true, base + u".png"));
  driver->FireStatusTimer();
  EXPECT_EQ(driver->Status(), SizeText());
}

TEST_F(Behaviour, ASecondSaveStartsAfreshAndATickLeftFromTheFirstRetiresNothing) {
  TestFolder first, second, third;
  CheckFormats(true, false);
  Save(first.Path());
  SetDepth(1);
  // The first save's timer fires while the second save's chooser is open: that tick
  // must not retire the second save's message at once.
  Save(second.Path(), [this] { driver->FireStatusTimer(); });
  const std::u16string base = BaseName();
  EXPECT_EQ(driver->Status(), Message(true, base + u".svg"));
  driver->FireStatusTimer();
  EXPECT_EQ(driver->Status(), SizeText());

  // With both boxes checked, such a tick must not skip the first message either.
  CheckFormats(true, true);
  Save(first.Path());
  SetDepth(2);
  Save(third.Path(), [this] { driver->FireStatusTimer(); });
  const std::u16string base2 = BaseName();
  EXPECT_EQ(driver->Status(), Message(true, base2 + u".svg"));
  driver->FireStatusTimer();
  EXPECT_EQ(driver->Status(), Message(true, base2 + u".png"));
  driver->FireStatusTimer();
  EXPECT_EQ(driver->Status(), SizeText());
}

TEST_F(Behaviour, ASizeChangeShowsTheSizeTextAtOnceAndThePendingMessageStillComes) {
  CheckFormats(true, true);
  TestFolder folder;
  Save(folder.Path());
  const std::u16string base = BaseName();
  driver->ResizeInner(driver->InnerWidth() + 40, driver->InnerHeight() + 40);
  EXPECT_EQ(driver->Status(), SizeText());
  driver->FireStatusTimer();
  EXPECT_EQ(driver->Status(), Message(true, base + u".png"));
  driver->FireStatusTimer();
  EXPECT_EQ(driver->Status(), SizeText());  // the new image's size
}

TEST_F(Behaviour, TheRealTimerRetiresTheMessageAfterItsTime) {
  driver->LetStatusTimerTick();
  TestFolder folder;
  // Timed from before the save: the message shows and its timer starts somewhere inside
  // the save's call, which on a busy machine can take most of a second to come back (the
  // web driver's waits for the browser), and a clock started after it would find the
  // message's time short.
  const auto saving = std::chrono::steady_clock::now();
  Save(folder.Path());
  const std::u16string message = Message(true, BaseName() + u".svg");
  ASSERT_EQ(driver->Status(), message);
  // The message's time and a busy machine's slack.
  const auto limit = std::chrono::milliseconds(kStatusMilliseconds) + std::chrono::seconds(13);
  auto elapsed = std::chrono::steady_clock::duration{};
  while (driver->Status() == message && elapsed < limit) {
    driver->Settle();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    elapsed = std::chrono::steady_clock::now() - saving;
  }
  EXPECT_EQ(driver->Status(), SizeText());
  EXPECT_GE(elapsed, std::chrono::milliseconds(kStatusMilliseconds - 100));
  EXPECT_LT(elapsed, limit);
}

TEST_F(Behaviour, SavesIntoAFolderWithAUnicodeName) {
  TestFolder parent;
  const fs::path folder = parent.Path() / u"Schneeflocke \u2744 \u00DCber \u96EA";
  fs::create_directory(folder);
  CheckFormats(true, true);
  Save(folder);
  const std::u16string base = BaseName();
  EXPECT_EQ(driver->Status(), Message(true, base + u".svg"));
  EXPECT_TRUE(fs::is_regular_file(folder / (base + u".svg")));
  EXPECT_TRUE(fs::is_regular_file(folder / (base + u".png")));
}

TEST_F(Behaviour, AFolderRemovedBetweenChoosingAndWritingGivesTwoErrorsAndNoFile) {
  TestFolder parent;
  const fs::path folder = parent.Path() / "gone";
  fs::create_directory(folder);
  CheckFormats(true, true);
  Save(folder, [&folder] { fs::remove_all(folder); });
  const std::u16string base = BaseName();
  EXPECT_EQ(driver->Status(), Message(false, base + u".svg"));
  driver->FireStatusTimer();
  EXPECT_EQ(driver->Status(), Message(false, base + u".png"));
  EXPECT_FALSE(fs::exists(folder));
}

}  // namespace
