#include "engine/core/world.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <utility>

#include "engine/audio/audio_backend.h"
#include "engine/core/free_heap.h"
#include "engine/core/thread_cpu_clock.h"
#include "engine/log/log.h"
#include "engine/store/memory_store.h"

namespace eng {

namespace {
// Game and real clocks are sums of frame times; a wait is due when the clock has reached its
// deadline up to rounding, so 240 frames of 1/60 s end a 4 s wait on the 240th frame.
constexpr double kClockTolerance = 1e-7;
// A frame that took very long (a breakpoint, a stalled window) runs at most this many physics
// steps rather than trying to catch up all at once.
constexpr int kMaxFixedStepsPerFrame = 8;
// Start steps and destruction may cascade (a start creates a panel that starts too); the
// cascade is bounded so a script that creates itself every start cannot hang the frame.
constexpr int kMaxCascade = 64;
}  // namespace

World::World(std::shared_ptr<Log> log)
    : log_(std::move(log)),
      store_(std::make_unique<MemoryStore>()),
      clock_(std::make_unique<SystemClock>()),
      audio_(make_silent_audio_backend(*log_)) {}

World::~World() {
  // Everything goes as at a scene change, kept objects included, so every on_destroy runs.
  for (auto& object : objects_) {
    if (!object->parent_) destroy(*object);
  }
  flush_destruction();
  for (auto& routine : routines_) {
    if (routine->handle) routine->handle.destroy();
  }
  // Upper layers first: content's services may use the game's, the game's the platform's.
  for (auto it = layers_.rbegin(); it != layers_.rend(); ++it) it->reset();
}

void World::set_layer_services(ServiceLayer layer, std::unique_ptr<LayerServices> services) {
  layers_[static_cast<std::size_t>(layer)] = std::move(services);
}

void World::set_store(std::unique_ptr<Store> store) { store_ = std::move(store); }
void World::set_clock(std::unique_ptr<Clock> clock) { clock_ = std::move(clock); }
void World::set_audio(std::unique_ptr<AudioBackend> audio) { audio_ = std::move(audio); }

// ---- objects ----------------------------------------------------------------------------------

Object& World::create(std::string name, Object* parent) {
  objects_.push_back(std::unique_ptr<Object>(new Object(*this, std::move(name))));
  Object& object = *objects_.back();
  if (parent) {
    object.parent_ = parent;
    parent->children_.push_back(&object);
  }
  return object;
}

void World::mark_destroyed(Object& object) {
  object.destroyed_ = true;
  for (Object* child : object.children_) mark_destroyed(*child);
}

void World::destroy(Object& object) {
  if (object.destroyed_) return;
  mark_destroyed(object);
  pending_destroy_.push_back(&object);
}

void World::destroy(Component& component) {
  if (component.destroyed_) return;
  pending_component_destroy_.push_back(&component);
  component.destroyed_ = true;
  component.object_->forget_lookups();
}

void World::building(const std::function<void()>& fn) {
  ++build_depth_;
  fn();
  if (--build_depth_ > 0) return;
  // Wake in creation order: every component has its fields before the first of them wakes.
  auto pending = std::move(pending_wake_);
  pending_wake_.clear();
  for (auto& handle : pending) {
    if (Component* c = handle.get()) wake(*c);
  }
}

Object& World::build(const TemplateBuilder& builder) {
  Object* root = nullptr;
  building([&] { root = &builder(*this); });
  return *root;
}

Object* World::instantiate(std::string_view path) {
  const TemplateBuilder* builder = templates_.find(path);
  if (!builder) {
    log_->error("No template at " + std::string(path));
    return nullptr;
  }
  Object* root = nullptr;
  building([&] {
    root = &(*builder)(*this);
    root->set_name(root->name() + "(Clone)");
  });
  return root;
}

void World::component_attached(Component& component) {
  components_.push_back(&component);
  component_index_.add(component);
  if (build_depth_ > 0) {
    pending_wake_.emplace_back(component);
  } else {
    wake(component);
  }
}

void World::wake(Component& component) {
  if (component.awoken_ || component.destroyed_ || component.object_->destroyed_) return;
  if (!component.object_->active_in_hierarchy()) return;  // wakes when first activated
  component.awoken_ = true;
  component.awake();
  if (component.enabled_ && !component.destroyed_ && component.object_->active_in_hierarchy()) {
    notify_enabled(component);
  }
}

void World::notify_enabled(Component& component) {
  if (component.enabled_notified_) return;
  component.enabled_notified_ = true;
  component.on_enable();
}

void World::notify_disabled(Component& component) {
  if (!component.enabled_notified_) return;
  component.enabled_notified_ = false;
  component.on_disable();
}

void World::hierarchy_activated(Object& object) {
  // By position: a hook may add components, which join the end (and are woken in turn); none
  // leave the list before the end of the frame. Children are walked on a copy, since a hook may
  // move one to another parent.
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component* c = object.components_[i].get();
    if (c->destroyed_ || !object.active_in_hierarchy()) continue;
    if (!c->awoken_) {
      // Inside a build, waking waits until the builder has filled every field.
      if (build_depth_ > 0) {
        pending_wake_.emplace_back(*c);
      } else {
        wake(*c);
      }
    } else if (c->enabled_ && !c->destroyed_) {
      // Already awake (a kept object shown again by a scene builder): only enabling is due.
      notify_enabled(*c);
    }
  }
  if (object.children_.empty()) return;
  // The copy goes on the end of one list kept for its storage; the walks below it add theirs
  // beyond and take them off again.
  const std::size_t first = walked_children_.size();
  walked_children_.insert(walked_children_.end(), object.children_.begin(), object.children_.end());
  const std::size_t last = walked_children_.size();
  for (std::size_t i = first; i < last; ++i) {
    Object* child = walked_children_[i].get();
    if (child && child->active_ && object.active_in_hierarchy()) hierarchy_activated(*child);
  }
  walked_children_.resize(first);
}

