// The interface texts in the two languages the program speaks.
#include "facts/ui_texts.h"

#include "facts/depth.h"
#include "text/spin_field.h"

namespace {

// The depth range as the caption shows it: "(-5 to +5)", the top with its sign.
std::u16string DepthRange(std::u16string_view to) {
  std::u16string range = u"(";
  range += SpinFieldDecimal(kLowestDepth);
  range += u' ';
  range += to;
  range += u' ';
  // Only a positive top gets an explicit "+"; a top of zero or below is written just as
  // SpinFieldDecimal gives it.
  if (kHighestDepth > 0) range += u'+';
  range += SpinFieldDecimal(kHighestDepth);
  range += u')';
  return range;
}

}  // namespace

// Only the exact code "de" picks German, so "de-DE" or "DE" get English; entries follow UiText's
// order, and both file messages keep a %s for the name.
UiTextTable ChooseUiTexts(std::u16string_view languageCode) {
  if (languageCode == u"de") {
    return {u"Iterationen\n" + DepthRange(u"bis") + u":",
            u"SVG-Datei",
            u"PNG-Datei",
            u"Speichern",
            u"Wo soll(en) die Datei(en) gespeichert werden?",
            u"Datei '%s' gespeichert.",
            u"Fehler beim Speichern der Datei '%s'."};
  }
  return {u"Iterations\n" + DepthRange(u"to") + u":",
          u"SVG file",
          u"PNG file",
          u"Save",
          u"Where to save the file(s)?",
          u"File '%s' saved.",
          u"Error saving file '%s'."};
}

// The same exact "de" test as ChooseUiTexts, so the tag always matches the texts given.
std::u16string UiLanguageTag(std::u16string_view languageCode) {
  return languageCode == u"de" ? u"de" : u"en";
}

std::u16string PictureName(std::u16string_view languageCode, int depth) {
  const std::u16string number = SpinFieldDecimal(depth);
  // Same "de" test again, so the picture's name speaks the captions' language.
  if (languageCode == u"de") return u"Koch-Schneeflocke, Tiefe " + number;
  return u"Koch snowflake, depth " + number;
}

std::u16string ArrowName(std::u16string_view languageCode, bool up) {
  if (languageCode == u"de") return up ? u"Erhöhen" : u"Verringern";
  return up ? u"Increase" : u"Decrease";
}
