// The save command: the chooser, the files and their names, and the status messages
// with the status timer.
#include <filesystem>

#include "app/save_command.h"
#include "app_fixture.h"
#include "export/png_export.h"
#include "export/svg_document.h"
#include "geometry/window_layout.h"
#include "test_folder.h"

namespace {

namespace fs = std::filesystem;

class SaveTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    Start();
  }

  void Check(bool svg, bool png) {
    if ((headless::Control(kSvgCheck).value == 1) != svg) headless::Click(kSvgCheck);
    if ((headless::Control(kPngCheck).value == 1) != png) headless::Click(kPngCheck);
    Pump();
  }

  void Save(const fs::path& folder, std::function<void()> whileOpen = {}) {
    headless::AnswerChooser(folder.u16string(), std::move(whileOpen));
    headless::Click(kSaveButton);
    Pump();
  }

  // The status timer fires, and the program handles its tick.
  bool Tick() {
    const bool ran = headless::FireTimer(kStatusTimer);
    Pump();
    return ran;
  }

  std::u16string Message(bool saved, std::u16string_view name) {
    return FormatFields(shell::UiTexts[saved ? kFileSaved : kFileNotSaved], name, u"|");
  }
};

TEST_F(SaveTest, TheChooserAsksWithThePromptAtTheDesktopFolder) {
  const struct {
    std::u16string desktop, initial;
  } cases[] = {
      {u"/home/user/Desktop/", u"/home/user/Desktop"},
      {u"/home/user/Desktop///", u"/home/user/Desktop"},
      {u"/home/user/Desktop", u"/home/user/Desktop"},
      {u"/", u"/"},  // a root keeps its separator, or it would name no folder
      {u"", u""},    // no desktop folder: the chooser starts without one
  };
  for (const auto& c : cases) {
    headless::SetDesktopFolder(c.desktop);
    headless::Click(kSaveButton);  // no answer scripted: cancelled
    Pump();
    ASSERT_FALSE(headless::ChooserRequests().empty());
    EXPECT_EQ(headless::ChooserRequests().back().initialFolder, c.initial);
    EXPECT_EQ(headless::ChooserRequests().back().prompt, u"Where to save the file(s)?");
    EXPECT_EQ(StatusText(), SizeText());
    EXPECT_FALSE(headless::TimerRunning(kStatusTimer));
  }
}

TEST_F(SaveTest, TheFilesAreTheRenderedOutlineAndImageUnderTheComposedNames) {
  const struct {
    int depth, width, height;
    std::u16string_view base;
  } cases[] = {
      {0, 300, 380, u"Quillane_0_0280x0280"},
      {-3, 300, 180, u"Quillane_-3_0080x0080"},  // a negative depth keeps its sign
      {5, 1120, 1200, u"Quillane_5_1100x1100"},
  };
  Check(true, true);
  for (const auto& c : cases) {
    headless::Resize(c.width, c.height);
    headless::ReplaceSpinText(Decimal(c.depth));
    Pump();
    TestFolder folder;
    Save(folder.Path());
    EXPECT_EQ(saving::ExportBaseName, c.base);
    EXPECT_EQ(saving::SaveFolder, folder.Prefix());
    const std::u16string base(c.base);
    EXPECT_EQ(ReadBytes(folder.Path() / (base + u".svg")),
              TextFileBytes(SvgDocument(shell::OutlineList)));
    std::vector<std::uint8_t> png;
    ASSERT_TRUE(EncodePng(shell::SnowflakeImage, png));
    EXPECT_EQ(ReadBytes(folder.Path() / (base + u".png")), std::string(png.begin(), png.end()));
  }
}