void World::hierarchy_deactivated(Object& object) {
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component* c = object.components_[i].get();
    if (c->destroyed_) continue;
    stop_routines_of(*c);
    notify_disabled(*c);
  }
  if (object.children_.empty()) return;
  const std::size_t first = walked_children_.size();  // as in hierarchy_activated
  walked_children_.insert(walked_children_.end(), object.children_.begin(), object.children_.end());
  const std::size_t last = walked_children_.size();
  for (std::size_t i = first; i < last; ++i) {
    Object* child = walked_children_[i].get();
    if (child && child->active_) hierarchy_deactivated(*child);
  }
  walked_children_.resize(first);
}

// ---- lookups ----------------------------------------------------------------------------------

Object* World::find_with_tag(std::string_view tag) const {
  for (const auto& o : objects_) {
    if (o->tag_ == tag && !o->destroyed_ && o->active_in_hierarchy()) return o.get();
  }
  return nullptr;
}

std::vector<Object*> World::find_all_with_tag(std::string_view tag) const {
  std::vector<Object*> found;
  for (const auto& o : objects_) {
    if (o->tag_ == tag && !o->destroyed_ && o->active_in_hierarchy()) found.push_back(o.get());
  }
  return found;
}

Object* World::find(std::string_view name) const {
  for (const auto& o : objects_) {
    if (o->name_ == name && !o->destroyed_ && o->active_in_hierarchy()) return o.get();
  }
  return nullptr;
}

Component* World::find_script(std::string_view class_name) const {
  for (Component* c : components_) {
    if (c->is_active_and_enabled() && c->class_name() == class_name) return c;
  }
  return nullptr;
}

std::vector<Object*> World::roots() const {
  std::vector<Object*> out;
  for (const auto& o : objects_) {
    if (!o->parent_) out.push_back(o.get());
  }
  return out;
}

// ---- scenes -----------------------------------------------------------------------------------

bool World::load_scene(std::string_view name) {
  auto index = scenes_.index_of(name);
  if (!index) {
    log_->error("Scene '" + std::string(name) + "' couldn't be loaded because it has not been added to the build");
    return false;
  }
  pending_scene_ = *index;
  return true;
}

bool World::load_scene(int build_index) {
  if (build_index < 0 || build_index >= scenes_.count()) {
    log_->error("Scene at build position " + std::to_string(build_index) + " couldn't be loaded");
    return false;
  }
  pending_scene_ = build_index;
  return true;
}

void World::load_scene_now(int build_index) {
  if (!load_scene(build_index)) return;
  perform_scene_load();
}

