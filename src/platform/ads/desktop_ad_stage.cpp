#include "platform/ads/desktop_ad_stage.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/widgets.h"

namespace platform {

// Delivers the desktop networks' load results every frame, in real time, whatever the time scale.
class AdNetworkDriver : public eng::Component {
 public:
  std::string_view class_name() const override { return "AdNetworkDriver"; }
  DesktopAdStage* stage = nullptr;  // emptied by the stage when it goes
  void update() override {
    if (stage) stage->tick();
  }
};

// The full-screen card of a shown ad; its close control calls CloseAd.
class AdCard : public eng::Script<AdCard> {
 public:
  static constexpr std::string_view kClassName = "AdCard";
  static void bind_operations(eng::OperationTable& ops) { ops.add("CloseAd", &AdCard::CloseAd); }

  DesktopAdStage* stage = nullptr;  // emptied by the stage when it goes
  // Takes the card down, as the player's close press does.
  void CloseAd() {
    if (stage) stage->close_card();
  }
};

namespace {

constexpr int kCardSortOrder = 2000;  // above the loading screen: an ad may cover a scene load
constexpr int kPanelSortOrder = 1500;

void place(eng::RectLayout& layout, AdAnchor anchor, AdSize size) {
  glm::vec2 point{0.5f, 1.0f};
  switch (anchor) {
    case AdAnchor::top: point = {0.5f, 1.0f}; break;
    case AdAnchor::bottom: point = {0.5f, 0.0f}; break;
    case AdAnchor::top_left: point = {0.0f, 1.0f}; break;
    case AdAnchor::top_right: point = {1.0f, 1.0f}; break;
    case AdAnchor::bottom_left: point = {0.0f, 0.0f}; break;
    case AdAnchor::bottom_right: point = {1.0f, 0.0f}; break;
    case AdAnchor::center: point = {0.5f, 0.5f}; break;
  }
  layout.anchor_min = layout.anchor_max = layout.pivot = point;
  layout.size = {static_cast<float>(size.width), static_cast<float>(size.height)};
}

eng::Text& add_label(eng::Object& parent, std::string name, std::string text, glm::vec2 anchor, glm::vec2 size,
                     int font_size) {
  eng::Object& object = parent.add_child(std::move(name));
  auto& layout = object.add_component<eng::RectLayout>();
  layout.anchor_min = layout.anchor_max = anchor;
  layout.size = size;
  auto& label = object.add_component<eng::Text>();
  label.text = std::move(text);
  label.font_size = font_size;
  return label;
}

}  // namespace

DesktopAdStage::DesktopAdStage(eng::World& world, DesktopAdSettings settings)
    : world_(world), settings_(settings), random_(static_cast<std::uint32_t>(world.random().range(0, 0x7fffffff))) {}

DesktopAdStage::~DesktopAdStage() {
  // When the networks go before the world (a replaced service list), their driver and card go
  // with them and never call back. A handle that reads as set means its world is still there;
  // at the world's own teardown both objects are gone already.
  if (AdNetworkDriver* driver = driver_.get()) {
    driver->stage = nullptr;
    world_.destroy(driver->object());
  }
  if (AdCard* card = card_script_.get()) card->stage = nullptr;
  if (eng::Object* card = card_.get()) world_.destroy(*card);
}

void DesktopAdStage::after_load_delay(Owner owner, std::function<void(bool filled)> fn) {
  due_.push_back({world_.time().real_time + static_cast<double>(settings_.load_delay_seconds), next_order_++, owner,
                  std::move(fn)});
}

void DesktopAdStage::cancel_loads(Owner owner) {
  for (Due& due : due_) {
    if (due.owner != owner) continue;
    due.owner = nullptr;
    due.fn = {};
  }
}

void DesktopAdStage::forget_card(Owner owner) {
  if (!card_ || card_owner_ != owner) return;
  card_owner_ = nullptr;
  on_close_ = {};
}

void DesktopAdStage::tick() {
  const double now = world_.time().real_time;
  // Only calls asked for before this tick run now: a result may start another load, which waits
  // for a later frame even with no delay. Each call is taken out just before it runs, so a
  // result that voids another unit's pending call (or destroys that unit) is always seen.
  const std::uint64_t asked_before = next_order_;
  std::uniform_real_distribution<double> roll(0.0, 1.0);
  for (;;) {
    auto due =
        std::find_if(due_.begin(), due_.end(), [&](const Due& d) { return d.at <= now && d.order < asked_before; });
    if (due == due_.end()) return;
    std::function<void(bool)> fn = std::move(due->fn);
    due_.erase(due);
    const bool filled = roll(random_) < static_cast<double>(settings_.fill_rate);
    if (fn) fn(filled);
  }
}

void DesktopAdStage::ensure_driver() {
  if (driver_) return;
  eng::Object& object = world_.create("AdNetworks");
  object.keep_across_loads();
  auto& driver = object.add_component<AdNetworkDriver>();
  driver.stage = this;
  driver_ = &driver;
}

bool DesktopAdStage::show_card(Owner owner, std::string title, std::string detail,
                               std::function<void(double)> on_close) {
  if (card_) return false;
  card_shown_at_ = world_.time().real_time;
  card_owner_ = owner;
  on_close_ = std::move(on_close);
  card_ = &world_.build([&](eng::World& world) -> eng::Object& {
    eng::Object& root = world.create("AdCard");
    root.set_tag("AdCard");
    root.keep_across_loads();
    root.add_component<eng::Canvas>().sort_order = kCardSortOrder;
    eng::stretch_to_parent(root.add_component<eng::RectLayout>());
    root.add_component<eng::Image>().colour = {0.03f, 0.03f, 0.05f, 1.0f};
    auto& card = root.add_component<AdCard>();
    card.stage = this;
    card_script_ = &card;

    add_label(root, "AdTitle", std::move(title), {0.5f, 0.6f}, {1000.0f, 60.0f}, 40).bold = true;
    add_label(root, "AdDetail", std::move(detail), {0.5f, 0.45f}, {1000.0f, 40.0f}, 24);

    eng::Object& close = root.add_child("CloseAd");
    auto& close_layout = close.add_component<eng::RectLayout>();
    close_layout.anchor_min = close_layout.anchor_max = close_layout.pivot = {1.0f, 1.0f};
    close_layout.position = {-24.0f, -24.0f};
    close_layout.size = {140.0f, 56.0f};
    close.add_component<eng::Image>().colour = {0.3f, 0.3f, 0.34f, 1.0f};
    auto& button = close.add_component<eng::Button>();
    button.cancel = true;  // a phone's back key closes an ad too
    button.on_click.push_back({&card, "CloseAd", {}});
    add_label(close, "Label", "CLOSE", {0.5f, 0.5f}, {140.0f, 56.0f}, 24);
    return root;
  });
  return true;
}

bool DesktopAdStage::press_close() {
  eng::Object* card = card_.get();
  if (!card) return false;
  auto* close = card->find_descendant("CloseAd");
  auto* button = close ? close->get_component<eng::Button>() : nullptr;
  if (button && button->press()) return true;
  close_card();  // a card whose control cannot be pressed must still be closable
  return true;
}

void DesktopAdStage::close_card() {
  eng::Object* card = card_.get();
  if (!card) return;
  card_.reset();
  card_script_.reset();
  card_owner_ = nullptr;
  world_.destroy(*card);
  const double shown = world_.time().real_time - card_shown_at_;
  if (auto on_close = std::exchange(on_close_, {})) on_close(shown);
}

eng::Object& DesktopAdStage::make_panel(const std::string& name, const std::string& label, AdSize size,
                                        AdAnchor anchor) {
  eng::Object& root = world_.build([&](eng::World& world) -> eng::Object& {
    eng::Object& panel = world.create(name);
    panel.keep_across_loads();
    panel.add_component<eng::Canvas>().sort_order = kPanelSortOrder;
    place(panel.add_component<eng::RectLayout>(), anchor, size);
    panel.add_component<eng::Image>().colour = {0.92f, 0.9f, 0.82f, 1.0f};
    auto& text = add_label(panel, "AdLabel", label, {0.5f, 0.5f},
                           {static_cast<float>(size.width), static_cast<float>(size.height)}, 18);
    text.colour = {0.1f, 0.1f, 0.1f, 1.0f};
    return panel;
  });
  root.set_active(false);
  return root;
}

void DesktopLoadSlot::request() {
  stage_->cancel_loads(this);  // a newer request voids the older one's result
  state_ = State::loading;
  stage_->after_load_delay(this, [this](bool filled) { finish(filled); });
}

void DesktopLoadSlot::make_ready() {
  stage_->cancel_loads(this);
  if (state_ == State::loaded) return;
  finish(true);
}

void DesktopLoadSlot::make_empty() {
  stage_->cancel_loads(this);
  state_ = State::empty;
}

std::string_view DesktopLoadSlot::state_name() const {
  switch (state_) {
    case State::empty: return "empty";
    case State::loading: return "loading";
    case State::loaded: return "ready";
  }
  return "empty";
}

void DesktopLoadSlot::finish(bool filled) {
  state_ = filled ? State::loaded : State::empty;
  if (on_result) on_result(filled);
}

}  // namespace platform
