#pragma once
// The minimap in the HUD's corner: the level seen from above with north (-Z) up, scaled to fit
// the panel: its walls, cover and raised floors as grey blocks, the player as a green dot with a
// small one ahead showing the facing, and a red dot for each living enemy the player can see now
// (an unbroken line from the player's eye), so the map tells nothing the player could not know.
// The level's blocks are read once it has been built (the first frame that finds any).

#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/hud/hud_marks.h"

namespace eng {
class Image;
class Object;
}  // namespace eng

namespace game {

class MiniMap : public eng::Script<MiniMap> {
 public:
  static constexpr std::string_view kClassName = "MiniMap";
  static constexpr int kMaxEnemyDots = 24;
  static constexpr int kMaxBlocks = 160;

  void awake() override;
  void update() override;

  // Where a world point sits on the panel, in reference pixels from its centre.
  glm::vec2 to_map(glm::vec3 world_point) const;
  int block_count() const { return static_cast<int>(blocks_.size()); }
  // The enemy dots showing now.
  int enemies_shown() const { return enemies_shown_; }

  float seconds_between_looks = 0.2f;  // the enemies' visibility is checked this often

 private:
  void read_level();
  void look_for_enemies();

  PlayerParts parts_;
  eng::Handle<eng::Object> blocks_group_;
  std::vector<eng::Handle<eng::Image>> blocks_;
  std::vector<eng::Handle<eng::Image>> enemy_dots_;
  eng::Handle<eng::Image> player_dot_;
  eng::Handle<eng::Image> facing_dot_;
  glm::vec2 centre_{0.0f};  // of the level, world x and z
  float scale_ = 0.0f;      // reference pixels per metre; 0 until the level is read
  double next_look_at_ = 0.0;
  int enemies_shown_ = 0;
};

}  // namespace game
