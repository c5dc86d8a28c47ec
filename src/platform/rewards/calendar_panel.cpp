/*
 * Builds the reward calendar's panel and keeps it in step with the calendar. build_calendar_panel
 * creates the objects once and leaves handles to them in the panel; refresh then reads the
 * calendar on every update and rewrites colours, texts and button states, so the display needs no
 * claim event. A button carries its operation as a string, which bind_operations ties to a method;
 * a claim goes to the calendar and is followed by a refresh. The panel holds no reward state of
 * its own.
 */
#include "platform/rewards/calendar_panel.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/rect_layout.h"

namespace platform {

namespace {

constexpr int kTilesPerRow = 7;
const glm::vec4 kClaimedColour{0.18f, 0.42f, 0.24f, 1.0f};
const glm::vec4 kDueColour{0.86f, 0.64f, 0.16f, 1.0f};
const glm::vec4 kLaterColour{0.2f, 0.23f, 0.28f, 1.0f};

eng::Object& element(eng::Object& parent, std::string name, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  eng::Object& object = parent.add_child(std::move(name));
  auto& layout = object.add_component<eng::RectLayout>();
  layout.anchor_min = layout.anchor_max = anchor;
  layout.position = position;
  layout.size = size;
  return object;
}

eng::Text& label(eng::Object& parent, std::string name, std::string text, glm::vec2 anchor, glm::vec2 position,
                 glm::vec2 size, int font_size) {
  auto& t = element(parent, std::move(name), anchor, position, size).add_component<eng::Text>();
  t.text = std::move(text);
  t.font_size = font_size;
  return t;
}

// operation has to be one of the names registered in bind_operations, and argument is passed along
// with it; only the ClaimTimed buttons set one. The caption is a child object as large as the
// button.
eng::Button& button(eng::Object& parent, std::string name, std::string caption, glm::vec2 anchor, glm::vec2 position,
                    glm::vec2 size, CalendarPanel& target, std::string operation, eng::Argument argument = {}) {
  eng::Object& object = element(parent, name, anchor, position, size);
  object.add_component<eng::Image>().colour = {0.16f, 0.2f, 0.26f, 0.95f};
  auto& b = object.add_component<eng::Button>();
  b.on_click.push_back({&target, std::move(operation), std::move(argument)});
  label(object, "Label", std::move(caption), {0.5f, 0.5f}, {0.0f, 0.0f}, size, 24);
  return b;
}

std::string reward_text(const RewardItem& item) { return std::to_string(item.reward) + " " + item.unit; }

}  // namespace

// build_calendar_panel repeats these names as plain strings, so a rename here has to be made there
// too; the compiler does not catch a mismatch.
void CalendarPanel::bind_operations(eng::OperationTable& ops) {
  ops.add("Claim", &CalendarPanel::Claim);
  ops.add("ClaimTimed", &CalendarPanel::ClaimTimed);
  ops.add("Hide", &CalendarPanel::Hide);
}

void CalendarPanel::awake() {
  RewardCalendar* calendar = reward_calendar(world());
  if (!calendar) return;
  // Lets RewardCalendar::show_panel() find this panel; a panel that awakes later takes the place
  // of an earlier one.
  calendar->panel_ = this;
  // Only the daily reward opens the panel by itself; a timed reward that is ready does not.
  if (surface) surface->set_active(calendar->daily().can_claim());
  refresh();
}

void CalendarPanel::update() { refresh(); }

void CalendarPanel::show() {
  if (surface) surface->set_active(true);
  refresh();
}

void CalendarPanel::Claim() {
  // Whether a day is due is left to the calendar, whose claim() does nothing when none is, so a
  // click needs no check here.
  if (RewardCalendar* calendar = reward_calendar(world())) calendar->daily().claim();
  refresh();
}

void CalendarPanel::ClaimTimed(int index) {
  if (RewardCalendar* calendar = reward_calendar(world())) calendar->timed().claim(index);
  refresh();
}

void CalendarPanel::Hide() {
  if (surface) surface->set_active(false);
}

void CalendarPanel::refresh() {
  RewardCalendar* calendar = reward_calendar(world());
  if (!calendar) return;
  DailyRewards& daily = calendar->daily();
  const bool due = daily.can_claim();
  const int last = daily.last_claimed_day();
  const int next = daily.next_day();
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    eng::Image* tile = tiles[i].get();
    // Handles can be empty, so each element is tested and skipped on its own.
    if (!tile) continue;
    const int day = static_cast<int>(i) + 1;
    // The claimed test comes first. With last 3, next 4 and a claim due, tiles 1 to 3 are claimed,
    // tile 4 is due and the rest are later; when nothing is due, tile 4 looks like the rest.
    tile->colour = day <= last ? kClaimedColour : (due && day == next) ? kDueColour : kLaterColour;
  }
  if (claim_button) claim_button->interactable = due;
  if (wait_text) {
    wait_text->text =
        due ? "Day " + std::to_string(next) + " is ready" : "Next reward in " + format_wait(daily.time_to_next_claim());
  }
  TimedRewards& timed = calendar->timed();
  for (std::size_t i = 0; i < timed_buttons.size(); ++i) {
    const int index = static_cast<int>(i);
    if (eng::Button* b = timed_buttons[i].get()) b->interactable = timed.can_claim(index);
    // Texts pair with buttons by index, and the list of texts may be the shorter one.
    if (i < timed_texts.size() && timed_texts[i]) {
      timed_texts[i]->text = timed.can_claim(index) ? "Ready" : format_wait(timed.time_to_next_claim(index));
    }
  }
}

