/*
 * Keeps the list of who may fire. Taking and counting sweep out stale tokens first, so the list's
 * size is the count of live holders.
 */
#include "kit/characters/fire_tokens.h"

#include <algorithm>

#include "engine/core/object.h"
#include "kit/characters/npc_damage.h"
#include "kit/kit_services.h"

namespace kit {

void FireTokens::drop_stale(double now) {
  std::erase_if(tokens_, [now](const Token& t) {
    const eng::Object* holder = t.holder.get();
    // A token still holds at exactly its end time.
    if (!holder || holder->is_destroyed() || now > t.until) return true;
    const auto* npc = holder->get_component<NpcDamage>();
    return npc && npc->dead();
  });
}

bool FireTokens::take(const eng::Object& who, int limit, double now, double until) {
  drop_stale(now);
  for (Token& t : tokens_) {
    if (t.holder.get() == &who) {
      // Renewal skips the limit and can't shorten: a token until 5.0, asked again until 4.0, stays
      // at 5.0.
      t.until = std::max(t.until, until);
      return true;
    }
  }
  if (static_cast<int>(tokens_.size()) >= limit) return false;
  tokens_.push_back({eng::Handle<eng::Object>(const_cast<eng::Object*>(&who)), until});
  return true;
}

void FireTokens::give_back(const eng::Object& who) {
  std::erase_if(tokens_, [&who](const Token& t) { return t.holder.get() == &who; });
}

int FireTokens::held(double now) {
  drop_stale(now);
  return static_cast<int>(tokens_.size());
}

FireTokens& FireTokens::of(eng::World& world) { return services(world).fire_tokens; }

}  // namespace kit
