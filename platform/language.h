// The user's interface language.
#pragma once

#include <string>

// True when the primary language of the user's default language is German.
bool UserLanguageIsGerman();

// The code the interface texts are chosen by: "de" for a German user, else "".
inline std::u16string LanguageCode() { return UserLanguageIsGerman() ? u"de" : u""; }
