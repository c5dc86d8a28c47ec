#pragma once
// The story's per-level content as the game scripts read it at run time: bonus cash, energy cost
// and briefing of levels 1..level_count(). Content fills it from assets/story.json into the
// game's services (game_services.h: story_table(world)).

#include <string>
#include <utility>
#include <vector>

namespace game {

struct StoryLevelEntry {
  int bonus = 0;
  int energy_cost = 1;
  std::string briefing;
};

class StoryTable {
 public:
  StoryTable() = default;
  // levels[n - 1] is level n; chapters[c - 1] chapter c; modes[m - 1] mode m.
  StoryTable(std::vector<StoryLevelEntry> levels, std::vector<std::string> chapters, std::vector<std::string> modes)
      : levels_(std::move(levels)), chapters_(std::move(chapters)), modes_(std::move(modes)) {}

  // Number of story levels; levels are numbered 1..level_count().
  int level_count() const { return static_cast<int>(levels_.size()); }
  // True for a level number the story has.
  bool has_level(int level) const { return level >= 1 && level <= level_count(); }
  // Bonus cash of a level; 0 for a level the story does not have.
  int bonus(int level) const { return has_level(level) ? levels_[level - 1].bonus : 0; }
  // Energy a level costs to start; 0 for a level the story does not have.
  int energy_cost(int level) const { return has_level(level) ? levels_[level - 1].energy_cost : 0; }
  // Briefing text of a level; empty for a level the story does not have.
  const std::string& briefing(int level) const { return has_level(level) ? levels_[level - 1].briefing : empty_; }

  // Chapter descriptions, chapter c at index c - 1.
  const std::vector<std::string>& chapter_descriptions() const { return chapters_; }
  // Mode descriptions, mode m at index m - 1.
  const std::vector<std::string>& mode_descriptions() const { return modes_; }

 private:
  std::vector<StoryLevelEntry> levels_;
  std::vector<std::string> chapters_;
  std::vector<std::string> modes_;
  std::string empty_;
};

}  // namespace game
