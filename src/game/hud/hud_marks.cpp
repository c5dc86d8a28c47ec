/*
 * Builds and places the flat images the HUD's feedback is drawn with, and collects handles to the
 * player's parts. A mark is a child object carrying a layout and an image, and later moves go
 * through that layout. The search fills only handles that are still empty, so it can be repeated
 * while the scene's parts appear.
 */
#include "game/hud/hud_marks.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/widgets.h"
#include "kit/kit.h"

namespace game {

eng::Image& add_mark(eng::Object& parent, std::string name, glm::vec2 size, glm::vec4 colour) {
  eng::Object& o = parent.add_child(std::move(name));
  auto& layout = o.add_component<eng::RectLayout>();
  layout.size = size;
  auto& image = o.add_component<eng::Image>();
  image.colour = colour;
  image.raycast_target = false;
  return image;
}

void place_mark(eng::Image& mark, glm::vec2 offset, glm::vec2 size) {
  if (auto* layout = mark.object().get_component<eng::RectLayout>()) {
    layout->position = offset;
    layout->size = size;
  }
}

void place_mark(eng::Image& mark, glm::vec2 offset) {
  if (auto* layout = mark.object().get_component<eng::RectLayout>()) layout->position = offset;
}

void PlayerParts::find(eng::World& world) {
  if (!player_) player_ = world.find_with_tag("Player");
  eng::Object* player = player_.get();
  // Without a player the camera and weapons are not searched for either, even if they exist.
  if (!player) return;
  if (!status_) status_ = player->get_component<kit::PlayerStatus>();
  if (!camera_) {
    if (eng::Object* camera = world.find_with_tag("MainCamera")) camera_ = camera->get_component<kit::Camera>();
  }
  // This depends on the camera step above, so both can be filled in one call; a camera with no
  // weapon root yet leaves the list empty for the next try.
  if (!weapons_) {
    if (kit::Camera* camera = camera_.get()) {
      if (eng::Object* root = camera->weapon_root.get()) weapons_ = root->get_component<kit::WeaponList>();
    }
  }
}

}  // namespace game
