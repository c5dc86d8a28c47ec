/*
 * Holds the parts shared by any calendar backend: the list of claim handlers, the way to the
 * current panel, the lookup in the world's services and the waiting time text.
 */
#include "platform/rewards/reward_calendar.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "platform/platform.h"
#include "platform/rewards/calendar_panel.h"

namespace platform {

ClaimEvent::Id ClaimEvent::add(Handler handler) {
  // Ids only count up, so an old id does not remove a later handler.
  const Id id = next_id_++;
  handlers_.emplace_back(id, std::move(handler));
  return id;
}

void ClaimEvent::remove(Id id) {
  std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
}

void ClaimEvent::raise(int number) const {
  // Handlers may change handlers_ while the loop runs; one removed meanwhile is still called this
  // time.
  const auto copy = handlers_;
  for (const auto& [id, handler] : copy) handler(number);
}

bool RewardCalendar::show_panel() {
  CalendarPanel* panel = panel_.get();
  if (!panel || panel->is_destroyed()) return false;
  panel->show();
  return true;
}

RewardCalendar* reward_calendar(eng::World& world) {
  Services* list = services(world);
  return list ? list->reward_calendar.get() : nullptr;
}

std::string format_wait(std::chrono::seconds wait) {
  // A negative wait shows as "0s". For 3909 seconds h is 1, m is 65 % 60 = 5 and s is 9, giving
  // "1h 05m 09s".
  const long long total = std::max<long long>(0, wait.count());
  const long long h = total / 3600;
  const long long m = (total / 60) % 60;
  const long long s = total % 60;
  char text[48];
  if (h > 0) {
    std::snprintf(text, sizeof text, "%lldh %02lldm %02llds", h, m, s);
  } else if (m > 0) {
    std::snprintf(text, sizeof text, "%lldm %02llds", m, s);
  } else {
    std::snprintf(text, sizeof text, "%llds", s);
  }
  return text;
}

}  // namespace platform
