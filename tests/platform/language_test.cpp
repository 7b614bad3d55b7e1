// The user's language as the interface texts are chosen by it.
#include "platform/language.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

#ifndef _WIN32
// The POSIX back end reads the locale variables; the first that is set decides.
TEST(Language, CodeFollowsTheLocaleVariables) {
  struct Case {
    const char *all, *messages, *lang;
    std::u16string_view code;
  } cases[] = {
      {"", "", "de_DE.UTF-8", u"de"}, {"", "", "de_CH", u"de"},
      {"", "", "de", u"de"},          {"", "", "de.UTF-8", u"de"},
      {"", "", "de@euro", u"de"},     {"", "", "en_US.UTF-8", u""},
      {"", "", "dexx", u""},          {"", "", "", u""},
      {"C", "", "de_DE", u""},        {"de_AT.UTF-8", "", "en_GB", u"de"},
      {"", "en_US", "de_DE", u""},    {"", "de_LU@euro", "C", u"de"},
  };
  for (const auto& c : cases) {
    setenv("LC_ALL", c.all, 1);
    setenv("LC_MESSAGES", c.messages, 1);
    setenv("LANG", c.lang, 1);
    EXPECT_EQ(LanguageCode(), c.code) << c.all << " / " << c.messages << " / " << c.lang;
  }
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  unsetenv("LANG");
}
#endif

}  // namespace
