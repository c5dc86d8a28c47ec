/*
 * Builds the level selection menu as a tree of widgets under one root and wires it to the game
 * components that run it. build_level_selection_menu gets the story table, creates the root with
 * its LevelSelectionListener, then passes that one listener to the level and mode builders. They
 * store pointers to their panels in it and name it as the click target of their buttons. The level
 * panel is left active while the mode panel, which fills the same rectangle, starts hidden. The
 * energy panel doesn't use the listener: its widgets are handed to an EnergyManager. Layout and
 * starting values are set here, and what a click does is up to the listener.
 */
#include "content/menus/panels.h"

#include <string>

#include "content/data/data_file.h"
#include "content/data/game_config.h"
#include "content/guns/gun_data.h"
#include "content/menus/menu_templates.h"
#include "content/story/story_data.h"
#include "content/ui/builders.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/ui/widgets.h"
#include "game/core/game_services.h"
#include "game/menus/description_panels.h"
#include "game/menus/energy_manager.h"
#include "game/menus/level_selection_listener.h"
#include "game/menus/mode_anim_start.h"
#include "game/story/story_table.h"

namespace content {

namespace {

constexpr glm::vec4 kPanelColour{0.08f, 0.1f, 0.13f, 1.0f};
constexpr glm::vec4 kLockColour{0.55f, 0.12f, 0.1f, 0.9f};
constexpr glm::vec4 kStartColour{0.12f, 0.42f, 0.18f, 0.95f};
constexpr glm::vec4 kIconColour{0.25f, 0.75f, 1.0f, 1.0f};
// The starting text "0/10" in build_energy_panel is a literal, so it has to change along with this
// number.
constexpr int kEnergyIcons = 10;
// Level numbers run on across chapters, so 5 levels in each of 4 chapters make a grid for levels 1
// to 20. A higher level in the story table would get a briefing entry but no button.
constexpr int kLevelsPerChapter = 5;
constexpr int kChapters = 4;

// Looks the table up a second time after installing it, because nothing is taken from the install
// call itself. The final dereference relies on install_story_data having published a table in this
// same world.
const game::StoryTable& story_table(eng::World& world, const ContentData& data) {
  if (const game::StoryTable* table = game::story_table(world)) return *table;
  install_story_data(world, data.story);
  return *game::story_table(world);
}

// The gun pictures are named after the guns, in shop order.
std::vector<game::Sprite> gun_pictures(const ContentData& data) {
  std::vector<game::Sprite> names;
  // Entry i belongs to data.guns[i], so nothing may be skipped or sorted here if an index is to
  // mean the same gun in both lists.
  for (const auto& gun : data.guns) names.push_back(gun.name);
  return names;
}

// The Image sits on the group object itself, so whatever is added to the returned box becomes a
// child of its background.
eng::Object& make_box(eng::Object& parent, const ElementDef& def, glm::vec4 colour = kPanelColour) {
  eng::Object& box = make_group(parent, def);
  box.add_component<eng::Image>().colour = colour;
  return box;
}

// Hangs from the top centre of the root. With y -40 and height 64 it covers 8 to 72 units below
// the top edge. On a 720-unit-high layout the level and mode panels end 80 units below that edge,
// so the bar stays clear of them.
void build_energy_panel(eng::Object& root) {
  eng::Object& panel = make_box(
      root, {.name = "EnergyPanel", .anchor = {0.5f, 1.0f}, .position = {0.0f, -40.0f}, .size = {1240.0f, 64.0f}});
  // The pointers stored in this component below refer to children of the panel that carries it, so
  // a widget that is removed or replaced must be updated here too.
  auto& energy = panel.add_component<game::EnergyManager>();
  make_text(
      panel,
      {.name = "EnergyTitle", .text = "ENERGY", .position = {-555.0f, 0.0f}, .size = {110.0f, 40.0f}, .font_size = 22});
  for (int i = 0; i < kEnergyIcons; ++i) {
    // Pushed from left to right, so index i is also the place in the row: x is -475 for i = 0 and
    // -475 + 34 * 9 = -169 for i = 9. The step of 34 leaves 8 units between icons 26 wide.
    energy.Energy.push_back(&make_image(panel, {.name = "Energy" + std::to_string(i),
                                                .position = {-475.0f + 34.0f * static_cast<float>(i), 0.0f},
                                                .size = {26.0f, 36.0f},
                                                .colour = kIconColour}));
  }
  energy.energyText = &make_text(
      panel,
      {.name = "energyText", .text = "0/10", .position = {-90.0f, 0.0f}, .size = {90.0f, 40.0f}, .font_size = 26});
  energy.timer = &make_text(
      panel, {.name = "timer", .text = "", .position = {20.0f, 0.0f}, .size = {100.0f, 40.0f}, .font_size = 26});
  make_text(
      panel,
      {.name = "ProgressTitle", .text = "STORY", .position = {150.0f, 0.0f}, .size = {100.0f, 40.0f}, .font_size = 22});
  make_image(panel, {.name = "ProgressBack",
                     .position = {360.0f, 0.0f},
                     .size = {300.0f, 22.0f},
                     .colour = {0.2f, 0.22f, 0.25f, 1.0f}});
  // Has the same position and size as ProgressBack, so the filled part lies exactly over the
  // track. It starts at 0 to agree with the "0%" text.
  energy.progressFillImage = &make_image(panel, {.name = "progressFillImage",
                                                 .position = {360.0f, 0.0f},
                                                 .size = {300.0f, 22.0f},
                                                 .colour = {0.95f, 0.7f, 0.15f, 1.0f},
                                                 .filled = true,
                                                 .fill_amount = 0.0f});
  energy.progressText = &make_text(
      panel,
      {.name = "progressText", .text = "0%", .position = {560.0f, 0.0f}, .size = {90.0f, 40.0f}, .font_size = 24});
}

void build_missions_panel(eng::Object& levels, game::LevelSelectionListener& listener, const game::StoryTable& story) {
  // The box spans x 150 to 610 and y -240 to 240. That is right of the level grid, which ends at x
  // 65, and above the BRIEFING and RELOAD buttons, whose top edge is at y -247, so opening it
  // covers none of them.
  eng::Object& panel =
      make_box(levels, {.name = "MissionsPanel", .position = {380.0f, 0.0f}, .size = {460.0f, 480.0f}});
  panel.set_active(false);
  listener.MissionsPanel = &panel;
  auto& briefing = panel.add_component<game::MissionsPanelScript>();
  // Levels count from 1 but the lists from 0, so the briefing and bonus of level 7 are both at
  // index 6. The two pushes must stay paired to keep the lists in step.
  for (int level = 1; level <= story.level_count(); ++level) {
    briefing.description.push_back(story.briefing(level));
    briefing.missionBonusCash.push_back(story.bonus(level));
  }
  make_text(panel, {.name = "MissionTitle",
                    .text = "MISSION BRIEFING",
                    .anchor = {0.5f, 1.0f},
                    .position = {0.0f, -35.0f},
                    .size = {420.0f, 44.0f},
                    .font_size = 30});
  briefing.descriptionText = &make_text(panel, {.name = "descriptionText",
                                                .position = {0.0f, 40.0f},
                                                .size = {420.0f, 260.0f},
                                                .font_size = 20,
                                                .alignment = eng::TextAnchor::upper_left});
  make_text(panel, {.name = "BonusTitle",
                    .text = "BONUS CASH",
                    .position = {-90.0f, -120.0f},
                    .size = {200.0f, 40.0f},
                    .font_size = 24});
  briefing.bonusCashText = &make_text(
      panel,
      {.name = "bonusCashText", .text = "0", .position = {110.0f, -120.0f}, .size = {160.0f, 40.0f}, .font_size = 28});
  // The click is bound by a string, so the compiler can't check that it matches what the listener
  // expects. Renaming an action means changing it on both sides.
  make_button(panel, {.name = "StartMission",
                      .label = "START",
                      .position = {-105.0f, -200.0f},
                      .size = {190.0f, 64.0f},
                      .target = &listener,
                      .on_click = "StartMission",
                      .argument = {},
                      .colour = kStartColour});
  make_button(panel, {.name = "CloseMissionsPanel",
                      .label = "CLOSE",
                      .position = {105.0f, -200.0f},
                      .size = {190.0f, 64.0f},
                      .target = &listener,
                      .on_click = "CloseMissionsPanel",
                      .argument = {},
                      .cancel = true});
}

void build_level_panel(eng::Object& root, game::LevelSelectionListener& listener, const game::StoryTable& story) {
  eng::Object& levels =
      make_group(root, {.name = "levelSelection", .position = {0.0f, -40.0f}, .size = {1280.0f, 640.0f}});
  // This tag marks the sub-panel alone; the root carries its own tag, taken from the template
  // info.
  levels.set_tag("StoryMenu");
  listener.levelSelection = &levels;
  levels.add_component<game::ModeAnimStart>();

  make_text(
      levels,
      {.name = "Title", .text = "SELECT LEVEL", .position = {0.0f, 270.0f}, .size = {500.0f, 50.0f}, .font_size = 38});
  make_button(levels, {.name = "BacktoModeSelectionfromStory",
                       .label = "BACK",
                       .position = {-540.0f, 270.0f},
                       .size = {160.0f, 56.0f},
                       .target = &listener,
                       .on_click = "BacktoModeSelectionfromStory",
                       .argument = {},
                       .cancel = true});

  // One row per chapter: its button, then its five levels.
  for (int chapter = 1; chapter <= kChapters; ++chapter) {
    // Chapter 1 lands at y 180 and chapter 4 at -108. Rows are 72 high and 96 apart, which leaves
    // a gap of 24.
    const float y = 276.0f - 96.0f * static_cast<float>(chapter);
    make_button(levels, {.name = "ChapterSelection" + std::to_string(chapter),
                         .label = "CHAPTER " + std::to_string(chapter),
                         .position = {-545.0f, y},
                         .size = {140.0f, 72.0f},
                         .target = &listener,
                         .on_click = "ChapterSelection",
                         .argument = chapter,
                         .font_size = 20});
    for (int column = 0; column < kLevelsPerChapter; ++column) {
      // Turns row and column into a level number counted from 1: chapter 3, column 1 gives 2 * 5 +
      // 1 + 1 = 12.
      const int level = (chapter - 1) * kLevelsPerChapter + column + 1;
      // Leaves only the column loop, so later chapters still get their chapter button. With 12
      // levels, row 3 stops after level 12 and row 4 has no level buttons.
      if (level > story.level_count()) break;
      // Columns start at x -415 and step by 108, so the fifth is at 17, with 12 units between
      // buttons 96 wide.
      eng::Button& button = make_button(levels, {.name = "SelectLevel" + std::to_string(level),
                                                 .label = std::to_string(level),
                                                 .position = {-415.0f + 108.0f * static_cast<float>(column), y},
                                                 .size = {96.0f, 72.0f},
                                                 .target = &listener,
                                                 .on_click = "SelectLevel",
                                                 .argument = level});
      // The lock is the button's second child, over its number until the level opens.
      make_image(button.object(), {.name = "Lock", .sprite = "lock", .size = {96.0f, 72.0f}, .colour = kLockColour});
      // Stores the button's object, not the lock image, which has to be reached as its child.
      // Buttons are made in level order, so level n is at index n - 1.
      listener.lockArray.push_back(&button.object());
    }
  }

  eng::Object& chapters =
      make_box(levels, {.name = "ChaptersDescriptionPanel", .position = {-270.0f, -232.0f}, .size = {700.0f, 144.0f}});
  auto& chapter_text = chapters.add_component<game::ChaptersDescriptionScript>();
  // Hands over the texts of all chapters at once; none is picked or shown at this point.
  chapter_text.description = story.chapter_descriptions();
  chapter_text.descriptionText = &make_text(
      chapters,
      {.name = "descriptionText", .size = {680.0f, 134.0f}, .font_size = 16, .alignment = eng::TextAnchor::upper_left});

  make_button(levels, {.name = "ShowMissionsPanel",
                       .label = "BRIEFING",
                       .position = {270.0f, -275.0f},
                       .size = {200.0f, 56.0f},
                       .target = &listener,
                       .on_click = "ShowMissionsPanel",
                       .argument = {}});
  make_button(levels, {.name = "StoyLoad",
                       .label = "RELOAD",
                       .position = {490.0f, -275.0f},
                       .size = {200.0f, 56.0f},
                       .target = &listener,
                       .on_click = "StoyLoad",
                       .argument = {}});

  build_missions_panel(levels, listener, story);
}

void build_mode_panel(eng::Object& root, game::LevelSelectionListener& listener, const game::StoryTable& story) {
  eng::Object& modes =
      make_group(root, {.name = "modeSelectionPanel", .position = {0.0f, -40.0f}, .size = {1280.0f, 640.0f}});
  modes.set_active(false);
  listener.modeSelectionPanel = &modes;
  modes.add_component<game::ModeAnimStart>();

  make_text(
      modes,
      {.name = "Title", .text = "SELECT MODE", .position = {0.0f, 270.0f}, .size = {500.0f, 50.0f}, .font_size = 38});
  make_button(modes, {.name = "BacktoMainMenu",
                      .label = "BACK",
                      .position = {-540.0f, 270.0f},
                      .size = {160.0f, 56.0f},
                      .target = &listener,
                      .on_click = "BacktoMainMenu",
                      .argument = {},
                      .cancel = true});
  const char* mode_names[] = {"STORY", "SURVIVAL", "ROGUE"};
  // Modes count from 1, hence the mode - 1 when reading mode_names. The buttons land at y 90, -10
  // and -110.
  for (int mode = 1; mode <= 3; ++mode) {
    eng::Button& select = make_button(modes, {.name = "SelectMode" + std::to_string(mode),
                                              .label = mode_names[mode - 1],
                                              .position = {-440.0f, 190.0f - 100.0f * static_cast<float>(mode)},
                                              .size = {260.0f, 76.0f},
                                              .target = &listener,
                                              .on_click = "SelectMode",
                                              .argument = mode});
    // The third mode has nothing to play yet: hidden rather than a button that leads nowhere.
    if (mode == 3) select.object().set_active(false);
  }
  // PLAY sends no mode number, unlike the SelectMode buttons, so the choice has to be known to the
  // listener before this click.
  make_button(modes, {.name = "InitializeMode",
                      .label = "PLAY",
                      .position = {-440.0f, -230.0f},
                      .size = {260.0f, 76.0f},
                      .target = &listener,
                      .on_click = "InitializeMode",
                      .argument = {},
                      .colour = kStartColour});

  // The & applies to the whole expression up to .object(), so the listener gets the object that
  // carries the text and not the text component.
  listener.modeDemoText = &make_text(modes, {.name = "modeDemoText",
                                             .text = "Pick a mode to read its briefing.",
                                             .position = {100.0f, 60.0f},
                                             .size = {560.0f, 50.0f},
                                             .font_size = 24})
                               .object();
  // Centred on the same point as modeDemoText. Since this box starts hidden, the prompt to pick a
  // mode is what shows there first.
  eng::Object& description =
      make_box(modes, {.name = "ModeDescriptionPanel", .position = {100.0f, 60.0f}, .size = {580.0f, 340.0f}});
  description.set_active(false);
  listener.ModeDescriptionPanel = &description;
  auto& mode_text = description.add_component<game::ModeDescription>();
  mode_text.description = story.mode_descriptions();
  mode_text.descriptionText = &make_text(
      description,
      {.name = "descriptionText", .size = {560.0f, 320.0f}, .font_size = 18, .alignment = eng::TextAnchor::upper_left});

  // Here the listener gets the image and text components themselves. Neither is given a picture or
  // text yet, so both wait for the listener to fill them.
  eng::Object& gun = make_box(modes, {.name = "WeaponPreview", .position = {470.0f, 60.0f}, .size = {240.0f, 340.0f}});
  listener.weaponImg = &make_image(gun, {.name = "weaponImg", .position = {0.0f, 30.0f}, .size = {220.0f, 220.0f}});
  listener.weaponName =
      &make_text(gun, {.name = "weaponName", .position = {0.0f, -130.0f}, .size = {220.0f, 44.0f}, .font_size = 22});
}

}  // namespace

eng::Object& build_level_selection_menu(eng::World& world, const MenuTemplateInfo& info, const ContentData& data) {
  const game::StoryTable& story = story_table(world, data);
  eng::Object& root = make_panel(
      world, {.name = "LevelSelectionMenu", .tag = std::string(info.tag), .backdrop = {0.04f, 0.05f, 0.07f, 1.0f}});
  root.add_component<game::MenuAnimator>();
  // Has to exist before the panels are built, because their buttons are given its address as click
  // target. It must therefore stay on the root for as long as those buttons can be pressed.
  auto& listener = root.add_component<game::LevelSelectionListener>();
  // Both lists start out equal, with one picture per gun.
  listener.realWeaponsImges = gun_pictures(data);
  listener.weaponsImgesArray = listener.realWeaponsImges;

  build_level_panel(root, listener, story);
  build_mode_panel(root, listener, story);
  build_energy_panel(root);

  // A direct child of the root, not of either sub-panel, so it can be shown whichever of the two
  // is active.
  eng::Object& message = make_box(root, {.name = "messageBox", .position = {0.0f, 0.0f}, .size = {520.0f, 120.0f}},
                                  {0.3f, 0.06f, 0.06f, 0.95f});
  make_text(message, {.name = "Message", .size = {500.0f, 100.0f}, .font_size = 32});
  message.set_active(false);
  listener.messageBox = &message;
  return root;
}

}  // namespace content
