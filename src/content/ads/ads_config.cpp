/*
 * Turns ads.json into an AdsConfig, checking each value as it is read. The DataNode accessors
 * throw a DataError naming the file and field when a value is missing, of the wrong type or out of
 * range, so the first bad field ends the load and a half-filled config is not returned.
 */
#include "content/ads/ads_config.h"

#include <algorithm>

#include "content/data/data_file.h"

namespace content {

namespace {

// The message in load_ads_config spells this number out, so change both together.
constexpr std::size_t kSdkKeyLength = 86;

NativePanelConfig read_native(const DataNode& node) {
  NativePanelConfig panel;
  panel.id = node["id"].as_string();
  panel.width = node["width"].as_int(1, 1280);
  panel.height = node["height"].as_int(1, 720);
  // The range is checked before the conversion, so an anchor of 7 is refused with its field's path
  // and never reaches ad_anchor_from_int.
  panel.anchor = platform::ad_anchor_from_int(node["anchor"].as_int(0, 6));
  return panel;
}

}  // namespace

bool is_exchange_sdk_key(std::string_view key) {
  if (key.size() != kSdkKeyLength) return false;
  // Plain ASCII ranges do not depend on the locale, and a byte outside ASCII is refused even where
  // char is signed.
  return std::all_of(key.begin(), key.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
}

AdsConfig load_ads_config(const std::filesystem::path& assets_dir) {
  // Messages show only the folder's last part: for "/opt/game/assets" they name "assets/ads.json".
  DataNode root = load_data_file(assets_dir / "ads.json", (assets_dir.filename() / "ads.json").string());
  AdsConfig config;

  DataNode display = root["display_network"];
  // as_string accepts an empty text, so an id may be "" but may not be left out.
  config.banner_id = display["banner_id"].as_string();
  config.interstitial_id = display["interstitial_id"].as_string();
  config.rewarded_video_id = display["rewarded_video_id"].as_string();
  DataNode native = display["native"];
  config.small_native = read_native(native["small"]);
  config.medium_native = read_native(native["medium"]);
  config.large_native = read_native(native["large"]);

  config.video_game_id = root["video_network"]["game_id"].as_string();
  config.mediation_publisher_id = root["mediation_network"]["publisher_id"].as_string();

  DataNode key = root["exchange_network"]["sdk_key"];
  // The message names the field and the form, never the value: the key must not reach a log.
  if (!is_exchange_sdk_key(key.as_string())) {
    key.fail("expected an SDK key of 86 letters, digits, '-' or '_'");
  }
  config.exchange_sdk_key = key.as_string();

  config.rewarded_cash = root["rewarded_cash"].as_int(0, 1'000'000);
  DataNode desktop = root["desktop"];
  config.desktop.load_delay_seconds = desktop["load_delay_seconds"].as_float(0.0f, 60.0f);
  config.desktop.fill_rate = desktop["fill_rate"].as_float(0.0f, 1.0f);
  config.desktop.rewarded_watch_seconds = desktop["rewarded_watch_seconds"].as_float(0.0f, 60.0f);
  return config;
}

}  // namespace content
