/*
 * Lets a developer steer a fight from the console. Handlers check their words with the small
 * parsers below, find their target in the world at the time of the call, and act on the kit's
 * components, answering with an error when the target is missing. The kill and enemies commands
 * share living, which orders the living characters of one kind by distance from the player.
 * Handlers hold the world by reference, so it must outlive the console they are added to.
 */
#include "console/combat_commands.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "console/console.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/text/format.h"
#include "kit/kit.h"

namespace app {

namespace {

using Args = std::vector<std::string>;

// The end check makes the whole word count, so "3x" is refused, and a number too large for int
// comes back as an error code. "0" is refused by the last test although out has been written by
// then, so callers must not use out after a false.
bool parse_count(std::string_view text, int& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out > 0;
}

// Same rules as parse_count, except that 0 passes, since places in a list start there.
bool parse_index(std::string_view text, int& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out >= 0;
}

// from_chars also reads "inf" and "nan", which is why the finite test is needed before the value
// can be used as damage.
bool parse_amount(std::string_view text, float& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out) && out > 0.0f;
}

// Takes the whole argument list, so a missing or an extra word is refused too; on is written only
// on success.
bool parse_switch(const Args& args, bool& on) {
  if (args.size() != 1 || (args[0] != "on" && args[0] != "off")) return false;
  on = args[0] == "on";
  return true;
}

// Living characters of the given kind, nearest to the player first (creation order on ties).
template <class Marker>
std::vector<kit::NpcDamage*> living(eng::World& world) {
  eng::Object* player = world.find_with_tag("Player");
  // Without a player, distances are measured from the world origin, so the list still has a
  // defined order.
  const glm::vec3 from = player ? player->world_position() : glm::vec3(0.0f);
  std::vector<kit::NpcDamage*> found;
  for (Marker* m : world.find_components<Marker>()) {
    // Characters with the marker but no damage component on the same object are left out, so
    // callers can rely on both being there.
    auto* npc = m->object().template get_component<kit::NpcDamage>();
    if (npc && !npc->dead()) found.push_back(npc);
  }
  // The stable sort is what keeps equally distant characters in the order find_components gave
  // them.
  std::stable_sort(found.begin(), found.end(), [&](kit::NpcDamage* a, kit::NpcDamage* b) {
    return glm::length(a->object().world_position() - from) < glm::length(b->object().world_position() - from);
  });
  return found;
}

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// newly added state; a value outside the enum gives "?".
std::string_view state_name(kit::EnemyState state) {
  switch (state) {
    case kit::EnemyState::idle: return "idle";
    case kit::EnemyState::alert: return "alert";
    case kit::EnemyState::chase: return "chase";
    case kit::EnemyState::attack: return "attack";
    case kit::EnemyState::take_cover: return "take_cover";
    case kit::EnemyState::investigate: return "investigate";
    case kit::EnemyState::evade: return "evade";
    case kit::EnemyState::dead: return "dead";
  }
  return "?";
}

std::string point(glm::vec3 p) {
  return eng::format_float(p.x) + " " + eng::format_float(p.y) + " " + eng::format_float(p.z);
}

// Deals exactly the hit points left, through the character's damage operation.
void kill(kit::NpcDamage& npc) { npc.apply_damage(std::max(npc.hit_points, 0.001f)); }

}  // namespace

