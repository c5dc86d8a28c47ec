/*
 * Reads the story file into StoryData, checks its shape on the way, and turns it into the table
 * that the game scripts use. Loading insists on exact entry counts and on levels in order, and the
 * later steps depend on that: the table entries carry no level number, so position alone
 * identifies a level.
 */
#include "content/story/story_data.h"

#include <memory>
#include <utility>

#include "content/data/data_file.h"
#include "content/levels/level_data.h"
#include "engine/core/world.h"
#include "game/core/game_services.h"
#include "game/story/story_table.h"

namespace content {

namespace {

// Returns the array's items once their number is right. Three chapter texts, for example, fail
// with "expected 4 entries, found 3".
std::vector<DataNode> exactly(const DataNode& node, std::size_t count) {
  auto items = node.as_array();
  if (items.size() != count) {
    node.fail("expected " + std::to_string(count) + " entries, found " + std::to_string(items.size()));
  }
  return items;
}

std::vector<std::string> texts(const DataNode& node, std::size_t count) {
  std::vector<std::string> out;
  for (const DataNode& item : exactly(node, count)) out.push_back(item.as_name());
  return out;
}

}  // namespace

StoryData load_story_file(const std::filesystem::path& file, std::string display_name) {
  const DataNode root = load_data_file(file, std::move(display_name));
  StoryData story;
  const auto levels = exactly(root["levels"], kStoryLevelCount);
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const DataNode& entry = levels[i];
    StoryLevel level;
    // Levels are listed in play order so the table can be indexed by level number - 1.
    const DataNode number = entry["number"];
    level.number = number.as_int(1, kStoryLevelCount);
    // The range check alone would let swapped or repeated levels through. A third entry numbered 5
    // fails here with "expected level 3, found 5".
    if (level.number != static_cast<int>(i) + 1) {
      number.fail("expected level " + std::to_string(i + 1) + ", found " + std::to_string(level.number));
    }
    level.bonus = entry["bonus"].as_int(0, kMaxLevelBonus);
    level.energy_cost = entry["energy_cost"].as_int(0, kMaxLevelEnergyCost);
    level.briefing = entry["briefing"].as_name();
    story.levels.push_back(std::move(level));
  }
  story.chapter_descriptions = texts(root["chapters"], kStoryChapterCount);
  story.mode_descriptions = texts(root["modes"], kStoryModeCount);
  return story;
}

// The display name keeps just the last folder, so for a directory ending in "assets" messages say
// "assets/story.json" and not the full path.
StoryData load_story_data(const std::filesystem::path& assets_dir) {
  return load_story_file(assets_dir / "story.json", (assets_dir.filename() / "story.json").string());
}

// The level number is dropped here; entry i stands for level i + 1, as load_story_file has
// checked.
game::StoryTable make_story_table(const StoryData& story) {
  std::vector<game::StoryLevelEntry> levels;
  for (const StoryLevel& level : story.levels) {
    levels.push_back({.bonus = level.bonus, .energy_cost = level.energy_cost, .briefing = level.briefing});
  }
  return game::StoryTable(std::move(levels), story.chapter_descriptions, story.mode_descriptions);
}

// Replaces the table installed before, so nothing should hold on to a pointer into the old one
// across this call.
void install_story_data(eng::World& world, const StoryData& story) {
  game::services(world).story = std::make_unique<game::StoryTable>(make_story_table(story));
}

}  // namespace content
