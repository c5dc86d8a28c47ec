// A weapon's model splits into the gun held in hand and the part its reload moves: the part keeps
// its shape where it sat once placed at its seat, and the gun keeps everything else; a model
// without a part, or naming a part it does not have, stays whole. The game's guns each have one.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "content/art/art_data.h"
#include "content/data/game_config.h"
#include "content/guns/gun_data.h"
#include "kit/player/held_weapon_art.h"

namespace kit {
namespace {

eng::ModelMesh triangle(std::string name, glm::vec3 at) {
  eng::ModelMesh m;
  m.name = std::move(name);
  for (const glm::vec3 corner : {glm::vec3(0.0f), glm::vec3(0.01f, 0.0f, 0.0f), glm::vec3(0.0f, -0.1f, 0.0f)}) {
    m.vertices.push_back({.position = at + corner, .normal = {0.0f, 0.0f, 1.0f}});
  }
  m.indices = {0, 1, 2};
  return m;
}

// A gun's body and a magazine hanging below a seat that is tilted forward.
std::shared_ptr<const eng::Model> gun_with(const std::string& part_mesh, const std::string& socket) {
  auto m = std::make_shared<eng::Model>();
  m->name = "test gun";
  m->materials.push_back({.name = "metal"});
  m->meshes.push_back(triangle("body", {0.0f, 0.05f, -0.2f}));
  m->meshes.push_back(triangle(part_mesh, {0.0f, -0.02f, -0.1f}));
  m->sockets.push_back({.name = socket,
                        .placement = glm::rotate(glm::translate(glm::mat4(1.0f), {0.0f, -0.02f, -0.1f}),
                                                 glm::radians(10.0f), glm::vec3(1.0f, 0.0f, 0.0f))});
  return m;
}

TEST(HeldWeaponArt, TheReloadPartComesOffTheGunAndSitsInItsSeatsFrame) {
  for (const auto& [name, kind] :
       {std::pair{"magazine", ReloadPartKind::magazine}, std::pair{"round", ReloadPartKind::round}}) {
    SCOPED_TRACE(name);
    const auto whole = gun_with(name, name);
    const HeldWeaponArt held = split_reload_part(whole);
    EXPECT_EQ(held.kind, kind);
    ASSERT_TRUE(held.body && held.part);
    ASSERT_EQ(held.body->meshes.size(), 1u);
    EXPECT_EQ(held.body->meshes[0].name, "body");
    EXPECT_NE(held.body->find_socket(name), nullptr) << "the gun keeps the seat";
    ASSERT_EQ(held.part->meshes.size(), 1u);
    // Placed at its seat, the part is where it was on the gun.
    const glm::mat4 seat = whole->find_socket(name)->placement;
    const eng::ModelMesh& before = whole->meshes[1];
    const eng::ModelMesh& after = held.part->meshes[0];
    for (std::size_t i = 0; i < before.vertices.size(); ++i) {
      const glm::vec3 back = glm::vec3(seat * glm::vec4(after.vertices[i].position, 1.0f));
      EXPECT_LT(glm::distance(back, before.vertices[i].position), 1e-5f) << i;
      EXPECT_LT(glm::distance(glm::mat3(seat) * after.vertices[i].normal, before.vertices[i].normal), 1e-5f) << i;
    }
    // Its bounds are its own, in the seat's frame: it hangs below the seat.
    EXPECT_NEAR(held.part->bounds_max.y, 0.0f, 1e-5f);
    EXPECT_LT(held.part->bounds_min.y, -0.09f);
  }
}

TEST(HeldWeaponArt, AModelWithoutAWholePartStaysWhole) {
  // No socket for the part; a socket without its mesh; neither.
  for (const auto& [mesh, socket] :
       {std::pair{"magazine", "muzzle"}, std::pair{"stock", "magazine"}, std::pair{"stock", "muzzle"}}) {
    SCOPED_TRACE(std::string(mesh) + " " + socket);
    const auto whole = gun_with(mesh, socket);
    const HeldWeaponArt held = split_reload_part(whole);
    EXPECT_EQ(held.body, whole);
    EXPECT_EQ(held.part, nullptr);
    EXPECT_EQ(held.kind, ReloadPartKind::none);
  }
  EXPECT_EQ(split_reload_part(nullptr).body, nullptr);
}

TEST(HeldWeaponArt, EveryGunOfTheShopHasAMagazineOrIsLoadedByHand) {
  std::vector<std::string> names;
  for (const GunStats& gun : content::load_gun_stats(content::default_assets_dir())) names.push_back(gun.name);
  const auto art = content::load_player_art(content::default_assets_dir(), names);
  ASSERT_EQ(art->held.size(), art->weapons.size());
  for (std::size_t i = 0; i < art->held.size(); ++i) {
    const bool gun = i >= 1 && i <= names.size();
    SCOPED_TRACE(gun ? names[i - 1] : "knife or grenade");
    const bool by_hand = gun && (names[i - 1] == "Pump Shotgun" || names[i - 1] == "Heavy Revolver");
    const ReloadPartKind expected =
        !gun ? ReloadPartKind::none : (by_hand ? ReloadPartKind::round : ReloadPartKind::magazine);
    EXPECT_EQ(art->held[i].kind, expected);
    EXPECT_EQ(art->held[i].part != nullptr, gun);
  }
}

}  // namespace
}  // namespace kit
