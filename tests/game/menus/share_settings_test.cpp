#include <gtest/gtest.h>

#include "content/settings/game_settings.h"
#include "engine/core/world.h"
#include "engine/settings/settings.h"
#include "engine/ui/widgets.h"
#include "front_end_world.h"
#include "game/audio/audio_manager.h"
#include "game/core/panels.h"
#include "game/menus/settings_menu_listener.h"
#include "game/menus/share.h"
#include "platform/quality/quality_settings.h"

namespace {

using frontend_testing::FrontEndWorld;

// Turns each recorded call into one line of text, so a whole sequence, with its order and
// arguments, can be compared at once.
std::vector<std::string> described_calls(FrontEndWorld& f) {
  std::vector<std::string> out;
  for (const auto& call : f.bridge().calls()) out.push_back(platform::describe(call));
  return out;
}

TEST(Share, TheShareSequenceRunsAtTheEndOfTheFrameWithEveryNameInOrder) {
  FrontEndWorld f;
  f.frames(2);
  f.press("OnAndroidTextSharingClick");
  EXPECT_TRUE(f.bridge().calls().empty());  // waits for the end of the frame
  f.frames(1);
  const std::string url = f.config().store_listing_url;
  // Each constant is read from its class before the call that uses its value. The number after #
  // tells objects apart: createChooser wraps Intent#1, the one being filled in, and startActivity
  // gets Intent#3, so it is the chooser that is launched and not the bare intent.
  const std::vector<std::string> expected = {
      "construct android.content.Intent()",
      "get_static android.content.Intent.ACTION_SEND",
      "call android.content.Intent.setAction(\"android.intent.action.SEND\")",
      "call android.content.Intent.setType(\"text/plain\")",
      "get_static android.content.Intent.EXTRA_SUBJECT",
      "call android.content.Intent.putExtra(\"android.intent.extra.SUBJECT\", \"Korvalent\")",
      "get_static android.content.Intent.EXTRA_TEXT",
      "call android.content.Intent.putExtra(\"android.intent.extra.TEXT\", \"" + url + "\")",
      "get_static org.korvalent.engine.GamePlayer.currentActivity",
      "call_static android.content.Intent.createChooser(android.content.Intent#1, \"Share Via\")",
      "call android.app.Activity.startActivity(android.content.Intent#3)",
  };
  EXPECT_EQ(described_calls(f), expected);
  // The bridge also sums up the sequence as one share, whose fields must agree with the arguments
  // above.
  ASSERT_EQ(f.bridge().shares().size(), 1u);
  EXPECT_EQ(f.bridge().shares()[0].title, "Share Via");
  EXPECT_EQ(f.bridge().shares()[0].subject, "Korvalent");
  EXPECT_EQ(f.bridge().shares()[0].text, url);
}

TEST(Share, TheLinkIsCopiedAndSaidSoAndTwoClicksOpenTwoChoosers) {
  FrontEndWorld f;
  f.frames(2);
  f.press("OnAndroidTextSharingClick");
  // Both presses fall before the end of the same frame, so two shares are waiting at once and
  // neither may replace the other.
  f.press("OnAndroidTextSharingClick");
  f.frames(1);
  EXPECT_EQ(f.bridge().shares().size(), 2u);
  ASSERT_EQ(f.clipboard.size(), 2u);
  EXPECT_EQ(f.clipboard[0], f.config().store_listing_url);
  eng::Object* message = f.world().find(platform::kLinkCopiedObject);
  ASSERT_NE(message, nullptr);
  auto texts = message->get_components_in_children<eng::Text>();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->text, "Link copied");
  f.seconds(2.5);
  // A lookup by name finds nothing, so no message from either press is left after 2.5 seconds.
  EXPECT_EQ(f.world().find(platform::kLinkCopiedObject), nullptr);
}

TEST(Share, WithoutAClipboardTheShareIsOnlyRecorded) {
  FrontEndWorld f;
  // Switched off before the share runs. The chooser is still opened, but no message may claim that
  // a link was copied.
  f.clipboard_available = false;
  f.frames(2);
  f.press("OnAndroidTextSharingClick");
  f.frames(1);
  EXPECT_EQ(f.bridge().shares().size(), 1u);
  EXPECT_EQ(f.world().find(platform::kLinkCopiedObject), nullptr);
}

