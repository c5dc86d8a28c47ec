/*
 * Delivers an event text in two passes, first gathering the components that take it and then
 * calling them, and shortens secrets for diagnostics.
 */
#include "platform/ads/exchange_network.h"

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace platform {

bool deliver_exchange_event(eng::World& world, std::string_view receiver, const std::string& text) {
  if (receiver.empty()) return false;
  eng::Object* target = world.find(receiver);
  if (!target) return false;
  // Collect first: a handler may add or remove components of the receiver.
  std::vector<eng::Handle<eng::Component>> takers;
  for (const auto& component : target->components()) {
    const eng::OperationTable* ops = component->operations();
    if (!component->is_destroyed() && ops && ops->argument_kind(kExchangeEventOperation) == eng::ArgumentKind::text) {
      takers.emplace_back(component.get());
    }
  }
  for (const auto& taker : takers) {
    // An earlier handler may have destroyed this taker; its handle then reads as null and is
    // skipped.
    if (eng::Component* c = taker.get()) c->operations()->call(*c, kExchangeEventOperation, eng::Argument{text});
  }
  // Tells whether takers were found, not whether each was still there to be called.
  return !takers.empty();
}

std::string mask_secret(std::string_view secret) {
  constexpr std::size_t kShown = 4;
  // Up to 8 characters, four would give away half or more, so only the length appears; 9 show 4
  // and hide 5.
  if (secret.size() <= kShown * 2) return "(" + std::to_string(secret.size()) + " characters)";
  return std::string(secret.substr(0, kShown)) + "... (" + std::to_string(secret.size()) + " characters)";
}

}  // namespace platform
