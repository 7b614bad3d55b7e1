// The Windows language back end, run under Wine in the locale the test's CTest entry names.
//
// What Wine 8 reads: when a process starts, it calls setlocale(LC_ALL, "") and takes the
// user's locale (GetUserDefaultLangID, GetUserDefaultLocaleName) from LC_MESSAGES and the
// system's (GetSystemDefaultLangID) from LC_CTYPE. A locale the C library does not have
// makes that setlocale fail; Wine then reads the LC_ALL variable itself, or else falls
// back to en-US. So the entries set LANG (and LC_MESSAGES), never LC_ALL, which they
// clear: a row then passes only in the locale it names, generated (scripts/setup does),
// and this test checks that Wine saw that locale before it checks the language.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/language.h"

namespace {

bool RunningUnderWine() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::string Narrow(const wchar_t* text) {
  std::string out;
  for (; *text != 0; ++text) out += *text < 128 ? static_cast<char>(*text) : '?';
  return out;
}

// The environment the test was started in, for the messages.
std::string Started() {
  return "LANG='" + Variable("LANG") + "' LC_MESSAGES='" + Variable("LC_MESSAGES") + "' LC_ALL='" +
         Variable("LC_ALL") + "'";
}

TEST(Win32Language, GermanOfAnyRegionAndNoOtherLanguage) {
  // Set by the test's CTest entry together with the locale Wine starts in.
  const char* expected = std::getenv("QUILLANE_EXPECT_GERMAN");
  if (expected == nullptr) GTEST_SKIP() << "started without a locale to check";
  if (!RunningUnderWine()) GTEST_SKIP() << "only Wine takes the language from the locale";

  wchar_t user[LOCALE_NAME_MAX_LENGTH] = {}, system[LOCALE_NAME_MAX_LENGTH] = {};
  GetUserDefaultLocaleName(user, LOCALE_NAME_MAX_LENGTH);
  GetSystemDefaultLocaleName(system, LOCALE_NAME_MAX_LENGTH);
  const std::string userLocale = Variable("QUILLANE_EXPECT_USER_LOCALE");
  const std::string systemLocale = Variable("QUILLANE_EXPECT_SYSTEM_LOCALE");
  // Otherwise the row would check another language than its name says.
  ASSERT_EQ(Narrow(user), userLocale)
      << "Wine's user locale is not the one this test was started in (" << Started()
      << "): is that locale generated on this machine? `locale -a` lists those that are; "
         "scripts/setup generates them (as root)";
  if (!systemLocale.empty()) {
    ASSERT_EQ(Narrow(system), systemLocale)
        << "Wine's system locale is not the one this test was started in (" << Started() << ")";
  }

  EXPECT_EQ(UserLanguageIsGerman(), std::string(expected) == "1")
      << Started() << ": the user's language ID is 0x" << std::hex << GetUserDefaultLangID()
      << ", the system's 0x" << GetSystemDefaultLangID();
}

}  // namespace
