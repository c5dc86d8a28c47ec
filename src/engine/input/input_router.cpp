/*
 * Carries queued device events into the world's Input, in the order they came. deliver() empties
 * the queue and apply() handles each event: pointer presses reach the UI first, so that the touch
 * or click can be marked as the UI's, and the menu focus may take a key or pad press before the
 * game sees it. Names of keys, mouse buttons and wheel turns that are left over become actions in
 * key(), through the bindings. Between events the router remembers where each finger is and which
 * way the stick is held.
 */
#include "engine/input/input_router.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"

namespace eng {

namespace {
std::string mouse_key_name(int button) {
  switch (button) {
    case 0: return "mouseleft";
    case 1: return "mousemiddle";
    case 2: return "mouseright";
    // Further buttons count from 1 in their names: id 3 is "mouse4".
    default: return "mouse" + std::to_string(button + 1);
  }
}
}  // namespace

InputRouter::InputRouter(World& world) : world_(world), ui_(world), focus_(world, ui_) {}

void InputRouter::deliver() {
  // Even an empty deque allocates; most frames bring no events.
  if (queue_.empty()) return;
  // Events pushed while these are applied (none today) wait for the next frame.
  std::deque<InputEvent> events;
  events.swap(queue_);
  for (const InputEvent& e : events) apply(e);
}

void InputRouter::key(const std::string& name, bool down) {
  Input& input = world_.input();
  if (down) input.set_key_name_down(name);
  for (Key action : bindings_.actions_for(name)) {
    if (down) {
      // A held key that repeats must not become a fresh press, since press_key() marks one each
      // time.
      if (!input.key(action)) input.press_key(action);
    } else {
      input.release_key(action);
    }
  }
}

// True means the menu focus used the press and the game must not get it. The back action is looked
// up in the bindings before the fixed names, so a key bound to back goes back even if it is also
// an arrow or return.
bool InputRouter::focus_takes_key(const std::string& name) {
  using D = MenuFocus::Direction;
  if (world_.input().key_listened()) return false;
  const std::vector<Key> actions = bindings_.actions_for(name);
  if (std::find(actions.begin(), actions.end(), Key::back) != actions.end()) return focus_.back();
  if (name == "up") return focus_.move(D::up);
  if (name == "down") return focus_.move(D::down);
  if (name == "left") return focus_.move(D::left);
  if (name == "right") return focus_.move(D::right);
  if (name == "return" || name == "keypadenter") return focus_.accept();
  return false;
}

bool InputRouter::focus_takes_pad_button(const std::string& name) {
  using D = MenuFocus::Direction;
  if (world_.input().key_listened()) return false;
  if (name == "dpup") return focus_.move(D::up);
  if (name == "dpdown") return focus_.move(D::down);
  if (name == "dpleft") return focus_.move(D::left);
  if (name == "dpright") return focus_.move(D::right);
  if (name == "a") return focus_.accept();
  if (name == "b") return focus_.back();
  return false;
}

void InputRouter::stick_moves_focus() {
  using D = MenuFocus::Direction;
  const Input& input = world_.input();
  const float x = input.pad_axis("leftx");
  const float y = input.pad_axis("lefty");  // down is positive
  // Pushed well over to count, let nearly back to count again: a wobbling stick moves once.
  if (std::max(std::abs(x), std::abs(y)) < 0.3f) {
    stick_held_.reset();
    return;
  }
  // Between the two limits nothing changes. A stick going 0.7, 0.5, 0.65 to the right moves the
  // focus once; it has to drop below 0.3 before another push to the right counts.
  if (std::max(std::abs(x), std::abs(y)) < 0.6f) return;
  // The axis pushed further decides, and a tie goes to the vertical one: x 0.7 with y -0.7 is up.
  const D way = std::abs(x) > std::abs(y) ? (x > 0.0f ? D::right : D::left) : (y > 0.0f ? D::down : D::up);
  if (stick_held_ == way) return;
  // Remembered even while a control listens for a key, so a push made then does not move the focus
  // once the listener is gone.
  stick_held_ = way;
  if (!input.key_listened()) focus_.move(way);
}

void InputRouter::apply(const InputEvent& event) {
  Input& input = world_.input();
  using T = InputEvent::Type;
  // A copy, because a finger event without a position gets the finger's last one filled in.
  InputEvent e = event;
  if (!e.positioned) {
    auto it = fingers_.find(e.id);
    if (it == fingers_.end()) return;  // a finger that is not down cannot lift
    e.position = it->second;
  }
  switch (e.type) {
    case T::finger_down:
      focus_.hide();
      fingers_[e.id] = e.position;
      // The UI has to hear of the press before captured() is asked, as the answer is stored with
      // the touch.
      ui_.pointer_down(e.id, e.position);
      input.begin_touch(e.id, e.position, ui_.captured(e.id));
      break;
    case T::finger_move:
      if (!fingers_.contains(e.id)) return;
      fingers_[e.id] = e.position;
      ui_.pointer_move(e.id, e.position);
      input.move_touch(e.id, e.position);
      break;
    case T::finger_up:
      fingers_.erase(e.id);
      ui_.pointer_up(e.id, e.position);
      input.end_touch(e.id, false);
      break;
    case T::finger_cancel:
      fingers_.erase(e.id);
      ui_.pointer_cancel(e.id);
      input.end_touch(e.id, true);
      break;
    case T::mouse_motion:
      // Added rather than set, so all motion events of a frame count. This holds for a captured
      // pointer too, whose position stays where it was.
      input.add_axis("Mouse X", e.motion.x);
      input.add_axis("Mouse Y", e.motion.y);
      if (!input.pointer_locked()) {
        input.set_mouse_position(e.position);
        // The UI hears of motion only during a press with the primary button. The mouse is pointer
        // 0; fingers count from 1.
        if (input.mouse_button(0)) ui_.pointer_move(0, e.position);
      }
      break;
    case T::mouse_button: {
      const bool free = !input.pointer_locked();
      if (free) input.set_mouse_position(e.position);
      if (e.id == 0 && free) {
        if (e.down) {
          focus_.hide();
          ui_.pointer_down(0, e.position);
        } else {
          ui_.pointer_up(0, e.position);
        }
      }
      const bool was_on_ui = input.mouse_on_ui();
      input.set_mouse_button(e.id, e.down);
      if (e.id == 0 && e.down) {
        // Comes after set_mouse_button(), which forgets the pressed object on a fresh press and
        // would wipe out what the picker found.
        input.set_mouse_on_ui(free && ui_.captured(0));
        if (free && picker_) input.set_pressed_object(picker_(e.position));
      }
      // A click on a button is the button's: it is no shot.
      const bool on_ui = e.id == 0 && (e.down ? input.mouse_on_ui() : was_on_ui);
      // A release is passed on even when the press was the UI's; releasing an action that is not
      // held changes nothing.
      if (!on_ui || !e.down) key(mouse_key_name(e.id), e.down);
      break;
    }
    case T::mouse_wheel: {
      // A notch is a key tapped within the frame: the wheel has nothing to hold down.
      if (e.value == 0.0f) break;
      const std::string name = e.value > 0.0f ? "wheelup" : "wheeldown";
      // After both calls the action is no longer held but still reads as gone down until the
      // frame's end. Only the sign counts: a value of 3 is one tap.
      key(name, true);
      key(name, false);
      break;
    }
    case T::key: {
      const std::string name = normalize_key_name(e.name);
      // Only presses are offered to the focus, so a release always reaches key() and an action
      // pressed earlier cannot stay held.
      if (e.down && focus_takes_key(name)) break;
      key(name, e.down);
      break;
    }
    case T::pad_added: input.set_pad_connected(true); break;
    case T::pad_removed: input.set_pad_connected(false); break;
    case T::pad_button:
      // Connecting clears held buttons and axes, so it has to happen before this event's button is
      // stored.
      if (!input.pad_connected()) input.set_pad_connected(true);
      if (e.down && focus_takes_pad_button(e.name)) break;
      input.set_pad_button(e.name, e.down);
      // The gamepad's start button pauses a fight, as the pause key does.
      if (e.name == "start") {
        if (e.down) {
          input.press_key(Key::pause);
        } else {
          input.release_key(Key::pause);
        }
      }
      break;
    case T::pad_axis:
      if (!input.pad_connected()) input.set_pad_connected(true);
      input.set_pad_axis(e.name, e.value);
      // Called once the new value is stored, because it reads both stick axes back from the input.
      if (e.name == "leftx" || e.name == "lefty") stick_moves_focus();
      break;
    case T::focus:
      input.set_focus(e.down);
      world_.set_application_paused(!e.down);
      break;
    case T::resized:
      // A size with a zero or negative side is dropped and the last one stays.
      if (e.width > 0 && e.height > 0) {
        world_.screen().width = e.width;
        world_.screen().height = e.height;
      }
      break;
  }
}

}  // namespace eng
