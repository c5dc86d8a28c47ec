#pragma once
// The world: every object of the running game, the frame loop, scenes, templates and the
// engine's services.
//
// One frame, in this order:
//   1. clocks advance (game time by real time × time_scale)
//   2. platform events: the work platform backends posted from their threads since the last
//      frame (main_thread_queue()), in the order posted; this is the only place it runs
//   3. start steps of components that have not started yet
//   4. fixed physics steps (60 Hz of game time), each followed by its trigger events
//   5. per-frame steps
//   6. routines and timed calls that are due
//   7. late steps
//   8. drawing and the immediate-mode GUI pass
//   9. end-of-frame routines
//  10. destruction of what was destroyed this frame
//  11. a requested scene load: everything not kept across loads is destroyed, the new scene is
//      built, level time starts again at 0
// Input for the frame is set by the input hook at its start (or before frame() is called) and
// cleared after it.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_index.h"
#include "engine/core/frame_timings.h"
#include "engine/core/layer_services.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/input/input.h"
#include "engine/random/random.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"
#include "engine/ui/gui.h"

namespace eng {

class AudioBackend;
class InputRouter;
class Settings;
class Log;
class Store;

struct Screen {
  Screen() = default;
  Screen(int w, int h) : width(w), height(h) {}
  int width = 1280;
  int height = 720;
  // Pixels at each edge that the display's cut-outs and rounded corners may hide; controls stay
  // inside them.
  struct Insets {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
  } safe_insets;
  // A resolution the game asked for (a level's full-screen request); the platform may honour it
  // or not, and width and height stay what the display really has.
  int requested_width = 0;
  int requested_height = 0;
};

// Something that advances with the fixed step and reports trigger events afterwards (physics).
class FixedStepper {
 public:
  virtual ~FixedStepper() = default;
  virtual void step(float fixed_dt) = 0;
};

class World final : private RoutineScheduler {
 public:
  explicit World(std::shared_ptr<Log> log);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Objects.
  // Creates an object (at the top level when parent is null).
  Object& create(std::string name, Object* parent = nullptr);
  // Destroys an object and everything below it at the end of the frame.
  void destroy(Object& object);
  void destroy(Component& component);
  // Creates a copy of the template stored under path, named after it with "(Clone)" appended.
  // Logs an error and returns null when no template has that path.
  Object* instantiate(std::string_view path);
  // Builds an object tree with builder; its components wake only once the builder has returned,
  // so the builder can fill their fields first.
  Object& build(const TemplateBuilder& builder);
  // Runs fn with component wake-up held back until it returns (see build()).
  void building(const std::function<void()>& fn);

