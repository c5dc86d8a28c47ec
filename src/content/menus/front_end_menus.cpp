/*
 * Builds the front-end screens as object trees: each builder makes a root panel from the
 * template's path and tag, adds the components that drive it, and hangs texts, images and buttons
 * below. Apart from the share button, a button carries a handle to its panel's listener and the
 * name of a handler, so the listener must be added before the buttons that target it. Texts that
 * change later are handed to the listener through its fields. Addresses, reward calendar and
 * quality presets are looked up from the world while building, and a screen is still returned when
 * one is absent.
 */
#include "content/menus/panels.h"

#include <string>

#include "content/frontend/frontend_config.h"
#include "content/frontend/install_front_end.h"
#include "content/menus/menu_templates.h"
#include "content/settings/game_settings.h"
#include "content/ui/builders.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "game/menus/integration_rewards.h"
#include "game/menus/main_menu_listener.h"
#include "game/menus/mode_selections.h"
#include "game/menus/more_games_listener.h"
#include "game/menus/quit_menu_listiner.h"
#include "game/menus/setting_widgets.h"
#include "game/menus/settings_menu_listener.h"
#include "game/menus/share.h"
#include "platform/quality/quality_settings.h"
#include "platform/rewards/calendar_panel.h"

namespace content {

namespace {

// Opaque, so a full screen in this colour hides whatever is drawn under it. The dimmer below has
// alpha 0.7 instead, which leaves the screen behind a dialog faintly visible.
const glm::vec4 kBackdrop{0.04f, 0.06f, 0.09f, 1.0f};
const glm::vec4 kDimmer{0.0f, 0.0f, 0.0f, 0.7f};
const glm::vec4 kCard{0.09f, 0.12f, 0.16f, 1.0f};
const glm::vec4 kAccent{0.78f, 0.45f, 0.12f, 0.95f};
// Used for the controls that leave or close something, including YES in the quit dialog, whose NO
// takes the accent colour.
const glm::vec4 kBackButton{0.32f, 0.12f, 0.12f, 0.95f};

// The panel's name is the last part of its path: "Menus/MainMenu" -> "MainMenu".
std::string panel_name(std::string_view path) {
  // Without a slash rfind gives npos and the whole path is the name. The + 1 drops the slash
  // itself, so a path that ends in one gives an empty name.
  auto slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Shared root of the builders below. The name comes from the path and the tag is copied from the
// template, so renaming a template changes both without touching a builder. A panel with a higher
// sort order lies over one with a lower: 10 for the full screens, 20 for the rewards, 30 for more
// games and settings, 40 for the quit question.
eng::Object& panel(eng::World& world, const MenuTemplateInfo& info, int sort_order, glm::vec4 backdrop) {
  return make_panel(
      world,
      {.name = panel_name(info.path), .tag = std::string(info.tag), .sort_order = sort_order, .backdrop = backdrop});
}

// The configuration, or empty settings (with one error line) when nothing installed it.
const FrontEndConfig& config_of(eng::World& world) {
  // Static because the function returns a reference: the empty settings have to outlive the call.
  // They are made once, but the error is logged on every call that finds no configuration.
  static const FrontEndConfig kEmpty;
  if (const FrontEndConfig* config = front_end_config(world)) return *config;
  world.log().error("The front-end configuration is not installed");
  return kEmpty;
}

}  // namespace

// Elements are placed by an anchor, a fraction of the parent counted from its bottom left corner,
// plus an offset in layout units to the element's centre. The main buttons use anchors alone to
// form a centred column, while the cash box and the bottom row hang from corners so that they stay
// at the edges.
eng::Object& build_main_menu(eng::World& world, const MenuTemplateInfo& info, const ContentData&) {
  const FrontEndConfig& config = config_of(world);
  eng::Object& root = panel(world, info, 10, kBackdrop);
  auto& listener = root.add_component<game::MainMenuListener>();
  // Both addresses are handed over here, at build time. When no configuration is installed they
  // come from the empty settings.
  listener.storeListingUrl = config.store_listing_url;
  listener.privacyPolicyUrl = config.privacy_policy_url;

  make_text(root, {.name = "Title",
                   .text = "KORVALENT",
                   .anchor = {0.5f, 0.84f},
                   .size = {700.0f, 90.0f},
                   .font_size = 72,
                   .colour = {0.95f, 0.78f, 0.35f, 1.0f}});

  // Hung from the top right corner: the centre is 170 in and half the width is 150, which leaves a
  // margin of 20. The height works out the same way, 50 - 30 = 20.
  eng::Object& cash = make_group(
      root, {.name = "Cash", .anchor = {1.0f, 1.0f}, .position = {-170.0f, -50.0f}, .size = {300.0f, 60.0f}});
  // Made before the caption and the amount, so that it is drawn behind them.
  make_image(cash, {.name = "CashBackground", .size = {300.0f, 60.0f}, .colour = kCard});
  make_text(cash, {.name = "CashCaption",
                   .text = "CASH",
                   .position = {-80.0f, 0.0f},
                   .size = {120.0f, 50.0f},
                   .font_size = 24,
                   .colour = {0.7f, 0.75f, 0.8f, 1.0f}});
  // The listener's totalCash refers to this text, and "0" stands there until something writes the
  // real amount.
  listener.totalCash = &make_text(cash, {.name = "totalCash",
                                         .text = "0",
                                         .position = {50.0f, 0.0f},
                                         .size = {180.0f, 50.0f},
                                         .font_size = 32,
                                         .alignment = eng::TextAnchor::middle_right});

  // One handle serves all the buttons of this menu except the share button. The on_click names are
  // plain strings, so the compiler does not notice when one no longer matches its handler; rename
  // both sides together.
  eng::Handle<eng::Component> target(&listener);
  make_button(root, {.name = "playbtn",
                     .label = "PLAY",
                     .anchor = {0.5f, 0.58f},
                     .size = {360.0f, 96.0f},
                     .target = target,
                     .on_click = "playbtn",
                     .argument = {},
                     .colour = kAccent,
                     .font_size = 44});
  make_button(root, {.name = "Inventory",
                     .label = "INVENTORY",
                     .anchor = {0.5f, 0.43f},
                     .size = {300.0f, 70.0f},
                     .target = target,
                     .on_click = "Inventory",
                     .argument = {}});
  // The lower three buttons are 0.11 of the height apart, about 79 units at 720, so their height
  // of 70 leaves a gap of about 9. Making them taller means spreading the anchors too.
  make_button(root, {.name = "Settings",
                     .label = "SETTINGS",
                     .anchor = {0.5f, 0.32f},
                     .size = {300.0f, 70.0f},
                     .target = target,
                     .on_click = "Settings",
                     .argument = {}});
  make_button(root, {.name = "MoreGames",
                     .label = "MORE GAMES",
                     .anchor = {0.5f, 0.21f},
                     .size = {300.0f, 70.0f},
                     .target = target,
                     .on_click = "MoreGames",
                     .argument = {}});

  // The bottom row: store page, privacy page, sharing, leaving.
  make_button(root, {.name = "RateUs",
                     .label = "RATE US",
                     .anchor = {0.0f, 0.0f},
                     .position = {140.0f, 60.0f},
                     .size = {220.0f, 64.0f},
                     .target = target,
                     .on_click = "RateUs",
                     .argument = {},
                     .font_size = 24});
  // Bottom row buttons are 220 wide with centres 240 apart, a gap of 20. At a width of 1280 the
  // left pair covers 30 to 490 and the right pair 790 to 1250.
  make_button(root, {.name = "privacypolicy",
                     .label = "PRIVACY POLICY",
                     .anchor = {0.0f, 0.0f},
                     .position = {380.0f, 60.0f},
                     .size = {220.0f, 64.0f},
                     .target = target,
                     .on_click = "privacypolicy",
                     .argument = {},
                     .font_size = 22});
  // Sharing has its own object and component, so its button targets that component and not the
  // menu's listener. The group has exactly the button's size and holds the place in the bottom
  // row; the button itself needs no anchor or offset.
  eng::Object& share_object = make_group(
      root, {.name = "Share", .anchor = {1.0f, 0.0f}, .position = {-380.0f, 60.0f}, .size = {220.0f, 64.0f}});
  auto& share = share_object.add_component<game::Share>();
  // What gets shared is the store address itself, with no other text around it.
  share.body = config.store_listing_url;
  make_button(share_object, {.name = "OnAndroidTextSharingClick",
                             .label = "SHARE",
                             .size = {220.0f, 64.0f},
                             .target = eng::Handle<eng::Component>(&share),
                             .on_click = "OnAndroidTextSharingClick",
                             .argument = {},
                             .font_size = 24});
  // The only button in this menu with the cancel flag. In these panels the flag goes to the single
  // control that leaves or dismisses the panel, so a new button should not take it as well.
  make_button(root, {.name = "ShowExitPanel",
                     .label = "EXIT",
                     .anchor = {1.0f, 0.0f},
                     .position = {-140.0f, 60.0f},
                     .size = {220.0f, 64.0f},
                     .target = target,
                     .on_click = "ShowExitPanel",
                     .argument = {},
                     .colour = kBackButton,
                     .font_size = 24,
                     .cancel = true});
  return root;
}

// Leaves the layout of the calendar to the platform's panel builder and adds the two reward
// components to the same root. The backdrop is all zeros, fully transparent, so this function
// itself adds no dimming.
eng::Object& build_daily_rewards_panel(eng::World& world, const MenuTemplateInfo& info, const ContentData&) {
  eng::Object& root = panel(world, info, 20, {});
  // The calendar may be absent. The panel is then built without its contents and the error says
  // so, but the caller still gets a valid object with both reward components on it.
  if (platform::RewardCalendar* calendar = platform::reward_calendar(world)) {
    platform::build_calendar_panel(root, *calendar);
  } else {
    world.log().error("No reward calendar is installed; the daily rewards panel is empty");
  }
  // Added after the calendar's contents and outside the branch, so both are present in either
  // case.
  root.add_component<game::IntegrationDailyRewards>();
  root.add_component<game::IntegrationTimedRewards>();
  return root;
}

// Two cards of equal size stand side by side, each with a background, a caption, a record text and
// a start button. The anchors inside a card are fractions of the card and not of the screen, so a
// card can be moved by changing its group alone.
eng::Object& build_mode_selection(eng::World& world, const MenuTemplateInfo& info, const ContentData&) {
  eng::Object& root = panel(world, info, 10, kBackdrop);
  auto& modes = root.add_component<game::modeselections>();
  eng::Handle<eng::Component> target(&modes);

  make_text(
      root,
      {.name = "Title", .text = "SELECT MODE", .anchor = {0.5f, 0.88f}, .size = {600.0f, 70.0f}, .font_size = 52});

  // The cards sit 250 to either side of the centre and are 420 wide, so each covers 40 to 460 on
  // its side and a gap of 80 stays between them.
  eng::Object& story = make_group(
      root, {.name = "StoryCard", .anchor = {0.5f, 0.52f}, .position = {-250.0f, 0.0f}, .size = {420.0f, 340.0f}});
  make_image(story, {.name = "StoryBackground", .size = {420.0f, 340.0f}, .colour = kCard});
  make_text(story, {.name = "StoryCaption",
                    .text = "MISSIONS",
                    .anchor = {0.5f, 0.82f},
                    .size = {380.0f, 50.0f},
                    .font_size = 30,
                    .colour = {0.7f, 0.75f, 0.8f, 1.0f}});
  // The modes component keeps hold of this text through missionsProgress. The "1/20" is only the
  // text it is created with.
  modes.missionsProgress = &make_text(
      story,
      {.name = "missionsProgress", .text = "1/20", .anchor = {0.5f, 0.6f}, .size = {380.0f, 60.0f}, .font_size = 44});
  // At 0.2 of the card's height of 340 the centre is 68 up, so a button 80 high covers 28 to 108
  // and stays clear of the progress text, whose lower edge is at 174.
  make_button(story, {.name = "MissionsSelection",
                      .label = "STORY",
                      .anchor = {0.5f, 0.2f},
                      .size = {320.0f, 80.0f},
                      .target = target,
                      .on_click = "MissionsSelection",
                      .argument = {},
                      .colour = kAccent,
                      .font_size = 34});

  // Mirrors the story card with the opposite offset. Changes to the size or the inner anchors of
  // one card have to be repeated in the other to keep the rows level.
  eng::Object& survival = make_group(
      root, {.name = "SurvivalCard", .anchor = {0.5f, 0.52f}, .position = {250.0f, 0.0f}, .size = {420.0f, 340.0f}});
  make_image(survival, {.name = "SurvivalBackground", .size = {420.0f, 340.0f}, .colour = kCard});
  make_text(survival, {.name = "SurvivalCaption",
                       .text = "LAST SURVIVAL",
                       .anchor = {0.5f, 0.82f},
                       .size = {380.0f, 50.0f},
                       .font_size = 30,
                       .colour = {0.7f, 0.75f, 0.8f, 1.0f}});
  // Kept by the component as longestSurvivalTime, in the same way as the mission progress above.
  modes.longestSurvivalTime = &make_text(survival, {.name = "longestSurvivalTime",
                                                    .text = "0 Sec",
                                                    .anchor = {0.5f, 0.6f},
                                                    .size = {380.0f, 60.0f},
                                                    .font_size = 44});
  make_button(survival, {.name = "SurvivalMode",
                         .label = "SURVIVAL",
                         .anchor = {0.5f, 0.2f},
                         .size = {320.0f, 80.0f},
                         .target = target,
                         .on_click = "SurvivalMode",
                         .argument = {},
                         .colour = kAccent,
                         .font_size = 34});

  // Hung from the bottom edge, so it keeps its distance of 45 below (80 - 35) at other heights,
  // while the cards follow the middle of the screen.
  make_button(root, {.name = "DailyReward",
                     .label = "DAILY REWARD",
                     .anchor = {0.5f, 0.0f},
                     .position = {0.0f, 80.0f},
                     .size = {320.0f, 70.0f},
                     .target = target,
                     .on_click = "DailyReward",
                     .argument = {}});
  // The handler name is matched by its exact letters, so the unusual capitals in "BacktomainMenu"
  // matter.
  make_button(root, {.name = "BacktomainMenu",
                     .label = "BACK",
                     .anchor = {0.0f, 1.0f},
                     .position = {110.0f, -50.0f},
                     .size = {180.0f, 64.0f},
                     .target = target,
                     .on_click = "BacktomainMenu",
                     .argument = {},
                     .colour = kBackButton,
                     .cancel = true});
  return root;
}

// Has the highest sort order of the panels built here, so the question lies over whichever of them
// is open. The dimmer keeps that panel visible behind it.
eng::Object& build_quit_menu(eng::World& world, const MenuTemplateInfo& info, const ContentData&) {
  eng::Object& root = panel(world, info, 40, kDimmer);
  auto& listener = root.add_component<game::QuitMenuListiner>();
  eng::Handle<eng::Component> target(&listener);
  // The dialog group is the parent of everything that follows, so the anchors below are fractions
  // of its 640 by 320 and not of the screen.
  eng::Object& box = make_group(root, {.name = "Dialog", .size = {640.0f, 320.0f}});
  make_image(box, {.name = "DialogBackground", .size = {640.0f, 320.0f}, .colour = kCard});
  make_text(box, {.name = "Question",
                  .text = "Do you want to quit the game?",
                  .anchor = {0.5f, 0.7f},
                  .size = {580.0f, 60.0f},
                  .font_size = 32});
  // YES and NO share an anchor and are set 130 to either side. At a width of 220 each covers 20 to
  // 240 from the middle, a gap of 40.
  make_button(box, {.name = "Yes",
                    .label = "YES",
                    .anchor = {0.5f, 0.25f},
                    .position = {-130.0f, 0.0f},
                    .size = {220.0f, 70.0f},
                    .target = target,
                    .on_click = "Yes",
                    .argument = {},
                    .colour = kBackButton});
  // The cancel flag is on NO and must not move to YES: dismissing the question has to mean staying
  // in the game.
  make_button(box, {.name = "No",
                    .label = "NO",
                    .anchor = {0.5f, 0.25f},
                    .position = {130.0f, 0.0f},
                    .size = {220.0f, 70.0f},
                    .target = target,
                    .on_click = "No",
                    .argument = {},
                    .colour = kAccent,
                    .cancel = true});
  return root;
}

// The list comes from the configuration, so the number of link buttons is known only when the
// panel is built. With no links the loop does nothing and the dialog holds just its title and the
// close button.
eng::Object& build_more_games_menu(eng::World& world, const MenuTemplateInfo& info, const ContentData&) {
  const FrontEndConfig& config = config_of(world);
  eng::Object& root = panel(world, info, 30, kDimmer);
  auto& listener = root.add_component<game::MoreGamesListener>();
  eng::Handle<eng::Component> target(&listener);
  eng::Object& box = make_group(root, {.name = "Dialog", .size = {760.0f, 560.0f}});
  make_image(box, {.name = "DialogBackground", .size = {760.0f, 560.0f}, .colour = kCard});
  make_text(box,
            {.name = "Title", .text = "MORE GAMES", .anchor = {0.5f, 0.9f}, .size = {600.0f, 60.0f}, .font_size = 44});
  // One control per address, top down; each passes its own address. Named by position, as an
  // address does not make an object name.
  for (std::size_t i = 0; i < config.more_games.size(); ++i) {
    const MoreGameLink& link = config.more_games[i];
    // The first row is centred at 0.74 of 560, about 414 up, and each further row is 90 lower,
    // which leaves 18 between rows 72 high. Five rows fit, the fifth centred at about 54; a longer
    // list needs a taller dialog or a smaller step.
    make_button(box, {.name = "RateUsUrl" + std::to_string(i + 1),
                      .label = link.title,
                      .anchor = {0.5f, 0.74f},
                      .position = {0.0f, -90.0f * static_cast<float>(i)},
                      .size = {520.0f, 72.0f},
                      .target = target,
                      .on_click = "RateUsUrl",
                      .argument = link.url});
  }
  // Sits inside the dialog's top right corner: 45 in, less half of 64, leaves a margin of 13.
  make_button(box, {.name = "CloseMoreGames",
                    .label = "X",
                    .anchor = {1.0f, 1.0f},
                    .position = {-45.0f, -45.0f},
                    .size = {64.0f, 64.0f},
                    .target = target,
                    .on_click = "CloseMoreGames",
                    .argument = {},
                    .colour = kBackButton,
                    .cancel = true});
  return root;
}

// Has one row of quality buttons, two volume columns and a row of actions. Quality goes through
// the listener, while each volume slider has a component of its own, so the two halves do not
// depend on each other.
eng::Object& build_settings_menu(eng::World& world, const MenuTemplateInfo& info, const ContentData&) {
  eng::Object& root = panel(world, info, 30, kDimmer);
  auto& listener = root.add_component<game::SettingsMenuListener>();
  eng::Handle<eng::Component> target(&listener);
  eng::Object& box = make_group(root, {.name = "Dialog", .size = {820.0f, 520.0f}});
  make_image(box, {.name = "DialogBackground", .size = {820.0f, 520.0f}, .colour = kCard});
  make_text(box,
            {.name = "Title", .text = "SETTINGS", .anchor = {0.5f, 0.9f}, .size = {600.0f, 60.0f}, .font_size = 44});

  make_text(box, {.name = "QualityCaption",
                  .text = "GRAPHICS QUALITY",
                  .anchor = {0.5f, 0.72f},
                  .size = {600.0f, 40.0f},
                  .font_size = 26,
                  .colour = {0.7f, 0.75f, 0.8f, 1.0f}});
  // Stays empty when the world has no quality settings. The row of buttons is then missing under
  // its caption, and the rest of the panel is built as usual.
  std::vector<std::string> presets;
  if (const platform::QualitySettings* quality = platform::quality_settings(world)) {
    for (const auto& preset : quality->presets()) presets.push_back(preset.name);
  }
  for (std::size_t i = 0; i < presets.size(); ++i) {
    // Centres the row for any number of presets: three give -230, 0 and 230, two give -115 and
    // 115. The unsigned size() - 1 cannot wrap, since the loop body runs only when there is at
    // least one preset. Three buttons span 670 of the dialog's 820, while four would need 900.
    const float x = (static_cast<float>(i) - static_cast<float>(presets.size() - 1) * 0.5f) * 230.0f;
    // All presets share one handler and differ only in the argument, the preset's index in the
    // order that presets() lists them. The label is for display and plays no part in the choice.
    eng::Button& button = make_button(box, {.name = "SetQuality" + std::to_string(i),
                                            .label = presets[i],
                                            .anchor = {0.5f, 0.58f},
                                            .position = {x, 0.0f},
                                            .size = {210.0f, 64.0f},
                                            .target = target,
                                            .on_click = "SetQuality",
                                            .argument = static_cast<int>(i)});
    // Appended in the same order as the buttons, so that qualityButtons[i] is the image of the
    // button that sends i.
    listener.qualityButtons.emplace_back(button.object().get_component<eng::Image>());
  }

  // The player's stored music and effects volumes, each shown as stored when the panel opens. The
  // listener's SetVolume (every named sound's own volume at once) is not bound here: under the
  // music volume it would turn the music down twice.
  struct VolumeRow {
    // Key of the stored value, passed on to the SettingSlider. The caption doubles as the first
    // part of the text objects' names, giving "MUSICCaption" and "MUSICValue", so it has to differ
    // between rows.
    const char* setting;
    const char* caption;
    const char* slider;
    float x;
  };
  // Columns centred at -205 and 205 with sliders 360 wide cover 25 to 385 on each side, inside the
  // dialog's half width of 410.
  for (const VolumeRow& row : {VolumeRow{setting::kMusicVolume, "MUSIC", "MusicVolume", -205.0f},
                               VolumeRow{setting::kEffectsVolume, "EFFECTS", "EffectsVolume", 205.0f}}) {
    make_text(box, {.name = std::string(row.caption) + "Caption",
                    .text = row.caption,
                    .anchor = {0.5f, 0.4f},
                    .position = {row.x - 40.0f, 0.0f},
                    .size = {300.0f, 40.0f},
                    .font_size = 26,
                    .colour = {0.7f, 0.75f, 0.8f, 1.0f}});
    // Created without text, since the SettingSlider below is given it as its readout. Its right
    // edge, 140 + 40 = 180 from the column's centre, lines up with the slider's.
    eng::Text& readout = make_text(box, {.name = std::string(row.caption) + "Value",
                                         .anchor = {0.5f, 0.4f},
                                         .position = {row.x + 140.0f, 0.0f},
                                         .size = {80.0f, 40.0f},
                                         .font_size = 24});
    // The target and the handler name are left empty on purpose: the SettingSlider on the same
    // object stands in for a bound handler. The value 1.0 is only a starting position, and the
    // range 0 to 1 is that of the volume.
    eng::Slider& slider = make_slider(box, {.name = row.slider,
                                            .anchor = {0.5f, 0.3f},
                                            .position = {row.x, 0.0f},
                                            .size = {360.0f, 32.0f},
                                            .min_value = 0.0f,
                                            .max_value = 1.0f,
                                            .value = 1.0f,
                                            .target = {},
                                            .on_value_changed = {}});
    // The three fields are filled only after add_component has returned, so the component cannot
    // use them while it is being constructed. A row that misses one of them would not be tied to
    // its setting, slider or readout.
    auto& stored = slider.object().add_component<game::SettingSlider>();
    stored.setting = row.setting;
    stored.slider = &slider;
    stored.readout = &readout;
  }

  make_button(box, {.name = "ShowControls",
                    .label = "CONTROLS",
                    .anchor = {0.5f, 0.1f},
                    .position = {-140.0f, 0.0f},
                    .size = {240.0f, 64.0f},
                    .target = target,
                    .on_click = "ShowControls",
                    .argument = {}});
  // Shares its row with CONTROLS, 140 to either side of the middle, and is the one control here
  // with the cancel flag.
  make_button(box, {.name = "Close",
                    .label = "CLOSE",
                    .anchor = {0.5f, 0.1f},
                    .position = {140.0f, 0.0f},
                    .size = {240.0f, 64.0f},
                    .target = target,
                    .on_click = "Close",
                    .argument = {},
                    .colour = kBackButton,
                    .cancel = true});
  return root;
}

}  // namespace content
