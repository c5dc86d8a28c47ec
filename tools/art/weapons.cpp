#include "art/weapons.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "art/mesh_builder.h"
#include "art/palette.h"
#include "art/parts_by_colour.h"
#include "engine/assets/image_library.h"

namespace art {

namespace {

// Where the hands and the eye go on a weapon, each a placement in the weapon's space: the right
// palm on the grip, the left palm (none for a weapon held in one hand), the eye with the weapon
// at the hip and the eye aimed down its sights (none for a weapon without them), and for a gun
// with a telescopic sight its eyepiece.
struct Hold {
  glm::mat4 grip{1.0f};
  std::optional<glm::mat4> support;
  glm::mat4 hip{1.0f};
  std::optional<glm::mat4> sight;
  std::optional<glm::mat4> scope;  // a telescopic sight's eyepiece: aimed, the view is through it
};

// Pieces by colour, with the shapes guns are made of and the sockets every gun carries.
class Parts : public PartsByColour {
 public:
  // A box given by its extents along z (front is the lower z) and its centre in x and y.
  void slab(glm::vec4 colour, float y, float height, float width, float z_front, float z_back) {
    in(colour).box({0.0f, y, (z_front + z_back) * 0.5f}, {width, height, z_back - z_front});
  }
  // A rod along -z.
  void rod(glm::vec4 colour, float y, float radius, float z_front, float z_back, int sides = 8) {
    in(colour).prism({0.0f, y, z_back}, {0.0f, y, z_front}, radius, sides);
  }
  void tilted(glm::vec4 colour, glm::vec3 centre, glm::vec3 size, float tilt_degrees,
              glm::vec2 taper = glm::vec2(1.0f)) {
    MeshBuilder& b = in(colour);
    b.set_place(glm::translate(glm::mat4(1.0f), centre) *
                glm::rotate(glm::mat4(1.0f), glm::radians(tilt_degrees), glm::vec3(1, 0, 0)));
    b.block(tapered_corners(glm::vec3(0.0f), size, taper));
    b.set_place(glm::mat4(1.0f));
  }
  // The one part a reload takes out or puts in, in its own frame: `seat` is where it sits in the
  // gun, its +y the way it goes in. It keeps a mesh of its own named after its socket, "magazine"
  // (taken out and put back) or "round" (a cartridge loaded by hand, hidden inside the gun when
  // seated), so that the hand can carry it apart from the gun.
  void reload_part(const char* name, glm::vec4 colour, const glm::mat4& seat) {
    part_name_ = name;
    part_colour_ = colour;
    part_seat_ = seat;
  }
  // A box of the reload part, placed by `local` in the part's frame.
  void part_box(glm::vec3 centre, glm::vec3 size, const glm::mat4& local = glm::mat4(1.0f)) {
    part_.set_place(part_seat_ * local);
    part_.box(centre, size);
  }
  void part_rod(float y_back, float y_front, float radius, int sides) {
    part_.set_place(part_seat_);
    part_.prism({0.0f, y_back, 0.0f}, {0.0f, y_front, 0.0f}, radius, sides);
  }

  eng::Model finish(const std::string& name, glm::vec3 muzzle, const Hold& hold) {
    eng::Model model = PartsByColour::finish(name, [](eng::ModelMaterial& material) {
      const bool metal = material.base_colour == palette::gun_metal || material.base_colour == palette::gun_steel;
      // Only partly metallic: without reflections of their surroundings, metal faces would all draw
      // near black and the gun in hand would read as one dark slab.
      material.metallic = metal ? 0.35f : 0.0f;
      material.roughness = metal ? 0.5f : 0.8f;
    });
    model.sockets.push_back({.name = "muzzle", .joint = -1, .placement = glm::translate(glm::mat4(1.0f), muzzle)});
    model.sockets.push_back({.name = "grip", .joint = -1, .placement = hold.grip});
    if (hold.support) model.sockets.push_back({.name = "support", .joint = -1, .placement = *hold.support});
    model.sockets.push_back({.name = "hip", .joint = -1, .placement = hold.hip});
    if (hold.sight) model.sockets.push_back({.name = "sight", .joint = -1, .placement = *hold.sight});
    if (hold.scope) model.sockets.push_back({.name = "scope", .joint = -1, .placement = *hold.scope});
    if (!part_.empty()) {
      model.materials.push_back({.name = part_name_,
                                 .base_colour = part_colour_,
                                 .metallic = part_colour_ == palette::gun_metal ? 0.35f : 0.0f,
                                 .roughness = 0.6f});
      model.meshes.push_back(part_.finish(part_name_, static_cast<int>(model.materials.size()) - 1, false));
      model.sockets.push_back({.name = part_name_, .joint = -1, .placement = part_seat_});
    }
    return model;
  }