void World::perform_scene_load() {
  const auto began = std::chrono::steady_clock::now();
  const int index = *pending_scene_;
  pending_scene_.reset();
  for (Object* root : roots()) {
    if (!root->kept_across_loads_) destroy(*root);
  }
  flush_destruction();
  // A calm moment: the frame is a long one anyway, and what the scene wrote, to its last
  // on_destroy, is in the file before the next one starts.
  store_->flush();
  scene_index_ = index;
  scene_name_ = scenes_.name(index);
  time_.level_time = 0.0;
  building([&] { scenes_.builder(index)(*this); });
  last_scene_load_seconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  scene_just_loaded_ = true;
}

// ---- the frame --------------------------------------------------------------------------------

void World::frame(double real_dt) {
  using Clock = std::chrono::steady_clock;
  const auto seconds = [](Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
  };
  const auto began = Clock::now();
  if (input_hook_) input_hook_(*this);
  time_.frame_count += 1;
  time_.unscaled_delta_time = static_cast<float>(real_dt);
  time_.delta_time = static_cast<float>(real_dt * time_.time_scale);
  time_.real_time += real_dt;
  time_.game_time += static_cast<double>(time_.delta_time);
  time_.level_time += static_cast<double>(time_.delta_time);
  if (!audio_->paused()) audio_->advance(real_dt);

  main_thread_queue_.run_posted();
  store_->poll();
  const auto start_began = Clock::now();
  run_start_phase();
  // A scene's scripts build much of it in their start steps, the frame after the load. Once
  // they have, what the old scene and the building freed goes back to the system.
  if (std::exchange(scene_just_loaded_, false)) {
    release_free_heap();
    last_scene_load_seconds_ += seconds(start_began, Clock::now());
  }
  const auto physics_began = Clock::now();
  run_fixed_steps();
  const auto physics_ended = Clock::now();
  run_update(&Component::update, Component::kUpdateHook);
  run_due_timed_calls();
  resume_routines(false);
  run_update(&Component::late_update, Component::kLateUpdateHook);
  const auto gui_began = Clock::now();
  run_gui();
  const auto draw_began = Clock::now();
  ui_drawing_ = 0.0;
  const double draw_cpu_began = draw_hook_ ? thread_cpu_seconds() : 0.0;
  if (draw_hook_) draw_hook_(*this);
  const double draw_cpu = draw_hook_ ? thread_cpu_seconds() - draw_cpu_began : 0.0;
  const auto draw_ended = Clock::now();
  resume_routines(true);
  flush_destruction();
  const auto load_began = Clock::now();
  if (pending_scene_) perform_scene_load();
  input_.end_frame();
  const auto ended = Clock::now();

  const double drawing = seconds(draw_began, draw_ended);
  timings_.physics = seconds(physics_began, physics_ended);
  timings_.ui = seconds(gui_began, draw_began) + std::min(ui_drawing_, drawing);
  timings_.drawing = drawing - std::min(ui_drawing_, drawing);
  timings_.drawing_waiting = std::clamp(drawing - draw_cpu, 0.0, timings_.drawing);
  timings_.present = timings_.present_waiting = 0.0;
  timings_.scene_load = seconds(load_began, ended);
  timings_.logic = seconds(began, ended) - timings_.physics - seconds(gui_began, draw_ended);
}

void World::run_frames(int count, double frame_dt) {
  for (int i = 0; i < count && !quit_requested_; ++i) frame(frame_dt);
}

void World::run_start_phase() {
  for (int pass = 0; pass < kMaxCascade; ++pass) {
    bool any = false;
    // Index loop: a start step may create components, which join the end of the list.
    for (std::size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i];
      if (c->started_ || !c->is_active_and_enabled()) continue;
      c->started_ = true;
      any = true;
      c->start();
    }
    if (!any) return;
  }
}

void World::run_fixed_steps() {
  fixed_accumulator_ += static_cast<double>(time_.delta_time);
  const double step = time_.fixed_delta_time;
  int steps = 0;
  while (fixed_accumulator_ + kClockTolerance >= step && steps < kMaxFixedStepsPerFrame) {
    fixed_accumulator_ -= step;
    ++steps;
    run_update(&Component::fixed_update, Component::kFixedUpdateHook);
    if (fixed_stepper_) fixed_stepper_->step(time_.fixed_delta_time);
  }
  if (steps == kMaxFixedStepsPerFrame) fixed_accumulator_ = 0.0;
}

void World::run_update(void (Component::*step)(), std::uint8_t hook) {
  // Components created during the step have not started and are skipped until next frame.
  const std::size_t count = components_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (!(c->unused_hooks_ & hook) && c->started_ && c->is_active_and_enabled()) (c->*step)();
  }
}

