// The interface texts an English user gets, for the writers' tests.
#pragma once

#include "facts/ui_texts.h"

inline const UiTextTable kEnglish = ChooseUiTexts(u"");
