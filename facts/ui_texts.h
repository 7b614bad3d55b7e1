// The seven interface texts, in German or English, and the names a screen reader gives
// the controls that show no text of their own.
#pragma once

#include <array>
#include <string>
#include <string_view>

enum UiText {
  kIterationsCaption = 0,
  kSvgCaption = 1,
  kPngCaption = 2,
  kSaveCaption = 3,
  kFolderPrompt = 4,
  kFileSaved = 5,
  kFileNotSaved = 6,
};

using UiTextTable = std::array<std::u16string, 7>;

// The German table for "de", the English one for anything else.
UiTextTable ChooseUiTexts(std::u16string_view languageCode);

// The language tag of the texts ChooseUiTexts gives for a language code: "de", else "en".
std::u16string UiLanguageTag(std::u16string_view languageCode);

// What the picture shows, as assistive technology names it: "Koch snowflake, depth 3",
// German "Koch-Schneeflocke, Tiefe 3" (the German words for "de", the English ones for
// anything else).
std::u16string PictureName(std::u16string_view languageCode, int depth);

// The spin box's arrows' names: "Increase" and "Decrease", German "Erhöhen" and
// "Verringern".
std::u16string ArrowName(std::u16string_view languageCode, bool up);
