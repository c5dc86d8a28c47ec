/*
 * Turns the front end's data file into a FrontEndConfig, section by section, and throws at the
 * first value that breaks a rule. Small helpers check the shapes that recur, addresses and
 * rewards, while list limits and rules between two fields are checked in the reader itself. Each
 * node carries the file name and its own path, so a failure names the exact field.
 */
#include "content/frontend/frontend_config.h"

#include <chrono>

#include "content/data/data_file.h"
#include "platform/browser/browser.h"

namespace content {

namespace {

constexpr int kMaxDays = 14;
constexpr int kMaxTimed = 4;
constexpr int kMaxMoreGames = 6;
constexpr int kMaxAmount = 1'000'000;

std::string web_address(const DataNode& node) {
  std::string url = node.as_string();
  if (!platform::is_web_address(url)) node.fail("expected an http:// or https:// address");
  return url;
}

// An amount must be at least 1, so a reward of nothing is refused. The sprite may be left out, and
// item.sprite then keeps its default.
platform::RewardItem read_reward(const DataNode& node) {
  platform::RewardItem item;
  item.unit = node["unit"].as_name();
  item.reward = node["amount"].as_int(1, kMaxAmount);
  if (auto sprite = node.optional("sprite")) item.sprite = sprite->as_string();
  return item;
}

}  // namespace

FrontEndConfig read_frontend_config(const std::filesystem::path& file, std::string display_name) {
  DataNode root = load_data_file(file, std::move(display_name));
  FrontEndConfig config;
  config.store_listing_url = web_address(root["store_listing_url"]);
  config.privacy_policy_url = web_address(root["privacy_policy_url"]);

  DataNode games = root["more_games"];
  auto game_nodes = games.as_array(1);
  if (game_nodes.size() > kMaxMoreGames) games.fail("expected at most " + std::to_string(kMaxMoreGames) + " entries");
  for (const DataNode& game : game_nodes) {
    config.more_games.push_back({game["title"].as_name(), web_address(game["url"])});
  }

  DataNode daily = root["daily_rewards"];
  const int interval = daily["claim_interval_hours"].as_int(1, 24 * 7);
  config.rewards.claim_interval = std::chrono::hours(interval);
  // The wait is at most 168 hours and the reset at most 720, so a valid reset exists for any wait:
  // a wait of 24 needs 25 or more.
  DataNode reset = daily["streak_reset_hours"];
  const int reset_hours = reset.as_int(1, 24 * 30);
  // A run of days must survive at least one full wait, or day 2 could never be reached.
  if (reset_hours <= interval) reset.fail("expected more hours than claim_interval_hours");
  config.rewards.streak_reset = std::chrono::hours(reset_hours);
  DataNode days = daily["days"];
  auto day_nodes = days.as_array(1);
  if (day_nodes.size() > kMaxDays) days.fail("expected at most " + std::to_string(kMaxDays) + " days");
  for (const DataNode& day : day_nodes) config.rewards.days.push_back(read_reward(day));

  DataNode timed = root["timed_rewards"];
  // Unlike the other lists here, this one may be empty, though the field itself must be present.
  auto timed_nodes = timed.as_array();
  if (timed_nodes.size() > kMaxTimed) timed.fail("expected at most " + std::to_string(kMaxTimed) + " entries");
  for (const DataNode& entry : timed_nodes) {
    config.rewards.timed.push_back(
        {read_reward(entry), std::chrono::minutes(entry["wait_minutes"].as_int(1, 60 * 24 * 7))});
  }

  DataNode quality = root["quality"];
  for (const DataNode& preset : quality["presets"].as_array(3)) {
    // soft_shadows may be left out and then counts as false: has() is tested first, so the
    // required lookup never runs on a missing field.
    config.quality_presets.push_back({.name = preset["name"].as_name(),
                                      .render_scale = preset["render_scale"].as_float(0.25f, 1.0f),
                                      .shadow_size = preset["shadow_size"].as_int(0, 8192),
                                      .soft_shadows = preset.has("soft_shadows") && preset["soft_shadows"].as_bool(),
                                      .msaa_samples = preset["msaa_samples"].as_int(0, 16),
                                      .effect_density = preset["effect_density"].as_float(0.0f, 1.0f),
                                      .draw_distance = preset["draw_distance"].as_float(20.0f, 2000.0f)});
  }
  // An index into the presets, read after them because its upper limit is their count less one:
  // with three presets, 0 to 2 are accepted.
  config.default_quality = quality["default"].as_int(0, static_cast<int>(config.quality_presets.size()) - 1);
  return config;
}

FrontEndConfig load_frontend_config(const std::filesystem::path& assets_dir) {
  return read_frontend_config(assets_dir / "frontend.json", (assets_dir.filename() / "frontend.json").string());
}

}  // namespace content
