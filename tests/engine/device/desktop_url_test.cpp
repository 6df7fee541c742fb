/*
 * Checks which texts count as links that may be opened, and that opening one goes through this
 * filter before a launcher program is started. Refusals and failed starts both return false and
 * leave a log line, which LogCapture lets the tests read.
 */
#include "engine/device/desktop_url.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"

namespace engine {
namespace {

TEST(DesktopUrl, OnlyWebAndMailLinksPass) {
  struct Case {
    std::string url;
    bool ok;
  };
  // Schemes match in either case, but something must follow them, and a space or line break
  // refuses the text.
  const Case cases[] = {
      {"https://example.org/privacy", true},
      {"http://example.org", true},
      {"HTTPS://EXAMPLE.ORG", true},
      {"mailto:help@example.org?subject=Hi", true},
      {"https://", false},
      {"mailto:", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"market://details?id=x", false},
      {"-https://example.org", false},
      {"https://example.org/ a", false},
      {"https://example.org/\nb", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_openable_url(c.url), c.ok) << c.url;
}

TEST(DesktopUrl, RefusedSchemesAreLoggedAndNeverLaunched) {
  LogCapture log;
  // If the filter let this through, the launcher would start and report success.
  EXPECT_FALSE(open_url_with("true", "file:///etc/passwd"));
  EXPECT_TRUE(log.contains("refused"));
}

TEST(DesktopUrl, LaunchReportsWhetherTheProgramStarted) {
  LogCapture log;
  // Shell characters are plain text in a single argument.
  EXPECT_TRUE(open_url_with("true", "https://example.org/a;b&c|d$(e)"));
  // No program has this name, so the start itself fails although the link is acceptable.
  EXPECT_FALSE(open_url_with("fidgetbox-no-such-launcher", "https://example.org"));
  EXPECT_TRUE(log.contains("could not start"));
}

}  // namespace
}  // namespace engine