TEST_F(SaveTest, EachMessageStaysTwoSecondsThenTheSizeTextReturns) {
  const struct {
    bool svg, png, failing;
    const char* why;
  } cases[] = {
      {true, false, false, "SVG only"},
      {false, true, false, "PNG only"},
      {true, true, false, "both"},
      {true, true, true, "both failing: two errors in the same rhythm"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Check(c.svg, c.png);
    TestFolder folder;
    if (c.failing) {
      fs::create_directory(folder.Path() / "Quillane_0_0280x0280.svg");
      fs::create_directory(folder.Path() / "Quillane_0_0280x0280.png");
    }
    Save(folder.Path());
    std::vector<std::u16string> messages;
    if (c.svg) messages.push_back(Message(!c.failing, u"Quillane_0_0280x0280.svg"));
    if (c.png) messages.push_back(Message(!c.failing, u"Quillane_0_0280x0280.png"));
    EXPECT_EQ(saving::ExportMessageCount, static_cast<int>(messages.size()));
    EXPECT_EQ(headless::TimerPeriod(kStatusTimer), 2000);  // each message's two seconds
    for (const auto& message : messages) {
      EXPECT_EQ(StatusText(), message);
      EXPECT_TRUE(Tick());
    }
    EXPECT_EQ(StatusText(), SizeText());
    EXPECT_FALSE(headless::TimerRunning(kStatusTimer));
    EXPECT_EQ(headless::TimerStarts(kStatusTimer), 1);  // once per save, not per message
    headless::Reset();
    Start();
  }
}

// A save of more files than today's two formats: each message in turn, each for one tick,
// and the timer started once; a new sequence drops what the last one left waiting.
TEST_F(SaveTest, AnyNumberOfMessagesFollowOneAnotherInTheirOrder) {
  for (const int count : {1, 3, 5}) {
    SCOPED_TRACE(count);
    ResetSaveCommand();
    TakeExportMessage(u"left over");
    TakeExportMessage(u"never shown");
    ResetSaveCommand();
    const int startsBefore = headless::TimerStarts(kStatusTimer);
    for (int i = 0; i < count; ++i) TakeExportMessage(u"message " + Decimal(i));
    EXPECT_EQ(saving::ExportMessageCount, count);
    EXPECT_EQ(saving::LastExportMessage, u"message " + Decimal(count - 1));
    for (int i = 0; i < count; ++i) {
      EXPECT_EQ(StatusText(), u"message " + Decimal(i));
      EXPECT_TRUE(Tick());
    }
    EXPECT_EQ(StatusText(), SizeText());
    EXPECT_FALSE(headless::TimerRunning(kStatusTimer));
    EXPECT_EQ(headless::TimerStarts(kStatusTimer), startsBefore + 1);
  }
}

TEST_F(SaveTest, ACancelledChooserLeavesTheSequenceUnderWay) {
  Check(true, true);
  TestFolder folder;
  Save(folder.Path());
  headless::AnswerChooser(u"");
  headless::Click(kSaveButton);
  Pump();
  EXPECT_EQ(saving::ExportMessageCount, 2);
  EXPECT_EQ(StatusText(), Message(true, u"Quillane_0_0280x0280.svg"));
  EXPECT_EQ(headless::TimerStarts(kStatusTimer), 1);
  Tick();
  EXPECT_EQ(StatusText(), Message(true, u"Quillane_0_0280x0280.png"));
  Tick();
  EXPECT_EQ(StatusText(), SizeText());
}

// Only the status timer's ticks step the messages: another timer's event while a message
// shows leaves it, and its count, as they are.
TEST_F(SaveTest, AnotherTimersEventRetiresNoMessage) {
  Check(true, true);
  TestFolder folder;
  Save(folder.Path());
  RaiseEvent({kTimerEvent, kMainWindow, kStatusTimer + 1, 0});
  EXPECT_EQ(Pump(), 1);
  EXPECT_EQ(StatusText(), Message(true, u"Quillane_0_0280x0280.svg"));
  EXPECT_EQ(saving::ExportMessageCount, 2);
  Tick();
  EXPECT_EQ(StatusText(), Message(true, u"Quillane_0_0280x0280.png"));
}

// A tick of the first save's timer that fires while the second save's chooser is open
// waits in the queue; the second save's restart of the timer drops it, so the new
// message keeps its full time.
TEST_F(SaveTest, ATickLeftFromAnEarlierSaveRetiresNoMessageOfTheNextSave) {
  const struct {
    bool png;
    const char* why;
  } cases[] = {{false, "one box: the new message is not retired at once"},
               {true, "two boxes: the first message is not skipped"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Check(true, c.png);
    TestFolder first, second;
    Save(first.Path());
    headless::ReplaceSpinText(u"1");
    Pump();
    Save(second.Path(), [] { EXPECT_TRUE(headless::FireTimer(kStatusTimer)); });
    EXPECT_EQ(StatusText(), Message(true, u"Quillane_1_0280x0280.svg"));
    EXPECT_EQ(PendingEventCount(), 0);
    if (c.png) {
      Tick();
      EXPECT_EQ(StatusText(), Message(true, u"Quillane_1_0280x0280.png"));
    }
    Tick();
    EXPECT_EQ(StatusText(), SizeText());
    EXPECT_FALSE(headless::TimerRunning(kStatusTimer));
    headless::Reset();
    Start();
  }
}

TEST_F(SaveTest, ASecondSaveDuringASequenceStartsItAfresh) {
  Check(true, true);
  TestFolder first, second;
  Save(first.Path());
  Tick();
  ASSERT_EQ(StatusText(), Message(true, u"Quillane_0_0280x0280.png"));
  Check(false, true);
  Save(second.Path());
  EXPECT_EQ(saving::ExportMessageCount, 1);
  EXPECT_EQ(StatusText(), Message(true, u"Quillane_0_0280x0280.png"));
  EXPECT_EQ(headless::TimerStarts(kStatusTimer), 2);
  Tick();
  EXPECT_EQ(StatusText(), SizeText());
  EXPECT_TRUE(fs::exists(second.Path() / "Quillane_0_0280x0280.png"));
  EXPECT_FALSE(fs::exists(second.Path() / "Quillane_0_0280x0280.svg"));
}

TEST_F(SaveTest, AResizeShowsTheSizeTextAtOnceAndThePendingMessageStillComes) {
  Check(true, true);
  TestFolder folder;
  Save(folder.Path());
  headless::Resize(500, 600);
  Pump();
  EXPECT_EQ(StatusText(), SizeText());
  EXPECT_TRUE(StatusText().ends_with(u"480 x 480"));
  Tick();
  EXPECT_EQ(StatusText(), Message(true, u"Quillane_0_0280x0280.png"));
  Tick();
  EXPECT_EQ(StatusText(), SizeText());
}

TEST_F(SaveTest, WithNeitherBoxCheckedAConfirmedFolderOnlyResetsTheCount) {
  Check(true, true);
  TestFolder first, second;
  Save(first.Path());
  Check(false, false);
  ASSERT_FALSE(headless::Control(kSaveButton).enabled);
  headless::AnswerChooser(second.Path().u16string());
  SaveCommand({shell::Iterations, shell::SnowflakeImage, shell::OutlineList, shell::UiTexts});
  EXPECT_EQ(saving::ExportMessageCount, 0);
  EXPECT_TRUE(fs::is_empty(second.Path()));
  EXPECT_EQ(StatusText(), Message(true, u"Quillane_0_0280x0280.svg"));
  Tick();  // the count of 0 ends the sequence at the next tick
  EXPECT_EQ(StatusText(), SizeText());
}

TEST_F(SaveTest, AFolderRemovedAfterChoosingGivesErrorsAndCreatesNothing) {
  Check(true, true);
  TestFolder parent;
  const fs::path folder = parent.Path() / "gone";
  fs::create_directory(folder);
  Save(folder, [&folder] { fs::remove_all(folder); });
  EXPECT_EQ(StatusText(), Message(false, u"Quillane_0_0280x0280.svg"));
  Tick();
  EXPECT_EQ(StatusText(), Message(false, u"Quillane_0_0280x0280.png"));
  EXPECT_FALSE(fs::exists(folder));
}

TEST_F(SaveTest, AWindowTooLargeForAnImageSavesNothingAndSaysSo) {
  // Beyond the largest image the render finds no memory: the view and the status line
  // show an empty image, and a save reports both files as not saved.
  Check(true, true);
  headless::Resize(30000, 30000);
  Pump();
  ASSERT_FALSE(shell::SnowflakeImage.pixels);
  EXPECT_EQ(headless::Control(kImageView).width, 0);
  EXPECT_TRUE(StatusText().ends_with(u"0 x 0"));
  TestFolder folder;
  Save(folder.Path());
  EXPECT_EQ(StatusText(), Message(false, u"Quillane_0_0000x0000.svg"));
  Tick();
  EXPECT_EQ(StatusText(), Message(false, u"Quillane_0_0000x0000.png"));
  EXPECT_TRUE(fs::is_empty(folder.Path()));
  // A window of a size again renders again.
  headless::Resize(300, 380);
  Pump();
  EXPECT_EQ(shell::SnowflakeImage.width, 280);
}

TEST_F(SaveTest, ACloseRequestDuringASequenceEndsTheProgram) {
  ShutDownQuillane();
  headless::Reset();
  TestFolder folder;
  headless::Post([&folder] {
    headless::AnswerChooser(folder.Path().u16string());
    headless::Click(kSaveButton);
  });
  headless::Post([] { headless::RequestClose(); });
  EXPECT_EQ(QuillaneMain(), 0);
  EXPECT_TRUE(fs::exists(folder.Path() / "Quillane_0_0280x0280.svg"));
  EXPECT_FALSE(headless::TimerRunning(kStatusTimer));
}

}  // namespace
