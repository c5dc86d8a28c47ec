#pragma once
// The base of every script. The world calls the hooks in this order, and only this order:
//
//   awake          once, when the component is created on an active object (or when its object
//                  is first activated); a template's or scene's components all get their fields
//                  from the builder before any of them wakes
//   on_enable      each time it becomes active and enabled (right after awake the first time)
//   start          once, before its first frame, in the start phase of the frame
//   fixed_update   each fixed physics step (60 Hz game time)
//   update         each frame
//   late_update    each frame, after routines and timed calls
//   on_gui         each frame, in the drawing pass
//   on_disable     each time it stops being active and enabled (also before destruction)
//   on_destroy     once, at the end of the frame it was destroyed in
//
// trigger_entered, application_quit and application_pause are events, called when they happen.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/handle.h"
#include "engine/core/operations.h"
#include "engine/core/routine.h"

namespace eng {

class Object;
class World;
class Gui;
class Log;
class Store;
struct Time;

using RoutineId = std::uint64_t;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  Object& object() const { return *object_; }
  World& world() const;

  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  // Enabled, on an object that is active with all its parents, and not destroyed.
  bool is_active_and_enabled() const;
  bool is_destroyed() const { return destroyed_; }

  // The script's class name as the console and bindings know it.
  virtual std::string_view class_name() const { return "Component"; }
  // The operations buttons and the console may call; null for components that have none.
  virtual const OperationTable* operations() const { return nullptr; }

  // Starts a routine owned by this component; it runs at once up to its first wait.
  // Returns 0 (and logs) when the object is inactive: inactive objects run no routines.
  RoutineId start_routine(Routine routine);
  void stop_routine(RoutineId id);
  void stop_all_routines();

  // Calls fn once after delay seconds of game time. Not cancelled by stop_all_routines, nor by
  // deactivation; cancelled by cancel_invokes() and when the component is destroyed.
  void invoke(std::function<void()> fn, float delay_seconds);
  void cancel_invokes();

  const LifeToken& life() const { return life_; }

  // Shorthands for the world's services.
  Time& time() const;
  Log& log() const;
  Store& store() const;

  // Hooks; the world calls them (see the order above). The four per-frame hooks, when a script
  // does not override them, mark themselves unused at their first call, and the world calls them
  // no more: most components use one of them or none, and a crowd has thousands of components.
  // An override therefore never calls these bases.
  virtual void awake() {}
  virtual void on_enable() {}
  virtual void start() {}
  virtual void fixed_update() { unused_hooks_ |= kFixedUpdateHook; }
  virtual void update() { unused_hooks_ |= kUpdateHook; }
  virtual void late_update() { unused_hooks_ |= kLateUpdateHook; }
  virtual void on_gui(Gui&) { unused_hooks_ |= kGuiHook; }
  virtual void on_disable() {}
  virtual void on_destroy() {}
  virtual void trigger_entered(Object& /*other*/) {}
  virtual void application_quit() {}
  // The app lost the player's attention (paused: window unfocused, app sent to the background)
  // or got it back. A phone may end a paused app without a quit, so save here what quit saves.
  virtual void application_pause(bool /*paused*/) {}

 private:
  friend class Object;
  friend class World;

  static constexpr std::uint8_t kFixedUpdateHook = 1 << 0;
  static constexpr std::uint8_t kUpdateHook = 1 << 1;
  static constexpr std::uint8_t kLateUpdateHook = 1 << 2;
  static constexpr std::uint8_t kGuiHook = 1 << 3;

  Object* object_ = nullptr;
  std::uint8_t unused_hooks_ = 0;  // per-frame hooks found not overridden (see the hooks above)
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabled_notified_ = false;  // on_enable sent and on_disable not yet
  bool destroyed_ = false;
  bool freeing_ = false;  // collected by the world's destruction pass that frees it
  LifeToken life_;
};

// Base for game scripts: gives the class its name and its table of bindable operations.
//
//   class AudioManager : public eng::Script<AudioManager> {
//    public:
//     static constexpr std::string_view kClassName = "AudioManager";
//     static void bind_operations(eng::OperationTable& ops) { ops.add("Play", &AudioManager::Play); }
//   };
template <class Derived>
class Script : public Component {
 public:
  std::string_view class_name() const override { return Derived::kClassName; }
  const OperationTable* operations() const override {
    static const OperationTable table = [] {
      OperationTable t;
      if constexpr (requires(OperationTable & o) { Derived::bind_operations(o); }) {
        Derived::bind_operations(t);
      }
      return t;
    }();
    return &table;
  }
};

}  // namespace eng
