#pragma once
// What the four desktop networks share: the real-time load timer with its fill roll, the
// full-screen ad card and the small panels for banners and native ads.
//
// Lifetimes: the stage keeps every pending call (a load result, a card's close action) under the
// unit that asked for it, and a unit drops its calls in its destructor, so a unit is a plain
// object that never hears anything after it is gone. The stage itself is shared by the networks
// and the units they hand out; the world objects that call back into it (the driver, the card)
// hold a plain pointer, and the stage's destructor empties it and takes those objects down.

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "platform/ads/ad_types.h"
#include "platform/ads/desktop_ad_networks.h"

namespace eng {
class Object;
class World;
}  // namespace eng

namespace platform {

class AdCard;
class AdNetworkDriver;

class DesktopAdStage {
 public:
  // Who asked for a pending call: a unit passes itself and forgets its calls when it goes.
  using Owner = const void*;

  DesktopAdStage(eng::World& world, DesktopAdSettings settings);
  ~DesktopAdStage();
  DesktopAdStage(const DesktopAdStage&) = delete;
  DesktopAdStage& operator=(const DesktopAdStage&) = delete;

  eng::World& world() const { return world_; }
  const DesktopAdSettings& settings() const { return settings_; }

  // Calls fn once the load delay has passed in real time, with whether the request was filled.
  void after_load_delay(Owner owner, std::function<void(bool filled)> fn);
  // Voids the load results owner still has pending. A voided result still takes its fill roll
  // when due, so the rolls of the others do not depend on what was voided.
  void cancel_loads(Owner owner);
  // Drops the close action owner gave its card, if the card is up; the card stays until closed.
  void forget_card(Owner owner);
  // Runs the calls that are due; the kept driver object calls it every frame.
  void tick();
  // Makes the kept driver object unless it is there.
  void ensure_driver();

  // Puts a full-screen card up; on_close hears how many real seconds it stayed. False (and
  // nothing shown) while another card is up.
  bool show_card(Owner owner, std::string title, std::string detail,
                 std::function<void(double shown_seconds)> on_close);
  bool card_showing() const { return static_cast<bool>(card_); }
  eng::Object* card() const { return card_.get(); }
  // Presses the card's close control as the player would; false when no card is up.
  bool press_close();
  // Takes the card down and runs its close action (the close control's operation).
  void close_card();

  // A small kept panel of the given size at the anchor, inactive until shown.
  eng::Object& make_panel(const std::string& name, const std::string& label, AdSize size, AdAnchor anchor);

 private:
  struct Due {
    double at = 0.0;
    std::uint64_t order = 0;  // when it was asked for: results come in that order
    Owner owner = nullptr;
    std::function<void(bool)> fn;
  };

  eng::World& world_;
  DesktopAdSettings settings_;
  std::mt19937 random_;
  std::vector<Due> due_;
  std::uint64_t next_order_ = 0;
  eng::Handle<AdNetworkDriver> driver_;
  eng::Handle<eng::Object> card_;
  eng::Handle<AdCard> card_script_;
  double card_shown_at_ = 0.0;
  Owner card_owner_ = nullptr;
  std::function<void(double)> on_close_;
};

// The state of one ad unit: empty, loading or loaded. A newer request or a forced state makes
// the result of an older pending load void.
// A slot is a plain member of its unit: a load still pending when it goes is voided.
class DesktopLoadSlot {
 public:
  enum class State { empty, loading, loaded };

  explicit DesktopLoadSlot(std::shared_ptr<DesktopAdStage> stage) : stage_(std::move(stage)) {}
  ~DesktopLoadSlot() { stage_->cancel_loads(this); }
  DesktopLoadSlot(const DesktopLoadSlot&) = delete;
  DesktopLoadSlot& operator=(const DesktopLoadSlot&) = delete;

  std::function<void(bool filled)> on_result;  // told when a load ends or readiness is forced

  // Starts a load; its result comes after the load delay.
  void request();
  // Loaded now; tells on_result unless it was loaded already.
  void make_ready();
  // Empty now, with any pending load dropped.
  void make_empty();
  // The loaded ad was shown and is used up.
  void use() { state_ = State::empty; }

  State state() const { return state_; }
  bool loaded() const { return state_ == State::loaded; }
  // "ready", "loading" or "empty".
  std::string_view state_name() const;

 private:
  void finish(bool filled);

  std::shared_ptr<DesktopAdStage> stage_;
  State state_ = State::empty;
};

}  // namespace platform
