#pragma once
// The three text panels of the level selection menu: the mission briefing, the mode description
// and the chapter description. Each fills its texts for the current selection in Refresh(),
// which runs every time its panel becomes active.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/widgets.h"

namespace game {

// The briefing panel: the selected level's briefing and bonus cash. Its tables are copies of the
// story's content; the level-clear menu pays bonuses from the StoryTable service, which outlives
// this panel.
class MissionsPanelScript : public eng::Script<MissionsPanelScript> {
 public:
  static constexpr std::string_view kClassName = "MissionsPanelScript";
  static void bind_operations(eng::OperationTable& ops);

  // The briefing panel last woken.
  static inline eng::Handle<MissionsPanelScript> Instance;

  std::vector<std::string> description;        // level n at index n - 1
  std::vector<std::int32_t> missionBonusCash;  // level n at index n - 1
  eng::Handle<eng::Text> bonusCashText;
  eng::Handle<eng::Text> descriptionText;
  std::int32_t currentLevel = 0;

  void awake() override;
  void on_enable() override;

  // Shows the briefing and bonus of the game state's selected level.
  void Refresh();
};

// The mode description panel: the text of the game state's selected mode.
class ModeDescription : public eng::Script<ModeDescription> {
 public:
  static constexpr std::string_view kClassName = "ModeDescription";
  static void bind_operations(eng::OperationTable& ops);

  static inline eng::Handle<ModeDescription> Instance;

  std::vector<std::string> description;  // mode m at index m - 1
  eng::Handle<eng::Text> descriptionText;
  std::int32_t currentChapter = 0;

  void awake() override;
  void on_enable() override;

  // Shows the selected mode's description; an unknown mode changes nothing.
  void Refresh();
};

// The chapter description panel: the text of the game state's selected chapter.
class ChaptersDescriptionScript : public eng::Script<ChaptersDescriptionScript> {
 public:
  static constexpr std::string_view kClassName = "ChaptersDescriptionScript";
  static void bind_operations(eng::OperationTable& ops);

  std::vector<std::string> description;  // chapter c at index c - 1
  eng::Handle<eng::Text> descriptionText;
  std::int32_t currentChapter = 0;

  void on_enable() override;

  // Shows the selected chapter's description; an unknown chapter changes nothing.
  void Refresh();
};

}  // namespace game
