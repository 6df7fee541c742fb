// Outside text as it is quoted in log lines.
#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace engine {
namespace {

TEST(QuoteOutside, KeepsAShortPrefixAndNoControlCharacters) {
  struct Case {
    std::string text;
    size_t max;
    std::string quoted;
  };
  const Case cases[] = {
      {"", 40, R"("")"},
      {"blue", 40, R"("blue")"},
      {"abcdef", 4, R"("abcd...")"},
      {"x\r\nInjected: yes", 40, R"("x\x0D\x0AInjected: yes")"},
      {std::string("a\0b", 3), 40, R"("a\x00b")"},
      {"caf\xc3\xa9", 4, "\"caf...\""},  // never half a character
      {std::string(100000, 'z'), 40, "\"" + std::string(40, 'z') + "...\""},
  };
  for (const Case& c : cases) EXPECT_EQ(quote_outside(c.text, c.max), c.quoted) << c.text.substr(0, 20);
}

}  // namespace
}  // namespace engine
