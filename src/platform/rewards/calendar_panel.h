#pragma once
// The calendar's interface object: the daily panel with its day tiles, claim button, waiting
// time and the timed rewards' row. The panel sits under a template's root; its display surface
// (the child "Surface") shows by itself when a day is due and otherwise waits to be shown.

#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/widgets.h"
#include "platform/rewards/reward_calendar.h"

namespace platform {

class CalendarPanel : public eng::Script<CalendarPanel> {
 public:
  static constexpr std::string_view kClassName = "CalendarPanel";
  static void bind_operations(eng::OperationTable& ops);

  eng::Handle<eng::Object> surface;            // the display surface
  std::vector<eng::Handle<eng::Image>> tiles;  // day 1 first
  std::vector<eng::Handle<eng::Button>> timed_buttons;
  std::vector<eng::Handle<eng::Text>> timed_texts;
  eng::Handle<eng::Button> claim_button;
  eng::Handle<eng::Text> wait_text;

  // Becomes the calendar's panel; shows the surface when a day is due.
  void awake() override;
  void update() override;

  // Activates the display surface.
  void show();
  // Claims the due day, as the claim button does.
  void Claim();
  // Claims the timed reward at index.
  void ClaimTimed(int index);
  // Hides the display surface; the panel stays for the next show.
  void Hide();

  // Brings tiles, button and texts up to date with the calendar.
  void refresh();
};

// Builds the panel's objects under root (1280×720 layout) and returns its interface object.
CalendarPanel& build_calendar_panel(eng::Object& root, RewardCalendar& calendar);

}  // namespace platform
