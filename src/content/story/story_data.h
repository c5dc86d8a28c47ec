#pragma once
// The story's content: assets/story.json, read through the data-file reader. Twenty levels in
// order, each with its bonus cash, energy cost and briefing, plus the chapter and mode
// description texts of the level selection menu.
//
//   {
//     "levels": [ { "number": 1, "bonus": 700, "energy_cost": 1, "briefing": "Hi commander! ..." }, ... ],
//     "chapters": [ "You are hired by ...", ... ],   // 4 texts, chapter c at index c - 1
//     "modes": [ "Chapter Mode! ...", ... ]          // 3 texts, mode m at index m - 1
//   }

#include <filesystem>
#include <string>
#include <vector>

namespace eng {
class World;
}

namespace game {
class StoryTable;
}

namespace content {

inline constexpr int kStoryChapterCount = 4;
inline constexpr int kStoryModeCount = 3;
// Mission bonus cash and energy cost bounds a file may give.
inline constexpr int kMaxLevelBonus = 1000000;
inline constexpr int kMaxLevelEnergyCost = 10;

struct StoryLevel {
  int number = 0;  // 1..20, equal to its position in the file plus one
  int bonus = 0;
  int energy_cost = 1;
  std::string briefing;
};

struct StoryData {
  std::vector<StoryLevel> levels;                 // level n at index n - 1
  std::vector<std::string> chapter_descriptions;  // chapter c at index c - 1
  std::vector<std::string> mode_descriptions;     // mode m at index m - 1
};

// Reads one story file. Throws DataError naming the file and the first bad field.
StoryData load_story_file(const std::filesystem::path& file, std::string display_name);
// Reads assets_dir/story.json.
StoryData load_story_data(const std::filesystem::path& assets_dir);

// The story as the game scripts read it.
game::StoryTable make_story_table(const StoryData& story);
// Publishes the story as the game::StoryTable world service the game scripts read.
void install_story_data(eng::World& world, const StoryData& story);

}  // namespace content
