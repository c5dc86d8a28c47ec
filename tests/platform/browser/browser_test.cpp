#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "platform/browser/desktop_browser.h"
#include "platform/browser/fake_browser.h"
#include "support/scratch_folder.h"

namespace {

TEST(WebAddress, OnlyHttpAndHttpsAddressesWithAHostAreAccepted) {
  const std::pair<const char*, bool> cases[] = {
      {"https://korvalent.example/store", true},
      {"http://korvalent.example", true},
      {"HTTPS://korvalent.example/a?b=c;d", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://korvalent.example", false},
      {"https://", false},
      {"https:///path", false},
      {"korvalent.example", false},
      {"", false},
      {"https://korvalent.example/a b", false},
      {"https://korvalent.example/\n--help", false},
      {" https://korvalent.example", false},
  };
  for (const auto& [url, ok] : cases) EXPECT_EQ(platform::is_web_address(url), ok) << url;
}

class BrowserTest : public ::testing::Test {
 protected:
  BrowserTest() : log_(std::make_shared<eng::Log>()), capture_(std::make_shared<eng::CaptureSink>()), world_(log_) {
    log_->add_sink(capture_);
  }
  std::shared_ptr<eng::Log> log_;
  std::shared_ptr<eng::CaptureSink> capture_;
  eng::World world_;
};

TEST_F(BrowserTest, ARefusedAddressIsLoggedAndNeverLaunched) {
  platform::FakeBrowser browser(world_);
  EXPECT_FALSE(browser.open_url("file:///etc/passwd"));
  EXPECT_TRUE(browser.opened.empty());
  EXPECT_TRUE(capture_->contains(
      eng::LogLevel::error, "Refused to open \"file:///etc/passwd\": only http:// and https:// addresses are opened"));
  EXPECT_TRUE(browser.open_url("https://korvalent.example/privacy"));
  EXPECT_EQ(browser.opened, std::vector<std::string>{"https://korvalent.example/privacy"});
}

TEST_F(BrowserTest, WithoutABrowserServiceOpeningLogsAndQuittingStillEndsTheApp) {
  EXPECT_FALSE(platform::open_in_browser(world_, "https://korvalent.example"));
  platform::quit_app(world_);
  EXPECT_TRUE(world_.quit_requested());
}

// The opener gets the address as its one argument: shell syntax inside it stays plain text.
TEST_F(BrowserTest, TheDesktopPassesTheAddressAsOneArgumentWithoutAShell) {
  const testing_support::ScratchFolder scratch("browser");
  const std::filesystem::path& dir = scratch.path();
  const auto opener = dir / "opener";
  {
    std::ofstream script(opener);
    script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << (dir / "args").string() << "\"\n";
  }
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  platform::DesktopBrowser browser(world_, opener.string());
  // No blanks (those are refused): ${IFS} would be one to a shell.
  const std::string url =
      "https://korvalent.example/?q=$(id)&x=`id`;touch${IFS}" + (dir / "marker").string() + ";echo|cat";
  ASSERT_TRUE(browser.open_url(url));
  browser.wait_for_openers();
  std::ifstream in(dir / "args");
  std::stringstream args;
  args << in.rdbuf();
  EXPECT_EQ(args.str(), "1\n" + url + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "marker"));
}

TEST_F(BrowserTest, AMissingOpenerIsReportedNotCrashed) {
  platform::DesktopBrowser browser(world_, "/nonexistent/korvalent-opener");
  EXPECT_FALSE(browser.open_url("https://korvalent.example"));
}

}  // namespace
