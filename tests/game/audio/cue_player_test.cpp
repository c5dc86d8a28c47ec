// The game's side of the fight's sound: the kit's cues resolved by name through the cue table
// and heard from the player's camera, wherever it stands and looks.

#include <gtest/gtest.h>

#include "content/data/game_config.h"
#include "engine/audio/audio_player.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "game/audio/cue_player.h"
#include "kit/effects/sound_cues.h"
#include "support/require.h"

namespace {

using game::CuePlayer;

// Gives each test its own world, log and clip library. The cue player's Instance is static and
// outlives them, which is why the destructor resets it.
class CuePlayerTest : public ::testing::Test {
 protected:
  CuePlayerTest() : log_(std::make_shared<eng::Log>()), capture_(std::make_shared<eng::CaptureSink>()) {
    log_->add_sink(capture_);
    world_ = std::make_unique<eng::World>(log_);
    clips_ = std::make_unique<eng::ClipLibrary>(world_->audio());
  }
  // Runs before the members are destroyed, so Instance is emptied while the world still exists,
  // and the next test does not start with this one's player.
  ~CuePlayerTest() override { CuePlayer::Instance.reset(); }

  CuePlayer& make_player() {
    CuePlayer* player = nullptr;
    world_->building([&] {
      player = &world_->create("AudioManager").add_component<CuePlayer>();
      // The one cue is entered by hand, so the numbers expected below depend on these values and
      // not on the game's cue table.
      player->cues["shot_rifle"] = {
          .name = "shot_rifle",
          .clip = clips_->get((content::default_assets_dir() / "sounds" / "shot_rifle.wav").string()),
          .volume = 0.9f,
          .priority = 80,
          .range = 90.0f};
    });
    return *player;
  }
  // The player's camera, standing at `at` and turned by `yaw` degrees (positive turns left).
  eng::Object& camera(glm::vec3 at, float yaw) {
    eng::Object& cam = world_->create("MainCamera");
    cam.set_tag("MainCamera");
    cam.transform().position = at;
    cam.transform().set_euler_degrees({0, yaw, 0});
    return cam;
  }
  // Returns the single voice being mixed. A wrong count is reported and the test goes on, but an
  // empty list stops at require, because front() on an empty vector is undefined.
  const eng::MixedVoice& only_voice(const CuePlayer& p) {
    const eng::SpatialMixer& mixer = testing_support::require(p.mixer(), "the cue player's mixer");
    EXPECT_EQ(mixer.voices().size(), 1u);
    return testing_support::require(mixer.voices().empty() ? nullptr : &mixer.voices().front(), "a voice");
  }

  std::shared_ptr<eng::Log> log_;
  std::shared_ptr<eng::CaptureSink> capture_;
  std::unique_ptr<eng::World> world_;
  std::unique_ptr<eng::ClipLibrary> clips_;
};

TEST_F(CuePlayerTest, AKitCueIsHeardFromTheMainCameraWhereverItLooks) {
  CuePlayer& p = make_player();
  camera({10, 1.6f, 0}, 90.0f);  // turned left: it looks along -x, so +z is on its left
  world_->run_frames(1, 1.0 / 60.0);
  // The camera stands at z = 0 and the shot at z = 10 with x and height equal, so the distance is
  // 10 and the direction is straight to the left.
  kit::SoundCues::of(*world_).play("shot_rifle", glm::vec3(10, 1.6f, 10));
  const eng::MixedVoice& v = only_voice(p);
  EXPECT_EQ(v.name, "shot_rifle");
  EXPECT_NEAR(v.distance, 10.0f, 1e-3f);
  // Cue volume 0.9 times a distance factor of 0.2 at 10 units gives 0.18.
  EXPECT_NEAR(v.gain, 0.9f * 0.2f, 1e-3f);
  EXPECT_LT(v.pan, -0.8f) << "on the camera's left";
  EXPECT_EQ(v.priority, 80);
}

TEST_F(CuePlayerTest, AnUnknownCueIsReportedOnceAndPlaysNothing) {
  CuePlayer& p = make_player();
  for (int i = 0; i < 3; ++i) kit::SoundCues::of(*world_).play_at_ears("no_such_cue");
  EXPECT_TRUE(p.mixer()->voices().empty());
  int reports = 0;
  // Counts only lines with this exact text, so other log output cannot upset the result.
  for (const auto& line : capture_->lines()) {
    if (line.text == "sound: no cue named \"no_such_cue\"") ++reports;
  }
  EXPECT_EQ(reports, 1);
}

TEST_F(CuePlayerTest, WhenItGoesTheKitFallsSilentAndACopyNeverTakesTheCuesOver) {
  CuePlayer& p = make_player();
  // The copy is made while the first player lives, and the voice counted below must still land in
  // the first one's mixer.
  world_->building([&] { world_->create("Copy").add_component<CuePlayer>(); });
  kit::SoundCues::of(*world_).play_at_ears("shot_rifle");
  EXPECT_EQ(p.mixer()->voices().size(), 1u) << "the first player still hears the cues";
  world_->destroy(p.object());
  // Once this frame has run the player is gone, so p must not be used from here on.
  world_->run_frames(1, 1.0 / 60.0);
  EXPECT_FALSE(CuePlayer::Instance);
  // The kit counts cues asked for, not voices heard, so the count rises by one even with no player
  // listening.
  const std::uint64_t before = kit::SoundCues::of(*world_).count();
  kit::SoundCues::of(*world_).play_at_ears("shot_rifle");  // nobody listening, and no crash
  EXPECT_EQ(kit::SoundCues::of(*world_).count(), before + 1);
}

}  // namespace
