// The interface texts: the language choice and the shape of the entries the code relies on.
#include "facts/ui_texts.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "text/format.h"

namespace {

// Every entry in its place: a caption swapped with its neighbour shows on the wrong box.
TEST(UiTexts, EachLanguageHasItsTextsInTheirPlaces) {
  const UiTextTable german = {u"Iterationen\n(-5 bis +5):",
                              u"SVG-Datei",
                              u"PNG-Datei",
                              u"Speichern",
                              u"Wo soll(en) die Datei(en) gespeichert werden?",
                              u"Datei '%s' gespeichert.",
                              u"Fehler beim Speichern der Datei '%s'."};
  const UiTextTable english = {u"Iterations\n(-5 to +5):",
                               u"SVG file",
                               u"PNG file",
                               u"Save",
                               u"Where to save the file(s)?",
                               u"File '%s' saved.",
                               u"Error saving file '%s'."};
  EXPECT_EQ(ChooseUiTexts(u"de"), german);
  for (std::u16string_view code : {u"", u"en", u"fr", u"DE", u"de-CH"}) {
    EXPECT_EQ(ChooseUiTexts(code), english);
  }
}

TEST(UiTexts, EntriesHaveTheShapeTheirUsersNeed) {
  for (std::u16string_view code : {u"de", u""}) {
    const UiTextTable texts = ChooseUiTexts(code);
    const std::u16string& label = texts[kIterationsCaption];
    EXPECT_EQ(std::count(label.begin(), label.end(), u'\n'), 1);
    EXPECT_EQ(label.find(u'\r'), std::u16string::npos);
    // The file messages take exactly one name.
    EXPECT_EQ(FormatFields(texts[kFileSaved], u"a.svg|b", u"|").find(u"a.svg"),
              texts[kFileSaved].find(u"%s"));
    EXPECT_EQ(FormatFields(texts[kFileNotSaved], u"a.svg", u"|").find(u'%'), std::u16string::npos);
  }
}

// The names a screen reader gives what shows no text: the picture says its depth, signed
// as the field writes it, in the user's language.
TEST(UiTexts, AccessibleNamesFollowTheLanguageAndTheDepth) {
  struct Case {
    std::u16string_view code;
    int depth;
    std::u16string_view picture, up, down;
  };
  const Case cases[] = {
      {u"", 0, u"Koch snowflake, depth 0", u"Increase", u"Decrease"},
      {u"en", 3, u"Koch snowflake, depth 3", u"Increase", u"Decrease"},
      {u"de", -5, u"Koch-Schneeflocke, Tiefe -5", u"Erh\u00f6hen", u"Verringern"},
      {u"de", 5, u"Koch-Schneeflocke, Tiefe 5", u"Erh\u00f6hen", u"Verringern"},
      {u"fr", -1, u"Koch snowflake, depth -1", u"Increase", u"Decrease"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PictureName(c.code, c.depth), c.picture);
    EXPECT_EQ(ArrowName(c.code, true), c.up);
    EXPECT_EQ(ArrowName(c.code, false), c.down);
  }
  EXPECT_EQ(OneLine(ChooseUiTexts(u"")[kIterationsCaption]), u"Iterations (-5 to +5):");
  EXPECT_EQ(OneLine(ChooseUiTexts(u"de")[kIterationsCaption]), u"Iterationen (-5 bis +5):");
}

}  // namespace