CalendarPanel& build_calendar_panel(eng::Object& root, RewardCalendar& calendar) {
  eng::Object& surface = root.add_child("Surface");
  eng::stretch_to_parent(surface.add_component<eng::RectLayout>());
  surface.add_component<eng::Image>().colour = {0.03f, 0.05f, 0.08f, 1.0f};

  // Created before the buttons, because each of them keeps a pointer to the panel as its click
  // target.
  auto& panel = root.add_component<CalendarPanel>();
  panel.surface = &surface;

  label(surface, "Title", "DAILY REWARDS", {0.5f, 0.9f}, {0.0f, 0.0f}, {600.0f, 60.0f}, 44);

  DailyRewards& daily = calendar.daily();
  const int days = daily.day_count();
  // Rounds up: 10 days give (10 + 6) / 7 = 2 rows.
  const int rows = (days + kTilesPerRow - 1) / kTilesPerRow;
  for (int day = 1; day <= days; ++day) {
    const int row = (day - 1) / kTilesPerRow;
    const int column = (day - 1) % kTilesPerRow;
    // The last row may be short, and its own length is used to centre it: with 10 days the second
    // row holds 3 tiles, at x -165, 0 and 165.
    const int in_row = std::min(kTilesPerRow, days - row * kTilesPerRow);
    const float x = (static_cast<float>(column) - static_cast<float>(in_row - 1) * 0.5f) * 165.0f;
    // Rows are spread evenly around y = 60, the first on top: two rows land at 147.5 and -27.5.
    const float y = 60.0f + (static_cast<float>(rows - 1) * 0.5f - static_cast<float>(row)) * 175.0f;
    const std::string name = "Day" + std::to_string(day);
    eng::Object& tile = element(surface, name, {0.5f, 0.5f}, {x, y}, {150.0f, 160.0f});
    auto& image = tile.add_component<eng::Image>();
    // Dereferenced unchecked, so the calendar must return a reward for every day from 1 to
    // day_count().
    image.sprite = daily.reward(day)->sprite;
    // Appended in day order, since refresh takes tile i to be day i + 1.
    panel.tiles.emplace_back(&image);
    label(tile, name + "Label", "Day " + std::to_string(day), {0.5f, 0.8f}, {0.0f, 0.0f}, {140.0f, 40.0f}, 26);
    label(tile, name + "Reward", reward_text(*daily.reward(day)), {0.5f, 0.35f}, {0.0f, 0.0f}, {140.0f, 40.0f}, 24);
  }

  // Starts empty; refresh writes the text.
  panel.wait_text = &label(surface, "WaitTime", "", {0.5f, 0.3f}, {0.0f, 0.0f}, {700.0f, 40.0f}, 28);
  panel.claim_button = &button(surface, "Claim", "CLAIM", {0.5f, 0.2f}, {0.0f, 0.0f}, {260.0f, 70.0f}, panel, "Claim");
  button(surface, "Hide", "X", {1.0f, 1.0f}, {-50.0f, -50.0f}, {70.0f, 70.0f}, panel, "Hide").cancel = true;

  TimedRewards& timed = calendar.timed();
  for (int index = 0; index < timed.count(); ++index) {
    const float x = (static_cast<float>(index) - static_cast<float>(timed.count() - 1) * 0.5f) * 240.0f;
    const std::string name = "ClaimTimed" + std::to_string(index);
    // The index travels as the click argument and is also the position in timed_buttons and
    // timed_texts, so both lists must grow together in this loop.
    panel.timed_buttons.emplace_back(&button(surface, name, reward_text(*timed.reward(index)), {0.5f, 0.08f}, {x, 0.0f},
                                             {220.0f, 56.0f}, panel, "ClaimTimed", index));
    panel.timed_texts.emplace_back(&label(surface, name + "Wait", "", {0.5f, 0.08f}, {x, 40.0f}, {220.0f, 26.0f}, 18));
  }
  return panel;
}

}  // namespace platform
