/*
 * Fills the three description panels from tables indexed by the current selection. Enabling a
 * panel runs its Refresh(), which turns the selection, counted from 1, into an index from 0 and
 * hands it to show_entry(). Refresh() is also bound as an operation, for a selection that changes
 * while the panel is already open.
 */
#include "game/menus/description_panels.h"

#include <string>

#include "engine/log/log.h"
#include "game/core/constants.h"

namespace game {

namespace {

bool in_range(std::int32_t index, std::size_t size) { return index >= 0 && static_cast<std::size_t>(index) < size; }

// An index outside the table leaves the label with its earlier text; it is not cleared. A
// selection of 0 arrives here as -1 and is turned away by in_range().
void show_entry(const std::vector<std::string>& texts, std::int32_t index, const eng::Handle<eng::Text>& target) {
  if (!in_range(index, texts.size())) return;
  if (eng::Text* text = target.get()) text->text = texts[static_cast<std::size_t>(index)];
}

}  // namespace

void MissionsPanelScript::bind_operations(eng::OperationTable& ops) {
  ops.add("Refresh", &MissionsPanelScript::Refresh);
}

void MissionsPanelScript::awake() { Instance = this; }

void MissionsPanelScript::on_enable() { Refresh(); }

void MissionsPanelScript::Refresh() {
  currentLevel = Constants::selectedLevel - 1;
  // The bonus and the briefing are checked apart because their tables may differ in length: level
  // 3 reads index 2 of each, and one can be shown without the other.
  if (in_range(currentLevel, missionBonusCash.size())) {
    const std::int32_t bonus = missionBonusCash[static_cast<std::size_t>(currentLevel)];
    log().error("BONOUS CASH  " + std::to_string(bonus));
    if (eng::Text* text = bonusCashText.get()) text->text = std::to_string(bonus);
  }
  show_entry(description, currentLevel, descriptionText);
}

void ModeDescription::bind_operations(eng::OperationTable& ops) { ops.add("Refresh", &ModeDescription::Refresh); }

void ModeDescription::awake() { Instance = this; }

void ModeDescription::on_enable() { Refresh(); }

void ModeDescription::Refresh() {
  currentChapter = Constants::selectedMode - 1;
  show_entry(description, currentChapter, descriptionText);
}

void ChaptersDescriptionScript::bind_operations(eng::OperationTable& ops) {
  ops.add("Refresh", &ChaptersDescriptionScript::Refresh);
}

void ChaptersDescriptionScript::on_enable() { Refresh(); }

void ChaptersDescriptionScript::Refresh() {
  currentChapter = Constants::selectedChapter - 1;
  show_entry(description, currentChapter, descriptionText);
}

}  // namespace game
