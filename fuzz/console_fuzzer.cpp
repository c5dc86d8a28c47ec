// Fuzzes the developer console: each input is a few command lines run against one headless game
// (the real content and desktop backends, an in-memory store, a fake browser and scene loader). Every line must get a
// reply; no word, number or quote of a line may crash a command. Frame-running commands run a
// frame or two at most so an input stays quick; the game is built afresh now and then so state
// left by earlier inputs stays small.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "backends/desktop_platform.h"
#include "console/ad_commands.h"
#include "console/combat_commands.h"
#include "console/console.h"
#include "console/reward_commands.h"
#include "content/data/game_config.h"
#include "content/game_content.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/time/clock.h"
#include "fuzz_support.h"
#include "game/ads/ad_initialize.h"
#include "game/core/constants.h"
#include "platform/browser/fake_browser.h"
#include "platform/platform.h"
#include "platform/scene_loader/fake_scene_loader.h"

namespace {

constexpr int kInputsPerGame = 2000;
constexpr std::size_t kMaxLines = 8;
constexpr double kFrame = 1.0 / 60.0;

class ShortFrames : public app::FrameHost {
 public:
  explicit ShortFrames(eng::World& world) : world_(world) {}
  void run_frames(int count) override { world_.run_frames(count < 2 ? count : 2, kFrame); }
  int run_seconds(double) override {
    world_.run_frames(1, kFrame);
    return 1;
  }

 private:
  eng::World& world_;
};

class FuzzGame {
 public:
  FuzzGame() : log_(std::make_shared<eng::Log>()) {
    game::Constants::reset_to_initial();
    game::reset_ads_for_tests();
    world_ = std::make_unique<eng::World>(log_);
    world_->set_clock(std::make_unique<eng::FakeClock>());
    auto data = std::make_shared<const content::ContentData>(content::load_content_data(KORVALENT_SOURCE_ASSETS));
    // The game's own desktop backends, but a fuzzed line must never start the web browser.
    std::unique_ptr<platform::Services> services = app::make_desktop_platform(*world_, *data);
    services->scene_loader = std::make_unique<platform::FakeSceneLoader>(*world_);
    services->browser = std::make_unique<platform::FakeBrowser>(*world_);
    platform::install(*world_, std::move(services));
    content::install_game(*world_, data);
    world_->load_scene_now(0);
    host_ = std::make_unique<ShortFrames>(*world_);
    console_ = std::make_unique<app::Console>(*world_, *host_);
    app::add_core_commands(*console_);
    app::add_ad_commands(*console_);
    app::add_combat_commands(*console_);
    app::add_reward_commands(*console_);
  }
  app::Console& console() { return *console_; }

 private:
  std::shared_ptr<eng::Log> log_;
  std::unique_ptr<eng::World> world_;
  std::unique_ptr<ShortFrames> host_;
  std::unique_ptr<app::Console> console_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static std::unique_ptr<FuzzGame> game;
  static int inputs = 0;
  if (!game || ++inputs % kInputsPerGame == 0) {
    game.reset();
    game = std::make_unique<FuzzGame>();
  }
  std::string_view text(reinterpret_cast<const char*>(data), size);
  for (std::size_t lines = 0; lines < kMaxLines && !text.empty(); ++lines) {
    const std::size_t end = text.find('\n');
    game->console().execute(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  return 0;
}