 private:
  MeshBuilder part_;
  std::string part_name_;
  glm::vec4 part_colour_{1.0f};
  glm::mat4 part_seat_{1.0f};
};

glm::mat4 seat_at(glm::vec3 at, float tilt_degrees) {
  return glm::translate(glm::mat4(1.0f), at) *
         glm::rotate(glm::mat4(1.0f), glm::radians(tilt_degrees), glm::vec3(1, 0, 0));
}

// A cartridge loaded by hand: seated inside the gun at `at`, going in up and forward.
void hand_loaded_round(Parts& p, glm::vec3 at, glm::vec4 colour, float length, float radius) {
  p.reload_part("round", colour, seat_at(at, -53.0f));
  p.part_rod(-length * 0.5f, length * 0.5f, radius, 6);
}

// A palm on the weapon (the hands' frame, art/hands.h): the point of the palm surface under the
// bar the fingers close round, the way out of the palm and the way the fingers point.
glm::mat4 palm(glm::vec3 centre, glm::vec3 out, glm::vec3 fingers) {
  const glm::vec3 x = glm::normalize(out);
  const glm::vec3 y = glm::normalize(fingers - x * glm::dot(fingers, x));
  glm::mat4 m(1.0f);
  m[0] = glm::vec4(x, 0.0f);
  m[1] = glm::vec4(y, 0.0f);
  m[2] = glm::vec4(glm::cross(x, y), 0.0f);
  m[3] = glm::vec4(centre, 1.0f);
  return m;
}

// The eye, in the weapon's space, for the weapon's grip held at `at` in the eye's space (metres:
// right, up, back) and turned by yaw (left), pitch (up) and roll (anticlockwise), in degrees.
glm::mat4 eye_for(glm::vec3 at, float yaw = 0.0f, float pitch = 0.0f, float roll = 0.0f) {
  const glm::mat4 held = glm::translate(glm::mat4(1.0f), at) *
                         glm::rotate(glm::mat4(1.0f), glm::radians(yaw), glm::vec3(0, 1, 0)) *
                         glm::rotate(glm::mat4(1.0f), glm::radians(pitch), glm::vec3(1, 0, 0)) *
                         glm::rotate(glm::mat4(1.0f), glm::radians(roll), glm::vec3(0, 0, 1));
  return glm::inverse(held);
}
// The eye looking straight down the sights: on their line at `sight_y`, `behind` the rear sight.
glm::mat4 eye_on_sights(float sight_y, float rear_z, float behind) {
  return glm::translate(glm::mat4(1.0f), {0.0f, sight_y, rear_z + behind});
}

// The right hand round a pistol grip: palm on the grip's right side, fingers forward and down
// round its front, the thumb up its left.
glm::mat4 pistol_grip_palm() { return palm({0.02f, -0.02f, 0.012f}, {-1.0f, 0.0f, 0.0f}, {0.0f, -0.45f, -0.89f}); }
// The left hand cupping the right one on a pistol's grip.
glm::mat4 cupping_palm() { return palm({-0.024f, -0.04f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, -0.6f, -0.8f}); }
// The left hand under a fore-end whose underside is at `y`: palm up and pressed a little into it,
// so the fingers close round its lower right edge; they point right and a little forward.
glm::mat4 fore_end_palm(float y, float z) {
  return palm({0.0f, y + 0.005f, z}, {0.0f, 1.0f, 0.0f}, {0.95f, 0.0f, -0.3f});
}

// Held at the hip, grips in the lower right: a handgun out at arm's length, the long guns' grips a
// little nearer and their barrels reaching further into the view; each turned a touch inwards
// so its line runs towards the crosshair.
glm::mat4 handgun_hip() { return eye_for({0.14f, -0.14f, -0.48f}, 4.0f, 2.0f, 2.0f); }
glm::mat4 long_gun_hip() { return eye_for({0.16f, -0.17f, -0.46f}, 4.5f, 2.0f, 3.0f); }

constexpr float kBore = 0.075f;  // height of the barrel's line above the grip

void pistol_grip(Parts& p, glm::vec4 colour, float tilt = 14.0f) {
  p.tilted(colour, {0.0f, -0.015f, 0.012f}, {0.032f, 0.12f, 0.05f}, tilt, {1.0f, 1.1f});
  p.slab(colour, 0.038f, 0.012f, 0.012f, -0.045f, -0.035f);  // trigger guard's front
  p.slab(colour, 0.03f, 0.008f, 0.014f, -0.045f, 0.0f);      // and its floor
}

void iron_sights(Parts& p, float y, float z_front, float z_back) {
  p.slab(palette::gun_metal, y + 0.012f, 0.024f, 0.008f, z_front, z_front + 0.01f);
  p.slab(palette::gun_metal, y + 0.01f, 0.02f, 0.02f, z_back - 0.012f, z_back);
}

void scope(Parts& p, float y, float z_front, float z_back, float radius) {
  p.rod(palette::gun_polymer, y, radius, z_front + 0.05f, z_back - 0.05f, 10);
  p.rod(palette::gun_polymer, y, radius * 1.35f, z_front, z_front + 0.05f, 10);
  p.rod(palette::gun_polymer, y, radius * 1.2f, z_back - 0.05f, z_back, 10);
  p.slab(palette::gun_metal, y - radius - 0.01f, 0.02f, 0.018f, (z_front + z_back) * 0.5f - 0.06f,
         (z_front + z_back) * 0.5f - 0.04f);
  p.slab(palette::gun_metal, y - radius - 0.01f, 0.02f, 0.018f, (z_front + z_back) * 0.5f + 0.04f,
         (z_front + z_back) * 0.5f + 0.06f);
}

eng::Model service_pistol() {
  Parts p;
  p.slab(palette::gun_metal, kBore, 0.036f, 0.03f, -0.17f, 0.035f);             // slide
  p.slab(palette::gun_polymer, kBore - 0.028f, 0.022f, 0.028f, -0.15f, 0.03f);  // frame
  p.rod(palette::gun_steel, kBore + 0.004f, 0.007f, -0.178f, -0.16f, 6);        // muzzle
  pistol_grip(p, palette::gun_polymer);
  // The magazine runs up the grip; only its base plate shows below it.
  p.reload_part("magazine", palette::gun_metal, seat_at({0.0f, 0.03f, 0.024f}, 14.0f));
  p.part_box({0.0f, -0.055f, 0.0f}, {0.024f, 0.1f, 0.038f});
  p.part_box({0.0f, -0.111f, 0.0f}, {0.034f, 0.012f, 0.054f});
  iron_sights(p, kBore + 0.018f, -0.16f, 0.03f);
  const Hold hold{.grip = pistol_grip_palm(),
                  .support = cupping_palm(),
                  .hip = handgun_hip(),
                  .sight = eye_on_sights(kBore + 0.038f, 0.03f, 0.3f)};
  return p.finish("service_pistol", {0.0f, kBore, -0.18f}, hold);
}

eng::Model heavy_revolver() {
  Parts p;
  p.slab(palette::gun_steel, kBore - 0.005f, 0.045f, 0.03f, -0.06f, 0.03f);     // frame
  p.rod(palette::gun_steel, kBore, 0.026f, -0.055f, 0.0f, 8);                   // cylinder
  p.rod(palette::gun_steel, kBore + 0.005f, 0.011f, -0.26f, -0.055f, 8);        // long barrel
  p.slab(palette::gun_steel, kBore + 0.019f, 0.01f, 0.016f, -0.26f, -0.055f);   // top rib
  p.slab(palette::gun_steel, kBore - 0.013f, 0.018f, 0.018f, -0.2f, -0.055f);   // ejector housing
  p.slab(palette::gun_metal, kBore + 0.026f, 0.014f, 0.006f, -0.255f, -0.24f);  // front sight
  p.slab(palette::gun_metal, kBore + 0.02f, 0.012f, 0.01f, 0.02f, 0.04f);       // hammer
  p.tilted(palette::gun_wood, {0.0f, -0.015f, 0.03f}, {0.034f, 0.11f, 0.05f}, 24.0f, {1.0f, 1.15f});
  p.slab(palette::gun_steel, 0.03f, 0.008f, 0.012f, -0.04f, 0.005f);
  hand_loaded_round(p, {0.008f, kBore - 0.006f, -0.03f}, palette::gold_dark, 0.032f, 0.0055f);
  const Hold hold{.grip = pistol_grip_palm(),
                  .support = cupping_palm(),
                  .hip = handgun_hip(),
                  .sight = eye_on_sights(kBore + 0.033f, 0.03f, 0.32f)};
  return p.finish("heavy_revolver", {0.0f, kBore + 0.005f, -0.27f}, hold);
}

eng::Model compact_smg() {
  Parts p;
  p.slab(palette::gun_metal, kBore, 0.055f, 0.04f, -0.2f, 0.07f);                         // receiver
  p.rod(palette::gun_steel, kBore + 0.005f, 0.011f, -0.3f, -0.2f, 8);                     // barrel
  p.rod(palette::gun_polymer, kBore + 0.005f, 0.02f, -0.34f, -0.28f, 8);                  // suppressor stub
  p.slab(palette::gun_polymer, kBore - 0.045f, 0.04f, 0.036f, -0.2f, -0.09f);             // front grip block
  p.reload_part("magazine", palette::gun_polymer, seat_at({0.0f, 0.03f, -0.13f}, 6.0f));  // straight magazine
  p.part_box({0.0f, -0.08f, 0.0f}, {0.026f, 0.16f, 0.035f});
  pistol_grip(p, palette::gun_polymer);
  // Folding wire stock: two rails and a butt plate.
  p.slab(palette::gun_metal, kBore + 0.01f, 0.012f, 0.008f, 0.07f, 0.26f);
  p.slab(palette::gun_metal, kBore - 0.03f, 0.012f, 0.008f, 0.07f, 0.26f);
  p.slab(palette::gun_polymer, kBore - 0.015f, 0.08f, 0.03f, 0.255f, 0.28f);
  iron_sights(p, kBore + 0.028f, -0.19f, 0.06f);
  const Hold hold{.grip = pistol_grip_palm(),
                  .support = fore_end_palm(kBore - 0.065f, -0.145f),
                  .hip = long_gun_hip(),
                  .sight = eye_on_sights(kBore + 0.05f, 0.06f, 0.2f)};
  return p.finish("compact_smg", {0.0f, kBore + 0.005f, -0.34f}, hold);
}

// A long gun: receiver, barrel, handguard, stock and magazine; the kinds differ in proportions.
struct LongGun {
  const char* name;
  float receiver_front = -0.16f;
  float receiver_back = 0.1f;
  float receiver_height = 0.06f;
  float barrel_end = -0.55f;
  float barrel_radius = 0.011f;
  float guard_end = -0.4f;
  float guard_height = 0.05f;
  float stock_end = 0.42f;
  glm::vec4 body = palette::gun_polymer;
  glm::vec4 furniture = palette::gun_polymer;
  enum class Mag { none, straight, curved, box, tube } mag = Mag::straight;
  float mag_length = 0.16f;
  enum class Top { iron, dot, scope, carry } top = Top::iron;
  bool bipod = false;
  bool pump = false;
  bool brake = false;
  bool thick_stock = false;
};

eng::Model long_gun(const LongGun& g) {
  Parts p;
  const float y = kBore;
  p.slab(g.body, y, g.receiver_height, 0.045f, g.receiver_front, g.receiver_back);
  p.rod(palette::gun_steel, y + 0.008f, g.barrel_radius, g.barrel_end, g.receiver_front, 8);
  if (g.guard_end < g.receiver_front) p.slab(g.furniture, y, g.guard_height, 0.05f, g.guard_end, g.receiver_front);
  if (g.brake) p.rod(palette::gun_metal, y + 0.008f, g.barrel_radius * 1.8f, g.barrel_end - 0.05f, g.barrel_end, 6);
  if (g.pump) {
    p.rod(palette::gun_metal, y - 0.022f, 0.014f, g.barrel_end + 0.03f, g.receiver_front, 8);  // magazine tube
    p.slab(g.furniture, y - 0.022f, 0.04f, 0.048f, g.guard_end - 0.04f, g.guard_end + 0.1f);   // fore-end
  }
  // Stock: from the receiver's back to the butt, dropping a little.
  // The stock drops and deepens towards the butt, so the gun's outline reads as a shouldered gun.
  const float butt_h = g.thick_stock ? 0.13f : 0.11f;
  Corners stock;
  for (int i = 0; i < 8; ++i) {
    const bool back = i & 4;
    const bool top = i & 2;
    const float z = back ? g.stock_end - 0.02f : g.receiver_back;
    const float top_y = back ? y + 0.012f : y + 0.022f;
    const float bottom_y = back ? y + 0.012f - butt_h : y - 0.03f;
    stock[static_cast<std::size_t>(i)] = {(i & 1) ? 0.019f : -0.019f, top ? top_y : bottom_y, z};
  }
  p.in(g.furniture).block(stock);
  p.slab(palette::gun_polymer, y + 0.012f - butt_h * 0.5f, butt_h, 0.042f, g.stock_end - 0.02f,
         g.stock_end);  // butt pad
  pistol_grip(p, g.furniture);
  const float mag_z = g.receiver_front + 0.06f;
  switch (g.mag) {
    case LongGun::Mag::none: break;
    case LongGun::Mag::tube:
      // Shells go in by hand through the port under the receiver.
      hand_loaded_round(p, {0.0f, y - 0.002f, g.receiver_front + 0.09f}, palette::red, 0.05f, 0.009f);
      break;
    case LongGun::Mag::straight:
      p.reload_part("magazine", palette::gun_metal, seat_at({0.0f, y - 0.03f, mag_z}, 4.0f));
      p.part_box({0.0f, -g.mag_length * 0.5f, 0.0f}, {0.026f, g.mag_length, 0.06f});
      break;
    case LongGun::Mag::curved:
      // Two pieces, the lower one swept forward.
      p.reload_part("magazine", palette::gun_metal, seat_at({0.0f, y - 0.03f, mag_z}, 8.0f));
      p.part_box({0.0f, -g.mag_length * 0.3f, 0.0f}, {0.026f, g.mag_length * 0.6f, 0.06f});
      p.part_box({0.0f, -g.mag_length * 0.2f, 0.0f}, {0.026f, g.mag_length * 0.45f, 0.058f},
                 seat_at({0.0f, -g.mag_length * 0.56f, -0.004f}, 20.0f));
      break;
    case LongGun::Mag::box:
      p.reload_part("magazine", g.furniture, seat_at({0.0f, y - 0.04f, mag_z}, 0.0f));
      p.part_box({0.0f, -0.06f, 0.0f}, {0.08f, 0.12f, 0.12f});
      p.slab(palette::gun_metal, y - 0.05f, 0.03f, 0.06f, mag_z - 0.01f, mag_z + 0.01f);  // feed
      break;
  }
  const float top_y = y + g.receiver_height * 0.5f;
  switch (g.top) {
    case LongGun::Top::iron: iron_sights(p, top_y, g.barrel_end + 0.03f, g.receiver_back); break;
    case LongGun::Top::dot:
      p.slab(palette::gun_metal, top_y + 0.005f, 0.01f, 0.03f, g.receiver_front, g.receiver_back);  // rail
      p.slab(palette::gun_polymer, top_y + 0.03f, 0.04f, 0.035f, -0.06f, 0.0f);
      p.slab(palette::energy_dark, top_y + 0.035f, 0.02f, 0.02f, -0.062f, -0.06f);
      break;
    case LongGun::Top::scope:
      scope(p, top_y + 0.045f, g.receiver_front - 0.04f, g.receiver_back + 0.02f, 0.022f);
      break;
    case LongGun::Top::carry:
      p.slab(g.body, top_y + 0.03f, 0.014f, 0.02f, g.receiver_front + 0.02f, g.receiver_back - 0.02f);
      p.slab(g.body, top_y + 0.012f, 0.024f, 0.02f, g.receiver_front + 0.02f, g.receiver_front + 0.04f);
      p.slab(g.body, top_y + 0.012f, 0.024f, 0.02f, g.receiver_back - 0.04f, g.receiver_back - 0.02f);
      p.slab(palette::gun_metal, top_y + 0.03f, 0.05f, 0.008f, g.barrel_end + 0.05f, g.barrel_end + 0.06f);
      break;
  }
  if (g.bipod) {
    const float z = g.guard_end - 0.02f;
    MeshBuilder& b = p.in(palette::gun_metal);
    b.prism({-0.01f, y - 0.02f, z}, {-0.07f, y - 0.2f, z - 0.03f}, 0.007f, 6);
    b.prism({0.01f, y - 0.02f, z}, {0.07f, y - 0.2f, z - 0.03f}, 0.007f, 6);
  }
  const float muzzle = g.brake ? g.barrel_end - 0.05f : g.barrel_end;
  const float support_z = g.pump ? g.guard_end + 0.03f : (g.guard_end + g.receiver_front) * 0.5f;
  const float under_fore_end = g.pump ? y - 0.042f : y - std::max(g.guard_height, g.receiver_height * 0.6f) * 0.5f;
  // The eye on each kind of sight's line: over the iron sights, through the dot, over the scope
  // (so the target stays in view), through the carry handle.
  float sight_y = top_y + 0.022f;
  float behind = 0.2f;
  switch (g.top) {
    case LongGun::Top::iron: break;
    case LongGun::Top::dot: sight_y = top_y + 0.056f; break;  // over the sight's housing
    case LongGun::Top::scope:
      // On the scope's line, an eye's relief behind its eyepiece.
      sight_y = top_y + 0.045f;
      behind = 0.02f + 0.09f;
      break;
    case LongGun::Top::carry: sight_y = top_y + 0.047f; break;
  }
  Hold hold{.grip = pistol_grip_palm(),
            .support = fore_end_palm(under_fore_end, support_z),
            .hip = long_gun_hip(),
            .sight = eye_on_sights(sight_y, g.receiver_back, behind)};
  if (g.top == LongGun::Top::scope)
    hold.scope = glm::translate(glm::mat4(1.0f), {0.0f, sight_y, g.receiver_back + 0.02f});
  return p.finish(g.name, {0.0f, y + 0.008f, muzzle}, hold);
}

eng::Model knife() {
  Parts p;
  p.in(palette::gun_steel).block(tapered_corners({0.0f, 0.0f, -0.13f}, {0.004f, 0.035f, 0.16f}, {0.5f, 1.0f}));
  // The blade's point: a tapered tip in front, its top edge straight.
  MeshBuilder& b = p.in(palette::gun_steel);
  Corners tip = box_corners({0.0f, 0.0f, -0.235f}, {0.004f, 0.035f, 0.05f});
  for (int i : {0, 1, 2, 3})
    tip[static_cast<std::size_t>(i)] = {(i & 1) ? 0.0005f : -0.0005f, (i & 2) ? 0.0175f : 0.012f, -0.26f};
  b.block(tip);
  p.slab(palette::gun_metal, 0.0f, 0.055f, 0.02f, -0.052f, -0.045f);  // guard
  p.rod(palette::gun_polymer, 0.0f, 0.016f, -0.045f, 0.07f, 8);       // handle
  p.slab(palette::gun_metal, 0.0f, 0.03f, 0.026f, 0.07f, 0.08f);      // pommel
  // In the right hand alone, the blade forward and up towards the view's centre.
  const Hold hold{.grip = palm({0.022f, 0.0f, 0.012f}, {-1.0f, 0.0f, 0.0f}, {0.0f, -1.0f, -0.15f}),
                  .hip = eye_for({0.17f, -0.15f, -0.42f}, 14.0f, 12.0f, 20.0f)};
  return p.finish("knife", {0.0f, 0.0f, -0.26f}, hold);
}

eng::Model grenade() {
  Parts p;
  p.in(palette::olive).prism({0.0f, -0.045f, 0.0f}, {0.0f, 0.04f, 0.0f}, 0.032f, 10, 0.03f);
  p.in(palette::olive_dark).prism({0.0f, -0.05f, 0.0f}, {0.0f, -0.04f, 0.0f}, 0.026f, 10);
  p.in(palette::gun_metal).prism({0.0f, 0.04f, 0.0f}, {0.0f, 0.06f, 0.0f}, 0.014f, 8);  // fuse
  p.in(palette::gun_steel)
      .block(
          tapered_corners({0.014f, 0.02f, 0.0f}, {0.008f, 0.075f, 0.016f}, {1.0f, 1.0f}, {0.0f, 0.0f, 0.0f}));  // spoon
  p.in(palette::gold).box({-0.022f, 0.058f, 0.0f}, {0.025f, 0.025f, 0.004f});  // pin ring
  // In the right hand alone, the palm round its right side, ready to throw.
  const Hold hold{.grip = palm({0.038f, -0.005f, 0.0f}, {-1.0f, 0.0f, 0.0f}, {0.0f, -0.35f, -0.94f}),
                  .hip = eye_for({0.16f, -0.14f, -0.42f}, 0.0f, 0.0f, 10.0f)};
  return p.finish("grenade", {0.0f, 0.06f, 0.0f}, hold);
}

// The view through a telescopic sight, for the first-person pass with the eye at the origin
// looking along -z: a black mask a hand's breadth ahead with a round opening most of the view's
// height across, a dark rim and a fine cross of wires with heavier posts at the edge.
eng::Model scope_view() {
  Parts p;
  constexpr float kAt = -0.1f;        // the mask's distance ahead of the eye
  constexpr float kOpening = 0.044f;  // the opening's radius there
  constexpr int kSegments = 40;
  const auto ring = [&](glm::vec4 colour, float inner, float outer, float z) {
    MeshBuilder& b = p.in(colour);
    for (int k = 0; k < kSegments; ++k) {
      const float a0 = glm::two_pi<float>() * static_cast<float>(k) / kSegments;
      const float a1 = glm::two_pi<float>() * static_cast<float>(k + 1) / kSegments;
      Corners c;
      for (int i = 0; i < 8; ++i) {
        const float a = (i & 1) ? a1 : a0;
        const float r = (i & 2) ? outer : inner;
        c[static_cast<std::size_t>(i)] = {r * std::cos(a), r * std::sin(a), z + ((i & 4) ? 0.001f : -0.001f)};
      }
      b.block(c);
    }
  };
  ring(palette::black, kOpening, 0.3f, kAt);
  ring(palette::gun_metal, kOpening - 0.0012f, kOpening + 0.001f, kAt + 0.002f);
  // The wires, with a gap at the centre where the crosshair shows, and posts from the rim in.
  MeshBuilder& wires = p.in(palette::black);
  constexpr float kGap = 0.004f;
  for (const float side : {-1.0f, 1.0f}) {
    const float mid = side * (kGap + kOpening) * 0.5f;
    const float post = side * (kOpening * 0.6f + kOpening) * 0.5f;
    wires.box({mid, 0.0f, kAt + 0.003f}, {kOpening - kGap, 0.0003f, 0.001f});
    wires.box({0.0f, mid, kAt + 0.003f}, {0.0003f, kOpening - kGap, 0.001f});
    wires.box({post, 0.0f, kAt + 0.004f}, {kOpening * 0.4f, 0.0012f, 0.001f});
    wires.box({0.0f, post, kAt + 0.004f}, {0.0012f, kOpening * 0.4f, 0.001f});
  }
  return p.PartsByColour::finish("scope_view");
}

}  // namespace

const std::vector<std::string>& gun_names() {
  static const std::vector<std::string> names = {
      "Service Pistol", "Compact SMG",    "Pump Shotgun", "Carbine",           "Assault Rifle", "Battle Rifle",
      "Heavy Revolver", "Marksman Rifle", "Auto Shotgun", "Light Machine Gun", "Sniper Rifle"};
  return names;
}

namespace {

// The shop's guns in shop order.
std::vector<eng::Model> shop_guns() {
  std::vector<eng::Model> guns;
  guns.push_back(service_pistol());
  guns.push_back(compact_smg());
  guns.push_back(long_gun({.name = "pump_shotgun",
                           .receiver_front = -0.12f,
                           .receiver_back = 0.08f,
                           .receiver_height = 0.05f,
                           .barrel_end = -0.62f,
                           .barrel_radius = 0.014f,
                           .guard_end = -0.36f,
                           .guard_height = 0.0f,
                           .stock_end = 0.4f,
                           .body = palette::gun_metal,
                           .furniture = palette::gun_wood,
                           .mag = LongGun::Mag::tube,
                           .top = LongGun::Top::iron,
                           .pump = true,
                           .thick_stock = true}));
  guns.push_back(long_gun({.name = "carbine",
                           .receiver_front = -0.14f,
                           .receiver_back = 0.1f,
                           .barrel_end = -0.5f,
                           .guard_end = -0.36f,
                           .stock_end = 0.34f,
                           .mag_length = 0.15f,
                           .top = LongGun::Top::dot}));
  guns.push_back(long_gun({.name = "assault_rifle",
                           .receiver_front = -0.16f,
                           .receiver_back = 0.12f,
                           .barrel_end = -0.6f,
                           .guard_end = -0.4f,
                           .stock_end = 0.4f,
                           .body = palette::gun_metal,
                           .furniture = palette::gun_wood,
                           .mag = LongGun::Mag::curved,
                           .mag_length = 0.2f,
                           .top = LongGun::Top::iron,
                           .brake = true}));
  guns.push_back(long_gun({.name = "battle_rifle",
                           .receiver_front = -0.18f,
                           .receiver_back = 0.13f,
                           .receiver_height = 0.07f,
                           .barrel_end = -0.68f,
                           .barrel_radius = 0.013f,
                           .guard_end = -0.46f,
                           .guard_height = 0.06f,
                           .stock_end = 0.45f,
                           .body = palette::gun_metal,
                           .furniture = palette::gun_tan,
                           .mag_length = 0.13f,
                           .top = LongGun::Top::carry,
                           .brake = true,
                           .thick_stock = true}));
  guns.push_back(heavy_revolver());
  guns.push_back(long_gun({.name = "marksman_rifle",
                           .receiver_front = -0.17f,
                           .receiver_back = 0.12f,
                           .barrel_end = -0.78f,
                           .guard_end = -0.48f,
                           .guard_height = 0.045f,
                           .stock_end = 0.46f,
                           .body = palette::gun_metal,
                           .furniture = palette::gun_wood,
                           .mag_length = 0.1f,
                           .top = LongGun::Top::scope,
                           .thick_stock = true}));
  guns.push_back(long_gun({.name = "auto_shotgun",
                           .receiver_front = -0.16f,
                           .receiver_back = 0.12f,
                           .receiver_height = 0.075f,
                           .barrel_end = -0.58f,
                           .barrel_radius = 0.016f,
                           .guard_end = -0.42f,
                           .guard_height = 0.06f,
                           .stock_end = 0.4f,
                           .mag = LongGun::Mag::box,
                           .top = LongGun::Top::dot,
                           .brake = true,
                           .thick_stock = true}));
  guns.push_back(long_gun({.name = "light_machine_gun",
                           .receiver_front = -0.22f,
                           .receiver_back = 0.16f,
                           .receiver_height = 0.08f,
                           .barrel_end = -0.84f,
                           .barrel_radius = 0.015f,
                           .guard_end = -0.42f,
                           .guard_height = 0.06f,
                           .stock_end = 0.48f,
                           .body = palette::gun_metal,
                           .furniture = palette::gun_polymer,
                           .mag = LongGun::Mag::box,
                           .top = LongGun::Top::carry,
                           .bipod = true,
                           .brake = true,
                           .thick_stock = true}));
  guns.push_back(long_gun({.name = "sniper_rifle",
                           .receiver_front = -0.16f,
                           .receiver_back = 0.14f,
                           .barrel_end = -0.92f,
                           .barrel_radius = 0.012f,
                           .guard_end = -0.5f,
                           .guard_height = 0.055f,
                           .stock_end = 0.5f,
                           .body = palette::olive_dark,
                           .furniture = palette::olive,
                           .mag_length = 0.08f,
                           .top = LongGun::Top::scope,
                           .bipod = true,
                           .brake = true,
                           .thick_stock = true}));
  return guns;
}

}  // namespace

namespace {

// The file name (without .glb) of the shop's gun at index i.
std::string gun_file_name(std::size_t i) {
  const std::string file = eng::image_file_name(gun_names()[i]);
  return file.substr(0, file.size() - 4);
}

}  // namespace

std::vector<NamedModel> low_detail_gun_models() {
  // What is under 3 cm (sights, levers, the trigger guard) is left out, round parts have four sides.
  const ReducedDetail reduced({.smallest = 0.03f, .most_sides = 4});
  std::vector<eng::Model> guns = shop_guns();
  std::vector<NamedModel> out;
  for (std::size_t i = 0; i < guns.size(); ++i) {
    guns[i].name = gun_file_name(i) + "_low";
    out.push_back({"weapons/" + guns[i].name + ".glb", std::move(guns[i])});
  }
  return out;
}

std::vector<NamedModel> weapon_models() {
  std::vector<eng::Model> guns = shop_guns();
  std::vector<NamedModel> out;
  out.push_back({"weapons/knife.glb", knife()});
  for (std::size_t i = 0; i < guns.size(); ++i) {
    guns[i].name = gun_file_name(i);
    out.push_back({"weapons/" + guns[i].name + ".glb", std::move(guns[i])});
  }
  out.push_back({"weapons/grenade.glb", grenade()});
  return out;
}

std::vector<NamedModel> sight_models() { return {{"weapons/scope_view.glb", scope_view()}}; }

}  // namespace art