void World::run_gui() {
  gui_.begin_frame();
  const std::size_t count = components_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (!(c->unused_hooks_ & Component::kGuiHook) && c->started_ && c->is_active_and_enabled()) c->on_gui(gui_);
  }
}

void World::request_quit() {
  if (quit_requested_) return;
  const std::size_t count = components_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (c->is_active_and_enabled()) c->application_quit();
  }
  // What the components wrote on their way out is in the file before the app ends.
  store_->flush();
  quit_requested_ = true;
}

void World::set_application_paused(bool paused) {
  if (paused == application_paused_) return;
  application_paused_ = paused;
  // Nothing plays while the player is away; the fight's own pause is the game's to make.
  audio_->set_paused(paused);
  const std::size_t count = components_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (c->is_active_and_enabled()) c->application_pause(paused);
  }
  // An app in the background may be ended without notice: what it wrote goes to the file now.
  if (paused) store_->flush();
}

// ---- timed calls ------------------------------------------------------------------------------

void World::invoke(Component& owner, std::function<void()> fn, float delay_seconds) {
  timed_calls_.push_back({Handle<Component>(owner), time_.game_time + static_cast<double>(delay_seconds),
                          next_call_order_++, std::move(fn)});
}

void World::cancel_invokes_of(const Component& owner) {
  std::erase_if(timed_calls_, [&](const TimedCall& call) { return call.owner.get() == &owner; });
}

void World::run_due_timed_calls() {
  // Calls made by the calls of this pass wait for the next frame; else a call that schedules
  // itself again with no delay would never let the frame end.
  const std::uint64_t made_before = next_call_order_;
  for (;;) {
    auto due = timed_calls_.end();
    for (auto it = timed_calls_.begin(); it != timed_calls_.end(); ++it) {
      if (it->order >= made_before || it->due > time_.game_time + kClockTolerance) continue;
      if (due == timed_calls_.end() || it->due < due->due || (it->due == due->due && it->order < due->order)) due = it;
    }
    if (due == timed_calls_.end()) return;
    TimedCall call = std::move(*due);
    timed_calls_.erase(due);
    Component* owner = call.owner.get();
    if (owner && !owner->destroyed_ && !owner->object_->destroyed_) call.fn();
  }
}

// ---- routines ---------------------------------------------------------------------------------

RoutineId World::start_routine(Component& owner, Routine routine) {
  Routine::Handle handle = routine.release();
  if (!handle) return 0;
  if (owner.destroyed_ || owner.object_->destroyed_ || !owner.object_->active_in_hierarchy()) {
    log_->error("Coroutine couldn't be started because the game object '" + owner.object_->name() + "' is inactive!");
    handle.destroy();
    return 0;
  }
  handle.promise().scheduler = this;
  // An entry of a routine that ended is reused, so starting one in a steady game allocates nothing.
  std::unique_ptr<RunningRoutine> entry;
  if (spare_routines_.empty()) {
    entry = std::make_unique<RunningRoutine>();
  } else {
    entry = std::move(spare_routines_.back());
    spare_routines_.pop_back();
  }
  entry->id = next_routine_id_++;
  entry->owner = &owner;
  entry->handle = handle;
  RunningRoutine& ref = *entry;
  routines_.push_back(std::move(entry));
  const RoutineId id = ref.id;
  resume(ref);  // runs at once up to its first wait
  return id;
}

void World::stop_routine(RoutineId id) {
  for (auto& r : routines_) {
    if (r->id == id) r->stopped = true;
  }
}

void World::stop_routines_of(const Component& owner) {
  for (auto& r : routines_) {
    if (r->owner == &owner) r->stopped = true;
  }
}

std::size_t World::running_routine_count() const {
  return static_cast<std::size_t>(std::count_if(
      routines_.begin(), routines_.end(), [](const auto& r) { return !r->stopped && r->handle && !r->handle.done(); }));
}

bool World::routine_due(const RunningRoutine& routine, bool end_of_frame) const {
  const Wait& wait = routine.handle.promise().wait;
  switch (wait.kind) {
    case WaitKind::none: return !end_of_frame;
    case WaitKind::game_time: return !end_of_frame && time_.game_time + kClockTolerance >= wait.deadline;
    case WaitKind::real_time: return !end_of_frame && time_.real_time + kClockTolerance >= wait.deadline;
    case WaitKind::next_frame: return !end_of_frame && time_.frame_count > wait.after_frame;
    case WaitKind::end_of_frame: return end_of_frame;
    case WaitKind::until: return !end_of_frame && wait.condition && wait.condition();
  }
  return false;
}