  // Lookups among active objects that are not being destroyed.
  Object* find_with_tag(std::string_view tag) const;
  std::vector<Object*> find_all_with_tag(std::string_view tag) const;
  Object* find(std::string_view name) const;
  // Through the index of components by type (see component_index.h): only components of type T
  // are looked at.
  template <class T>
  T* find_component() const {
    for (const ComponentIndex::Entry& e : component_index_.of<T>(components_)) {
      if (e.component->is_active_and_enabled()) return static_cast<T*>(e.typed);
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> find_components() const {
    std::vector<T*> out;
    for (const ComponentIndex::Entry& e : component_index_.of<T>(components_)) {
      if (e.component->is_active_and_enabled()) out.push_back(static_cast<T*>(e.typed));
    }
    return out;
  }
  // The same components as find_components<T>(), walked without making a list:
  //   for (Enemy* enemy : world.active_components<Enemy>()) ...
  template <class T>
  ActiveComponents<T> active_components() const {
    return ActiveComponents<T>(component_index_.of<T>(components_));
  }
  // The first active, enabled component whose script class has this name.
  Component* find_script(std::string_view class_name) const;
  // Top-level objects, in creation order (including inactive ones).
  std::vector<Object*> roots() const;
  std::size_t object_count() const { return objects_.size(); }

  // Scenes and templates.
  TemplateRegistry& templates() { return templates_; }
  SceneRegistry& scenes() { return scenes_; }
  // Asks for a scene load at the end of this frame. False (and logged) for an unknown scene.
  bool load_scene(std::string_view name);
  bool load_scene(int build_index);
  // Loads a scene now, outside any frame (start-up and tests).
  void load_scene_now(int build_index);
  const std::string& scene_name() const { return scene_name_; }
  int scene_index() const { return scene_index_; }
  bool scene_load_pending() const { return pending_scene_.has_value(); }
  // How long the last scene load took: destroying the old scene, building the new one and its
  // scripts' start steps in the frame after.
  double last_scene_load_seconds() const { return last_scene_load_seconds_; }

  // The frame loop.
  void frame(double real_dt);
  // Runs frames of the fixed frame time (the time's fixed_delta_time unless frame_dt is given).
  void run_frames(int count, double frame_dt);
  void set_draw_hook(std::function<void(World&)> hook) { draw_hook_ = std::move(hook); }
  // Runs first in every frame, to fill the frame's input (the input router's delivery).
  void set_input_hook(std::function<void(World&)> hook) { input_hook_ = std::move(hook); }
  void set_fixed_stepper(FixedStepper* stepper) { fixed_stepper_ = stepper; }
  // Where the last frame's main-thread time went.
  const FrameTimings& last_frame_timings() const { return timings_; }
  // Called by the draw hook: this much of its time went into the UI.
  void note_ui_drawing(double seconds) { ui_drawing_ = seconds; }
  // Called by a window's host after the frame's swap: how long it took, and how much of that the
  // main thread slept.
  void note_present(double seconds, double waiting) {
    timings_.present = seconds;
    timings_.present_waiting = waiting;
  }

  // Quitting: every active component hears application_quit, then the app ends its loop.
  void request_quit();
  bool quit_requested() const { return quit_requested_; }
  // The app went to the background or lost focus (paused), or came back: every active component
  // hears application_pause. Repeats of the same state are ignored.
  void set_application_paused(bool paused);
  bool application_paused() const { return application_paused_; }

  // Services.
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Log& log() const { return *log_; }
  Store& store() const { return *store_; }
  void set_store(std::unique_ptr<Store> store);
  Clock& clock() const { return *clock_; }
  void set_clock(std::unique_ptr<Clock> clock);
  AudioBackend& audio() const { return *audio_; }
  void set_audio(std::unique_ptr<AudioBackend> audio);
  Input& input() { return input_; }
  // The player's settings and the input router, when the app made them (null in most tests).
  Settings* settings() const { return settings_.get(); }
  void set_settings(std::shared_ptr<Settings> settings) { settings_ = std::move(settings); }
  InputRouter* input_router() const { return input_router_; }
  void set_input_router(InputRouter* router) { input_router_ = router; }
  Gui& gui() { return gui_; }
  Random& random() { return random_; }
  // Where platform backends post results that arrive on other threads; safe from any thread.
  MainThreadQueue& main_thread_queue() { return main_thread_queue_; }
  Screen& screen() { return screen_; }

  // The services of one layer above the engine (see layer_services.h): null until that layer
  // sets them; setting replaces (and destroys) the layer's previous services.
  LayerServices* layer_services(ServiceLayer layer) const { return layers_[static_cast<std::size_t>(layer)].get(); }
  void set_layer_services(ServiceLayer layer, std::unique_ptr<LayerServices> services);
  // The layer's services as the struct that layer keeps there (only that layer fills its slot,
  // always with one S), or null.
  template <class S>
  S* layer_services_as(ServiceLayer layer) const {
    return static_cast<S*>(layer_services(layer));
  }
  // The layer's services, made empty on first use.
  template <class S>
  S& layer_services_or_make(ServiceLayer layer) {
    if (S* existing = layer_services_as<S>(layer)) return *existing;
    auto made = std::make_unique<S>();
    S& services = *made;
    set_layer_services(layer, std::move(made));
    return services;
  }

  // Routines and timed calls (used through Component).
  RoutineId start_routine(Component& owner, Routine routine);
  void stop_routine(RoutineId id);
  void stop_routines_of(const Component& owner);
  std::size_t running_routine_count() const;
  void invoke(Component& owner, std::function<void()> fn, float delay_seconds);
  void cancel_invokes_of(const Component& owner);

 private:
  friend class Object;
  friend class Component;

  struct RunningRoutine {
    RoutineId id = 0;
    Component* owner = nullptr;
    Routine::Handle handle;
    bool running = false;
    bool stopped = false;
  };
  struct TimedCall {
    Handle<Component> owner;
    double due = 0.0;
    std::uint64_t order = 0;
    std::function<void()> fn;
  };

  // RoutineScheduler
  double game_time() const override { return time_.game_time; }
  double real_time() const override { return time_.real_time; }
  std::uint64_t frame_count() const override { return time_.frame_count; }

  void component_attached(Component& component);
  void wake(Component& component);
  void hierarchy_activated(Object& object);
  void hierarchy_deactivated(Object& object);
  void notify_enabled(Component& component);
  void notify_disabled(Component& component);

  void run_start_phase();
  void run_fixed_steps();
  void run_update(void (Component::*step)(), std::uint8_t hook);
  void run_gui();
  void run_due_timed_calls();
  void resume_routines(bool end_of_frame);
  bool routine_due(const RunningRoutine& routine, bool end_of_frame) const;
  void resume(RunningRoutine& routine);
  void sweep_routines();
  void flush_destruction();
  void perform_scene_load();
  void mark_destroyed(Object& object);

  std::shared_ptr<Log> log_;
  std::unique_ptr<Store> store_;
  std::unique_ptr<Clock> clock_;
  std::unique_ptr<AudioBackend> audio_;
  std::shared_ptr<Settings> settings_;
  InputRouter* input_router_ = nullptr;
  Input input_;
  Gui gui_;
  Random random_;
  Screen screen_;
  Time time_;
  std::array<std::unique_ptr<LayerServices>, kServiceLayerCount> layers_;
  MainThreadQueue main_thread_queue_;

  std::vector<std::unique_ptr<Object>> objects_;  // every object, in creation order
  std::vector<Component*> components_;            // every component, in creation order
  mutable ComponentIndex component_index_;        // the same components by the types looked up
  std::vector<Object*> pending_destroy_;
  std::vector<Component*> pending_component_destroy_;
  // Scratch lists of flush_destruction(), kept for their storage.
  std::vector<Component*> dying_;
  std::vector<Object*> dying_objects_;
  std::vector<Object*> collect_stack_;
  // The children of the objects whose activation is being walked, copied (a hook may move one).
  std::vector<Handle<Object>> walked_children_;
  int build_depth_ = 0;
  std::vector<Handle<Component>> pending_wake_;

  std::vector<std::unique_ptr<RunningRoutine>> routines_;
  std::vector<std::unique_ptr<RunningRoutine>> spare_routines_;  // entries of ended routines, for reuse
  RoutineId next_routine_id_ = 1;
  std::vector<TimedCall> timed_calls_;
  std::uint64_t next_call_order_ = 0;

  TemplateRegistry templates_;
  SceneRegistry scenes_;
  std::optional<int> pending_scene_;
  std::string scene_name_;
  int scene_index_ = -1;
  double last_scene_load_seconds_ = 0.0;
  bool scene_just_loaded_ = false;  // the next frame's start steps count to the load

  std::function<void(World&)> draw_hook_;
  std::function<void(World&)> input_hook_;
  FixedStepper* fixed_stepper_ = nullptr;
  double fixed_accumulator_ = 0.0;
  FrameTimings timings_;
  double ui_drawing_ = 0.0;
  bool quit_requested_ = false;
  bool application_paused_ = false;
};

}  // namespace eng