TEST(Share, RateUsOpensTheStoreListing) {
  FrontEndWorld f;
  f.frames(2);
  auto* share = f.world().find_component<game::Share>();
  ASSERT_NE(share, nullptr);
  EXPECT_EQ(share->subject, "Korvalent");
  // Called on the component itself, without going through a button.
  share->RateUs();
  ASSERT_EQ(f.browser().opened.size(), 1u);
  EXPECT_EQ(f.browser().opened[0], f.config().store_listing_url);
}

// Leaves the settings panel open over the main menu. A failed ASSERT_EQ ends only this helper, so
// the calling test would carry on.
void open_settings(FrontEndWorld& f) {
  f.frames(2);
  f.press("Settings");
  f.frames(1);
  ASSERT_EQ(f.count_tagged(game::tags::SettingsMenu), 1);
}

TEST(Settings, QualityButtonsSetThePresetAndAnUnknownIndexChangesNothing) {
  FrontEndWorld f;
  open_settings(f);
  auto* quality = platform::quality_settings(f.world());
  ASSERT_NE(quality, nullptr);
  ASSERT_GE(quality->presets().size(), 3u);
  EXPECT_EQ(quality->level(), f.config().default_quality);
  // The Settings button has just played its click, which would otherwise fail the check below that
  // the quality buttons are silent.
  for (auto& sound : game::AudioManager::Instance->sounds) sound.source->stop();
  f.press("SetQuality0");
  EXPECT_EQ(quality->level(), 0);
  f.press("SetQuality1");
  EXPECT_EQ(quality->level(), 1);
  EXPECT_EQ(quality->current().name, "Medium");
  EXPECT_FALSE(f.cue_playing("buttonclick"));
  auto* listener = f.world().find_component<game::SettingsMenuListener>();
  // No button offers these indexes, so the listener is called directly. Level 1 must survive one
  // index past the end and one below zero.
  listener->SetQuality(7);
  listener->SetQuality(-1);
  EXPECT_EQ(quality->level(), 1);
  EXPECT_TRUE(f.game().log().contains(eng::LogLevel::error, "Settings: no quality preset 7"));
}

TEST(Settings, ThePanelMarksTheQualityInUse) {
  FrontEndWorld f;
  auto* quality = platform::quality_settings(f.world());
  ASSERT_NE(quality, nullptr);
  // Chosen before the panel opens, so the mark has to come from the level in use and not from a
  // click in the panel.
  quality->set_level(0);
  open_settings(f);
  f.frames(1);
  auto* listener = f.world().find_component<game::SettingsMenuListener>();
  ASSERT_NE(listener, nullptr);
  // Looks the button up on each call, so it reads the colour as it is now.
  auto colour_of = [&](int i) { return f.find("SetQuality" + std::to_string(i))->get_component<eng::Image>()->colour; };
  // Opened: the preset in use is marked, the others are not.
  EXPECT_EQ(colour_of(0), listener->chosenColour);
  EXPECT_EQ(colour_of(2), listener->otherColour);
  // Chosen: the mark moves with the choice; a refused index leaves it where it was.
  f.press("SetQuality2");
  EXPECT_EQ(colour_of(2), listener->chosenColour);
  EXPECT_EQ(colour_of(0), listener->otherColour);
  // A refused index must change neither the level nor the colours, so the mark stays on button 2.
  listener->SetQuality(9);
  EXPECT_EQ(colour_of(2), listener->chosenColour);
}

TEST(Settings, SetVolumeGoesThroughTheAudioManagersMasterVolume) {
  FrontEndWorld f;
  open_settings(f);
  auto* listener = f.world().find_component<game::SettingsMenuListener>();
  ASSERT_NE(listener, nullptr);
  listener->SetVolume(0.4f);
  EXPECT_TRUE(f.game().log().contains(eng::LogLevel::error, "Volume   0.4"));
  // The master volume is written to every sound's source, so all of them must read 0.4, not just
  // the music.
  for (const auto& sound : game::AudioManager::Instance->sounds) EXPECT_FLOAT_EQ(sound.source->volume(), 0.4f);
}