void World::resume(RunningRoutine& routine) {
  routine.running = true;
  routine.handle.promise().wait = Wait{};
  routine.handle.resume();
  routine.running = false;
  if (auto failure = routine.handle.promise().failure) {
    routine.stopped = true;
    try {
      std::rethrow_exception(failure);
    } catch (const std::exception& e) {
      log_->error("Routine of " + std::string(routine.owner->class_name()) + " failed: " + e.what());
    } catch (...) {
      log_->error("Routine of " + std::string(routine.owner->class_name()) + " failed");
    }
  }
  if (routine.handle.done()) routine.stopped = true;
}

void World::resume_routines(bool end_of_frame) {
  // Routines started during this pass have run up to their first wait already; they are not
  // resumed again in the same pass.
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count; ++i) {
    RunningRoutine& r = *routines_[i];
    if (r.stopped || r.running) continue;
    const Object& owner_object = *r.owner->object_;
    if (r.owner->destroyed_ || owner_object.destroyed_ || !owner_object.active_in_hierarchy()) continue;
    if (routine_due(r, end_of_frame)) resume(r);
  }
  sweep_routines();
}

void World::sweep_routines() {
  std::size_t kept = 0;
  for (auto& r : routines_) {
    if (!r->stopped || r->running) {
      routines_[kept++] = std::move(r);
      continue;
    }
    r->handle.destroy();
    *r = RunningRoutine{};
    spare_routines_.push_back(std::move(r));
  }
  routines_.resize(kept);
}

// ---- destruction ------------------------------------------------------------------------------

void World::flush_destruction() {
  // The lists and marks below keep their storage from flush to flush, so a frame in which things
  // die and go allocates nothing for it.
  for (int pass = 0; pass < kMaxCascade && (!pending_destroy_.empty() || !pending_component_destroy_.empty()); ++pass) {
    std::vector<Component*>& dying = dying_;
    std::vector<Object*>& dying_objects = dying_objects_;
    dying.clear();
    dying_objects.clear();
    // Each component and object once, in the order first met: the components destroyed on their
    // own, then each destroyed object with its components, then its children (a child may have
    // been destroyed before its parent).
    const auto take = [&](Component* c) {
      if (c->freeing_) return;
      c->freeing_ = true;
      dying.push_back(c);
    };
    for (Component* c : pending_component_destroy_) take(c);
    pending_component_destroy_.clear();
    for (Object* root : pending_destroy_) {
      collect_stack_.push_back(root);
      while (!collect_stack_.empty()) {
        Object& o = *collect_stack_.back();
        collect_stack_.pop_back();
        if (o.freeing_) continue;
        o.freeing_ = true;
        dying_objects.push_back(&o);
        for (auto& c : o.components_) take(c.get());
        for (auto child = o.children_.rbegin(); child != o.children_.rend(); ++child) collect_stack_.push_back(*child);
      }
    }
    pending_destroy_.clear();

    for (Component* c : dying) {
      c->destroyed_ = true;
      c->object_->forget_lookups();
      stop_routines_of(*c);
      notify_disabled(*c);
    }
    for (Component* c : dying) {
      if (c->awoken_) c->on_destroy();
    }
    std::erase_if(timed_calls_, [](const TimedCall& call) {
      Component* owner = call.owner.get();
      return !owner || owner->destroyed_;
    });
    sweep_routines();

    // Only what this pass collected is freed: whatever the hooks above destroyed is marked but
    // still waits in the pending lists for its own hooks in the next pass.
    auto freed = [](Component* c) { return c->freeing_ || c->object_->freeing_; };
    std::erase_if(components_, freed);
    component_index_.remove_if(freed);
    // Components destroyed on their own leave their object's list; whole objects go below.
    for (Component* c : dying) {
      Object& o = *c->object_;
      if (o.freeing_) continue;
      std::erase_if(o.components_, [c](const std::unique_ptr<Component>& owned) { return owned.get() == c; });
    }
    for (Object* o : dying_objects) {
      if (o->parent_ && !o->parent_->freeing_) std::erase(o->parent_->children_, o);
    }
    std::erase_if(objects_, [](const std::unique_ptr<Object>& o) { return o->freeing_; });
  }
}

}  // namespace eng
