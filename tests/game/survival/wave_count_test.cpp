// A wave's count follows its living enemies whichever way they die or go, so the wave always
// ends and the next one comes; and a wave's enemies come out spread over free places near the
// spawn points, never inside one another nor inside a wall or a prop.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "survival_world.h"

namespace {

using survival_test::SurvivalWorld;

// The running wave's enemies that still stand.
int standing(SurvivalWorld& s) {
  int count = 0;
  for (const auto& handle : s.spawner().wave_enemies()) {
    eng::Object* enemy = handle.get();
    if (enemy && !enemy->get_component<kit::NpcDamage>()->dead()) ++count;
  }
  return count + s.spawner().waiting_enemies();
}

// How far a body standing at feet is from the nearest solid piece of the level beside it (a
// piece reaching between its ankles and the top of its head), measured on the ground plan:
// from the piece's box, or a round piece's circle. Negative inside one.
float room_around(eng::World& world, const glm::vec3& feet) {
  float room = 1e9f;
  for (kit::BoxCollider* box : world.find_components<kit::BoxCollider>()) {
    if (box->layer != kit::layer::kStatic || box->body() == kit::kNoBody) continue;
    const eng::Object& o = box->object();
    const glm::quat rotation = kit::world_rotation(o);
    const glm::vec3 centre = o.world_position() + rotation * box->center;
    const glm::vec3 half = box->size * 0.5f;
    // Upright pieces only (walls and props): the ground and ramps are what bodies stand on.
    if (std::abs((rotation * glm::vec3(0, 1, 0)).y) < 0.999f) continue;
    if (centre.y + half.y < feet.y + 0.1f || centre.y - half.y > feet.y + kit::kCharacterHeight) continue;
    const glm::vec3 local = glm::inverse(rotation) * (feet - centre);
    float distance = 0.0f;
    if (const auto* cylinder = dynamic_cast<const kit::CylinderCollider*>(box)) {
      distance = std::hypot(local.x, local.z) - cylinder->radius();
    } else {
      const float dx = std::abs(local.x) - half.x, dz = std::abs(local.z) - half.z;
      distance = dx > 0 || dz > 0 ? std::hypot(std::max(dx, 0.0f), std::max(dz, 0.0f)) : std::max(dx, dz);
    }
    room = std::min(room, distance);
  }
  return room;
}

void shoot(eng::Object& enemy) {
  const glm::vec3 chest = enemy.world_position() + glm::vec3(0, 1.2f, 0);
  kit::deal_damage(enemy, 10000.0f, {.point = chest, .direction = {0, 0, 1}, .impulse = 40.0f});
}

struct Way {
  const char* name;
  // Takes every enemy of the wave out of the fight, one after another, running frames as it
  // needs; after each one the count must match the enemies left.
  std::function<void(SurvivalWorld&, std::vector<eng::Object*>&)> apply;
};

void PrintTo(const Way& way, std::ostream* out) { *out << way.name; }

void one_by_one(SurvivalWorld& s, std::vector<eng::Object*>& wave,
                const std::function<void(SurvivalWorld&, eng::Object&)>& take_out, int frames_after) {
  for (std::size_t i = 0; i < wave.size(); ++i) {
    take_out(s, *wave[i]);
    s.frames(frames_after);
    if (i + 1 < wave.size()) {
      EXPECT_TRUE(s.spawner().wave_running()) << "ended after " << i + 1 << " of " << wave.size();
      EXPECT_EQ(s.spawner().enemies, static_cast<int>(wave.size() - i - 1));
      EXPECT_EQ(s.spawner().enemies, standing(s));
    }
  }
}

const Way kWays[] = {
    {"Shot",
     [](SurvivalWorld& s, auto& wave) {
       one_by_one(
           s, wave, [](auto&, eng::Object& e) { shoot(e); }, 1);
     }},
    {"Knifed",
     [](SurvivalWorld& s, auto& wave) {
       one_by_one(
           s, wave,
           [](SurvivalWorld& w, eng::Object& e) {
             // A few cuts, a frame apart, as a knife deals them.
             while (!e.get_component<kit::NpcDamage>()->dead()) {
               kit::deal_damage(e.find_descendant("Torso") ? *e.find_descendant("Torso") : e, 35.0f);
               w.frames(1);
             }
           },
           1);
     }},
    {"AllAtOnceByOneGrenade",
     [](SurvivalWorld&, auto& wave) {
       // Gathered in the open, then one blast in the same frame.
       for (std::size_t i = 0; i < wave.size(); ++i) {
         wave[i]->set_world_position({-1.0f + static_cast<float>(i), 0.0f, -10.0f});
       }
       kit::explode_at(wave[0]->world(), {0.0f, 0.2f, -10.0f}, 6.0f, 10000.0f);
     }},
    {"BeforeTheirFirstFrame",
     [](SurvivalWorld&, auto& wave) {
       // The wave has only just been let out: no enemy has had a frame yet.
       for (eng::Object* e : wave) shoot(*e);
     }},
    {"FellOutOfTheArena",
     [](SurvivalWorld& s, auto& wave) {
       one_by_one(
           s, wave, [](auto&, eng::Object& e) { e.set_world_position(e.world_position() + glm::vec3(0, -40.0f, 0)); },
           2);
     }},
    {"DiedWithoutARagdoll",
     [](SurvivalWorld& s, auto& wave) {
       one_by_one(
           s, wave,
           [](auto&, eng::Object& e) {
             // The kit's other death path, which reports nothing.
             e.get_component<kit::Ragdoll>()->limbs.clear();
             shoot(e);
           },
           1);
     }},
    {"TakenOutOfTheWorldAlive",
     [](SurvivalWorld& s, auto& wave) {
       one_by_one(
           s, wave, [](SurvivalWorld& w, eng::Object& e) { w.world().destroy(e); }, 1);
     }},
    {"ShotAsItIsTakenAway",
     [](SurvivalWorld& s, auto& wave) {
       one_by_one(
           s, wave,
           [](SurvivalWorld& w, eng::Object& e) {
             w.world().destroy(e);
             shoot(e);
           },
           1);
     }},
};

class WaveCount : public ::testing::TestWithParam<Way> {};

TEST_P(WaveCount, FollowsTheLivingEnemiesSoTheWaveEndsOnceAndTheNextComes) {
  SurvivalWorld s;
  kit::set_god_mode(s.world(), true);
  ASSERT_TRUE(s.run_until([&] { return s.spawner().waveNumber == 1; }, 6.0));
  ASSERT_TRUE(s.wave_let_out());
  std::vector<eng::Object*> wave = s.living_enemies();
  ASSERT_EQ(wave.size(), 3u);
  ASSERT_EQ(s.spawner().enemies, 3);

  GetParam().apply(s, wave);
  ASSERT_TRUE(s.run_until([&] { return !s.spawner().wave_running(); }, 2.0)) << "count " << s.spawner().enemies;
  EXPECT_EQ(s.cash(), 110);
  s.seconds(1.0);
  EXPECT_EQ(s.messages_saying("Wave 1 Ended").size(), 1u);

  ASSERT_TRUE(s.run_until([&] { return s.spawner().waveNumber == 2; }, 12.0));
  ASSERT_TRUE(s.wave_let_out());
  EXPECT_EQ(s.spawner().enemies, 4);
  EXPECT_EQ(standing(s), 4);
  EXPECT_EQ(s.cash(), 110);
}

INSTANTIATE_TEST_SUITE_P(Survival, WaveCount, ::testing::ValuesIn(kWays),
                         [](const ::testing::TestParamInfo<Way>& info) { return std::string(info.param.name); });

TEST(WaveSpawns, ABigWaveComesOutAFewAtATimeOnFreeGroundAwayFromEveryCharacter) {
  SurvivalWorld s;
  kit::set_god_mode(s.world(), true);
  constexpr int kSize = 60;
  s.spawner().waveNumber = kSize - 3;
  s.spawner().totalEnemies = kSize;
  const std::size_t points = s.world().find_all_with_tag("enemyspawner").size();
  ASSERT_EQ(points, 6u);

  std::set<const eng::Object*> seen;
  std::map<int, int> out_per_frame;
  int frame = 0;
  while (static_cast<int>(seen.size()) < kSize && frame < 60 * 20) {
    s.frames(1);
    ++frame;
    std::vector<eng::Object*> fresh;
    for (eng::Object* enemy : s.enemies()) {
      if (seen.insert(enemy).second) fresh.push_back(enemy);
    }
    // Everybody who stood there before: the player and the enemies already out.
    std::vector<glm::vec3> others;
    for (kit::CharacterMotor* m : s.world().find_components<kit::CharacterMotor>()) {
      if (std::find(fresh.begin(), fresh.end(), &m->object()) == fresh.end()) {
        others.push_back(m->object().world_position());
      }
    }
    for (eng::Object* enemy : fresh) {
      out_per_frame[frame] += 1;
      const glm::vec3 at = enemy->world_position();
      for (const glm::vec3& other : others) {
        EXPECT_GE(std::hypot(at.x - other.x, at.z - other.z), game::MyWaveManager::kSpawnSpacing - 1e-3f)
            << "enemy " << seen.size() << " came out inside another character";
      }
      // Inside the arena's walls, on its ground, its whole body clear of the walls and the props.
      EXPECT_LT(std::abs(at.x), 19.0f);
      EXPECT_LT(std::abs(at.z), 19.0f);
      EXPECT_NEAR(at.y, 0.0f, 0.05f);
      EXPECT_GE(room_around(s.world(), at), kit::kCharacterRadius - 0.01f)
          << "enemy " << seen.size() << " came out inside a wall or a prop at " << at.x << ", " << at.z;
      others.push_back(at);
    }
  }
  ASSERT_EQ(static_cast<int>(seen.size()), kSize) << "the wave did not all come out in 20 s";
  EXPECT_EQ(s.spawner().waiting_enemies(), 0);
  EXPECT_EQ(s.spawner().enemies, kSize);
  // One enemy per spawn point at a time, and each point rests before the next.
  for (const auto& [at, count] : out_per_frame) EXPECT_LE(count, static_cast<int>(points)) << "frame " << at;
  const double rounds = static_cast<double>(kSize) / static_cast<double>(points);
  EXPECT_GE(frame, static_cast<int>((rounds - 1.0) * game::MyWaveManager::kSpawnInterval * 60.0));
}

}  // namespace