void add_combat_commands(Console& console) {
  eng::World& world = console.world();

  console.add("kill", "kill N | kill all | kill hostage: lethal damage to the nearest living enemies or a hostage",
              [&world](const Args& args) {
                if (args.size() != 1) return Reply::error("usage: kill N | kill all | kill hostage");
                if (args[0] == "hostage") {
                  auto hostages = living<kit::Hostage>(world);
                  if (hostages.empty()) return Reply::error("no living hostage");
                  // The name is copied before the kill, because the death may destroy the object
                  // it is read from.
                  const std::string name = hostages.front()->object().name();
                  kill(*hostages.front());
                  return Reply::line("killed hostage " + name);
                }
                auto enemies = living<kit::EnemyAi>(world);
                int count = 0;
                if (args[0] == "all") {
                  // With "all" the limit is the length of the list, so the loop below runs out of
                  // targets before or just as it reaches the limit.
                  count = static_cast<int>(enemies.size());
                } else if (!parse_count(args[0], count)) {
                  return Reply::error("usage: kill N | kill all | kill hostage");
                }
                // Handles: a death hook may destroy characters further down the list.
                std::vector<eng::Handle<kit::NpcDamage>> targets(enemies.begin(), enemies.end());
                // Only kills dealt here are counted. With "kill 2", if the death of the nearest
                // enemy also takes the second one along, the second is skipped and the third is
                // killed, and the reply says 2.
                int killed = 0;
                for (auto& h : targets) {
                  if (killed >= count) break;
                  if (kit::NpcDamage* npc = h.get(); npc && !npc->dead()) {
                    kill(*npc);
                    ++killed;
                  }
                }
                // Having no enemies is not an error: the reply is then "killed 0 enemies".
                return Reply::line("killed " + std::to_string(killed) + " enem" + (killed == 1 ? "y" : "ies"));
              });

  console.add("damage", "damage player HP: damages the player", [&world](const Args& args) {
    float amount = 0.0f;
    if (args.size() != 2 || args[0] != "player" || !parse_amount(args[1], amount)) {
      return Reply::error("usage: damage player HP (HP above 0)");
    }
    eng::Object* player = world.find_with_tag("Player");
    auto* status = player ? player->get_component<kit::PlayerStatus>() : nullptr;
    if (!status) return Reply::error("no player");
    status->damage(amount);
    // The hit points are read back after the damage, so the reply shows what the hit really did,
    // for instance under god mode.
    return Reply::line("player hit points " + eng::format_float(status->hit_points));
  });

  console.add("god", "god on|off: the player ignores damage", [&world](const Args& args) {
    bool on = false;
    if (!parse_switch(args, on)) return Reply::error("usage: god on|off");
    if (!kit::set_god_mode(world, on)) return Reply::error("no player");
    return Reply::line(std::string("god mode ") + (on ? "on" : "off"));
  });

  console.add("enemies", "enemies: each living enemy's place, state and walking route, and the navigation mesh",
              [&world](const Args& args) {
                if (!args.empty()) return Reply::error("usage: enemies");
                kit::Navigation& navigation = kit::Navigation::of(world);
                const kit::NavMesh& mesh = navigation.mesh();
                Reply reply = Reply::line("navigation: " + std::to_string(mesh.polygon_count()) + " polygons, " +
                                          std::to_string(navigation.builds()) + " builds");
                for (kit::NpcDamage* npc : living<kit::EnemyAi>(world)) {
                  // ai needs no null check: living found this character through its EnemyAi on the
                  // same object.
                  const auto* ai = npc->object().get_component<kit::EnemyAi>();
                  std::string line = npc->object().name() + " at " + point(npc->object().world_position()) + ": " +
                                     std::string(state_name(ai->state())) +
                                     (ai->sees_player() ? ", sees the player" : "");
                  const std::vector<glm::vec3> route = ai->route();
                  // An empty route means there is no walk to report; otherwise its last corner is
                  // where the enemy is heading.
                  if (!route.empty()) {
                    line += ", walking " + std::to_string(route.size()) + " corners to " + point(route.back());
                  }
                  reply.lines.push_back(std::move(line));
                }
                return reply;
              });

  console.add("give",
              "give all | give N: the player owns every weapon, or the weapon at place N of the list (0 the knife, 1 "
              "to 11 the guns, 12 the grenade), for this fight",
              [&world](const Args& args) {
                // The top number comes from kCount, so this message follows the size of the weapon
                // list.
                const std::string usage =
                    "usage: give all | give N (N from 0 to " + std::to_string(kit::WeaponList::kCount - 1) + ")";
                int index = -1;
                const bool all = args.size() == 1 && args[0] == "all";
                // The order of the tests matters: args[0] is parsed only once there is exactly one
                // word, and the range is checked only after index has been set.
                if (!all && (args.size() != 1 || !parse_index(args[0], index) || index >= kit::WeaponList::kCount)) {
                  return Reply::error(usage);
                }
                eng::Object* player = world.find_with_tag("Player");
                auto* list = player ? player->get_component_in_children<kit::WeaponList>() : nullptr;
                if (!list) return Reply::error("no player");
                int given = 0;
                for (int i = 0; i < kit::WeaponList::kCount; ++i) {
                  kit::Weapon* weapon = list->weapon(i);
                  // Empty places are passed over. For "give 5" the loop still visits every place,
                  // but only i = 5 gets past this test, so given ends as 1, or as 0 if that place
                  // is empty.
                  if (!weapon || (!all && i != index)) continue;
                  weapon->owned = true;
                  ++given;
                }
                if (given == 0) return Reply::error("no weapon at place " + args[0]);
                // For a single weapon, given above 0 proves that the place is filled, so the
                // pointer can be followed; with "all" that branch is not evaluated and index stays
                // -1.
                return Reply::line(all ? "gave every weapon" : "gave " + list->weapon(index)->stats.name);
              });

  console.add("bot", "bot on|off: the bot plays the player", [&world](const Args& args) {
    bool on = false;
    if (!parse_switch(args, on)) return Reply::error("usage: bot on|off");
    if (!kit::set_bot(world, on)) return Reply::error("no player");
    return Reply::line(std::string("bot ") + (on ? "on" : "off"));
  });
}

}  // namespace app
