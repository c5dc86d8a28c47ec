#pragma once
// The front end's settings from assets/frontend.json: the store listing, privacy-policy and
// more-games addresses, the reward calendar's days and timed rewards, and the quality presets.
// Every address must be http:// or https://; a bad file is refused naming the file and field.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/quality/quality_settings.h"
#include "platform/rewards/reward_calendar.h"

namespace content {

struct MoreGameLink {
  std::string title;
  std::string url;
};

struct FrontEndConfig {
  std::string store_listing_url;
  std::string privacy_policy_url;
  std::vector<MoreGameLink> more_games;
  platform::RewardCalendarSettings rewards;
  std::vector<platform::QualityPreset> quality_presets;
  int default_quality = 0;
};

// Reads frontend.json in assets_dir. Throws DataError on the first bad field.
FrontEndConfig load_frontend_config(const std::filesystem::path& assets_dir);
// Reads one front-end data file; display_name names it in messages.
FrontEndConfig read_frontend_config(const std::filesystem::path& file, std::string display_name);

}  // namespace content