TEST(Settings, TheMusicAndEffectsSlidersAreStoredAndShowTheStoredValuesWhenThePanelOpensAgain) {
  FrontEndWorld f;
  auto settings =
      std::make_shared<eng::Settings>(content::game_setting_defs(f.config()), std::filesystem::path(), f.world().log());
  // Installed before the panel opens, so the sliders work on this object. The test shares
  // ownership of it and can read the stored numbers back directly.
  f.world().set_settings(settings);
  open_settings(f);
  // The panel is closed and opened again further down, so a slider pointer kept from the first
  // panel must not be reused. Looking it up by name each time always reaches the current one.
  auto slider = [&](const char* name) { return f.find(name)->get_component<eng::Slider>(); };
  ASSERT_NE(slider("MusicVolume"), nullptr);
  ASSERT_NE(slider("EffectsVolume"), nullptr);
  EXPECT_FLOAT_EQ(slider("MusicVolume")->value(), 1.0f);
  slider("MusicVolume")->set_value(0.25f);
  slider("EffectsVolume")->set_value(0.6f);
  f.frames(1);
  EXPECT_FLOAT_EQ(settings->number(content::setting::kMusicVolume), 0.25f);
  EXPECT_FLOAT_EQ(settings->number(content::setting::kEffectsVolume), 0.6f);
  // The music volume alone: every other sound keeps its own volume.
  EXPECT_FALSE(f.game().log().contains(eng::LogLevel::error, "Volume   0.25"));
  for (const auto& sound : game::AudioManager::Instance->sounds) {
    // This sound stays at 1.0 although the music slider is at 0.25 and the effects slider at 0.6,
    // so neither value is written into its source volume.
    if (sound.name == "buttonclick") {
      EXPECT_FLOAT_EQ(sound.source->volume(), 1.0f);
    }
  }

  f.press("Close");
  // Past the 0.3 second closing delay, so the panel opened next is a new one and its values must
  // come from the settings.
  f.seconds(0.4);
  ASSERT_EQ(f.count_tagged(game::tags::SettingsMenu), 0);
  f.press("Settings");
  f.frames(2);
  ASSERT_EQ(f.count_tagged(game::tags::SettingsMenu), 1);
  EXPECT_FLOAT_EQ(slider("MusicVolume")->value(), 0.25f);
  EXPECT_FLOAT_EQ(slider("EffectsVolume")->value(), 0.6f);
  // The labels show the numbers without trailing zeros.
  EXPECT_EQ(f.text_of("MUSICValue"), "0.25");
  EXPECT_EQ(f.text_of("EFFECTSValue"), "0.6");
}

TEST(Settings, CloseStaysOnScreenForThreeTenthsOfASecondWhileTheBackCuePlays) {
  FrontEndWorld f;
  open_settings(f);
  f.press("Close");
  EXPECT_TRUE(f.cue_playing("back"));
  // At 0.25 seconds the panel must still be there, and at 0.35 it must be gone, which brackets the
  // delay of 0.3.
  f.seconds(0.25);
  EXPECT_EQ(f.count_tagged(game::tags::SettingsMenu), 1);
  f.seconds(0.1);
  EXPECT_EQ(f.count_tagged(game::tags::SettingsMenu), 0);
  EXPECT_EQ(f.count_open("MainMenu"), 1);
}

TEST(Settings, CloseOverAPausedGameStillClosesInRealTime) {
  FrontEndWorld f;
  open_settings(f);
  // A time scale of zero stops game time, so a closing delay counted in game time would never end.
  // The delay has to run on unscaled time, with the same limits as in the test above.
  f.world().time().time_scale = 0.0f;
  f.press("Close");
  f.seconds(0.25);
  EXPECT_EQ(f.count_tagged(game::tags::SettingsMenu), 1);
  f.seconds(0.1);
  EXPECT_EQ(f.count_tagged(game::tags::SettingsMenu), 0);
}

}  // namespace
