/*
 * Follows a web address from the check that accepts or refuses it, through the launch of an opener
 * program, to the on-screen fallback when no browser takes it. The fake browser only lists what it
 * was asked to open, while the desktop one starts a real process. A launch can therefore succeed
 * and still fail later, once the opener has ended, and tests that look at the outcome wait for the
 * openers or keep running frames first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/ui/widgets.h"
#include "platform/browser/desktop_browser.h"
#include "platform/browser/fake_browser.h"
#include "support/scratch_folder.h"

namespace {

TEST(WebAddress, OnlyHttpAndHttpsAddressesWithAHostAreAccepted) {
  // The refused rows cover other schemes, a scheme without a host, no scheme at all, and blanks or
  // line breaks, even a single leading space. The upper-case row shows that the scheme is matched
  // without regard to case.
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
  // world_ is built from log_, so log_ has to stay declared before it. The sink lets tests search
  // for the lines the world's services log.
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
  // No browser service is installed in this world, so the call has to return false rather than
  // rely on one being there.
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
    // The script writes its argument count and its first argument on separate lines of the args
    // file. The enclosing block closes the stream, so the script is completely written before it
    // is made executable and run.
    script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << (dir / "args").string() << "\"\n";
  }
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  platform::DesktopBrowser browser(world_, opener.string());
  // No blanks (those are refused): ${IFS} would be one to a shell.
  const std::string url =
      "https://korvalent.example/?q=$(id)&x=`id`;touch${IFS}" + (dir / "marker").string() + ";echo|cat";
  ASSERT_TRUE(browser.open_url(url));
  // The opener is a separate process, so the args file can be read only after it has ended.
  browser.wait_for_openers();
  std::ifstream in(dir / "args");
  std::stringstream args;
  args << in.rdbuf();
  EXPECT_EQ(args.str(), "1\n" + url + "\n");
  // A shell evaluating the address would have run the touch command in it and created this file.
  EXPECT_FALSE(std::filesystem::exists(dir / "marker"));
}

TEST_F(BrowserTest, AMissingOpenerIsReportedNotCrashed) {
  platform::DesktopBrowser browser(world_, "/nonexistent/korvalent-opener", nullptr);
  EXPECT_FALSE(browser.open_url("https://korvalent.example"));
}

// Where no browser takes the address, the player sees it on screen (and finds it on the
// clipboard where there is one) instead of a log line only.
struct NoBrowserCase {
  const char* name;
  const char* opener;
  bool clipboard;
  bool shown;
};

class BrowserFallback : public BrowserTest, public ::testing::WithParamInterface<NoBrowserCase> {};

TEST_P(BrowserFallback, TheAddressNoBrowserOpenedIsShownAndCopied) {
  const NoBrowserCase& c = GetParam();
  std::vector<std::string> copied;
  // Left empty, the writer stands for a machine without a clipboard.
  platform::DesktopBrowser::ClipboardWriter clipboard;
  if (c.clipboard) {
    clipboard = [&copied](const std::string& text) {
      copied.push_back(text);
      return true;
    };
  }
  platform::DesktopBrowser browser(world_, c.opener, clipboard);
  const std::string url = "https://korvalent.example/privacy";
  // The result is ignored because it differs between the cases: a nonexistent opener fails at
  // once, whereas /bin/false starts properly and reports failure only through its exit status.
  browser.open_url(url);
  browser.wait_for_openers();
  eng::Object* shown = world_.find(platform::kUnopenedAddressObject);
  ASSERT_EQ(shown != nullptr, c.shown);
  // The Opens case has a clipboard too, yet nothing may be copied when the opener succeeds.
  EXPECT_EQ(copied, c.shown && c.clipboard ? std::vector<std::string>{url} : std::vector<std::string>{});
  if (!shown) return;
  EXPECT_EQ(shown->find_descendant("BrowserAddress")->get_component<eng::Text>()->text, url);
  EXPECT_EQ(shown->find_descendant("Copied") != nullptr, c.clipboard);
  // It stays long enough to be read, then goes.
  world_.run_frames(5 * 60, 1.0 / 60.0);
  EXPECT_NE(world_.find(platform::kUnopenedAddressObject), nullptr);
  world_.run_frames(2 * 60, 1.0 / 60.0);
  EXPECT_EQ(world_.find(platform::kUnopenedAddressObject), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Openers, BrowserFallback,
                         ::testing::Values(NoBrowserCase{"Missing", "/nonexistent/korvalent-opener", true, true},
                                           NoBrowserCase{"MissingWithoutClipboard", "/nonexistent/korvalent-opener",
                                                         false, true},
                                           NoBrowserCase{"FindsNoBrowser", "/bin/false", true, true},
                                           NoBrowserCase{"Opens", "/bin/true", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BrowserTest, AnOpenerThatFailsLaterIsNoticedWhileFramesRun) {
  platform::DesktopBrowser browser(world_, "/bin/false", nullptr);
  ASSERT_TRUE(browser.open_url("https://korvalent.example/store"));
  // Frames as the game runs them, each a few real milliseconds apart, until the opener has ended.
  for (int i = 0; i < 1000 && !world_.find(platform::kUnopenedAddressObject); ++i) {
    // Running a frame gives the browser its chance to notice that the opener ended. With the 5 ms
    // sleep, 1000 rounds allow about 5 seconds of real time before the test gives up.
    world_.run_frames(1, 1.0 / 60.0);
    ::usleep(5000);
  }
  EXPECT_NE(world_.find(platform::kUnopenedAddressObject), nullptr);
  EXPECT_TRUE(capture_->contains(eng::LogLevel::error, "/bin/false could not open https://korvalent.example/store"));
}

}  // namespace
