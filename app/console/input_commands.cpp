/*
 * Turns the words of a console command into input events and pushes them on the router, and
 * answers questions about what those events led to: the player's pose, an object's rectangle, the
 * menu focus, the rumble. The commands that push check their arguments in full first, so a refused
 * command queues nothing, and an accepted one echoes what it sent. Positions are flipped between
 * the console's top-left origin and the engine's bottom-left one on the way in and on the way out,
 * so a rectangle printed by where can be used to aim touch or mouse. The handlers keep no state of
 * their own; what they read comes from the world and the router at the time of the call.
 */
#include "console/input_commands.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "console/console.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/input_router.h"
#include "engine/text/format.h"
#include "engine/ui/rect_layout.h"
#include "kit/player/camera.h"
#include "kit/player/player_controller.h"

namespace app {

namespace {

using Args = std::vector<std::string>;
using T = eng::InputEvent::Type;

// True only if the whole text is one finite number: "1.5x" stops at the x and fails, and so does
// an empty text. The isfinite test is needed because from_chars also accepts "inf" and "nan". On
// failure out may already have been written ("1.5x" leaves 1.5 in it), so callers must look at the
// result first.
bool parse_number(std::string_view text, float& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// Finger IDs count from 1, so "0" and "-2" are refused. "1.5" fails because the parse stops at the
// point, and a number too large for int fails through ec.
bool parse_finger(std::string_view text, int& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out >= 1;
}

// Leaves down untouched for a word other than these two, which are matched exactly, lower case
// included.
bool parse_state(const std::string& word, bool& down) {
  if (word != "down" && word != "up") return false;
  down = word == "down";
  return true;
}

// Console positions count from the top-left corner, as a player's screen does; the engine's from
// the bottom left.
glm::vec2 from_top_left(eng::World& world, float x, float y) {
  // Only y changes: on a screen 720 high, (100, 50) becomes (100, 670).
  return {x, static_cast<float>(world.screen().height) - y};
}

// Needs the action and the finger ID before anything else, so both words exist once the first
// check has passed. Lifting then takes exactly two words, and pressing or moving exactly four.
Reply touch(Console& console, eng::InputRouter& router, const Args& args) {
  const std::string usage = "usage: touch down|move ID X Y | touch up ID";
  if (args.size() < 2) return Reply::error(usage);
  int id = 0;
  if (!parse_finger(args[1], id)) return Reply::error("finger ID must be a whole number from 1: " + args[1]);
  if (args[0] == "up" || args[0] == "cancel") {
    if (args.size() != 2) return Reply::error(usage);
    eng::InputEvent lift = eng::InputEvent::finger(args[0] == "up" ? T::finger_up : T::finger_cancel, id, {});
    // The event was built with an empty position; clearing this flag marks that as no position at
    // all, so it does not stand for the bottom-left corner.
    lift.positioned = false;
    router.push(std::move(lift));
    return Reply::line("touch " + args[0] + " " + args[1]);
  }
  if ((args[0] != "down" && args[0] != "move") || args.size() != 4) return Reply::error(usage);
  float x = 0.0f;
  float y = 0.0f;
  if (!parse_number(args[2], x) || !parse_number(args[3], y)) return Reply::error("X and Y must be numbers");
  const eng::Screen& screen = console.world().screen();
  // Compared in the console's own coordinates, before the flip, so the message can quote the
  // numbers as typed. The far edges count as on the screen: at 1280x720, "1280 720" passes and
  // "1281 0" does not.
  if (x < 0.0f || y < 0.0f || x > static_cast<float>(screen.width) || y > static_cast<float>(screen.height)) {
    return Reply::error("(" + args[2] + ", " + args[3] + ") is off the " + std::to_string(screen.width) + "x" +
                        std::to_string(screen.height) + " screen");
  }
  router.push(eng::InputEvent::finger(args[0] == "down" ? T::finger_down : T::finger_move, id,
                                      from_top_left(console.world(), x, y)));
  return Reply::line("touch " + args[0] + " " + args[1] + " " + args[2] + " " + args[3]);
}

// Picks the form by the number of words and the first word together, so a known word with the
// wrong count, such as "button a", falls through to the general usage line.
Reply pad(eng::InputRouter& router, const Args& args) {
  if (args.size() == 1 && (args[0] == "connect" || args[0] == "disconnect")) {
    router.push(eng::InputEvent::of(args[0] == "connect" ? T::pad_added : T::pad_removed));
    return Reply::line("pad " + args[0] + "ed");
  }
  if (args.size() == 3 && args[0] == "button") {
    bool down = false;
    // The name is tested before the state, so a misspelt button gets its own message even when the
    // state is wrong too.
    if (!eng::is_pad_button_name(args[1])) return Reply::error("no gamepad button named '" + args[1] + "'");
    if (!parse_state(args[2], down)) return Reply::error("usage: pad button NAME down|up");
    router.push(eng::InputEvent::pad_button(args[1], down));
    return Reply::line("pad button " + args[1] + " " + args[2]);
  }
  if (args.size() == 3 && args[0] == "axis") {
    float value = 0.0f;
    if (!eng::is_pad_axis_name(args[1])) return Reply::error("no gamepad axis named '" + args[1] + "'");
    // The range is tested only after a successful parse. parse_number has already refused NaN,
    // which would pass both comparisons.
    if (!parse_number(args[2], value) || value < -1.0f || value > 1.0f) {
      return Reply::error("axis value must be a number from -1 to 1: " + args[2]);
    }
    router.push(eng::InputEvent::pad_axis(args[1], value));
    return Reply::line("pad axis " + args[1] + " " + args[2]);
  }
  return Reply::error("usage: pad connect|disconnect | pad button NAME down|up | pad axis NAME VALUE");
}

// The normalized name is what gets pushed and echoed, so the reply shows which key the typed word
// was taken for. A word that normalizes to nothing gets the usage line.
Reply key(eng::InputRouter& router, const Args& args) {
  bool down = false;
  if (args.size() != 2 || !parse_state(args[1], down)) return Reply::error("usage: key NAME down|up");
  const std::string name = eng::normalize_key_name(args[0]);
  if (name.empty()) return Reply::error("usage: key NAME down|up");
  router.push(eng::InputEvent::key_event(name, down));
  return Reply::line("key " + name + " " + args[1]);
}

Reply focus(eng::InputRouter& router, const Args& args) {
  if (args.size() != 1 || (args[0] != "lost" && args[0] != "gained")) return Reply::error("usage: focus lost|gained");
  router.push(eng::InputEvent::of(T::focus, args[0] == "gained"));
  return Reply::line("focus " + args[0]);
}

// Rounds to the nearest whole pixel, halves away from zero: 12.5 prints as 13, where a plain cast
// would give 12.
std::string pixels(float v) { return std::to_string(static_cast<int>(std::lround(v))); }

// Finds active objects only, and only those with a RectLayout have a rectangle to print.
Reply where(Console& console, const Args& args) {
  if (args.size() != 1) return Reply::error("usage: where NAME");
  eng::World& world = console.world();
  eng::Object* object = world.find(args[0]);
  if (!object) return Reply::error("no active object named '" + args[0] + "'");
  auto* layout = object->get_component<eng::RectLayout>();
  if (!layout) return Reply::error("'" + args[0] + "' has no place on screen");
  const eng::Screen& screen = world.screen();
  const eng::Rect r = layout->screen_rect(static_cast<float>(screen.width), static_cast<float>(screen.height));
  // r.y is the bottom edge, so the top edge is r.y + r.height, measured down from the top of the
  // screen. With a screen 720 high, a rectangle at y 20 and 100 high gives 720 - 120 = 600.
  const float top = static_cast<float>(screen.height) - (r.y + r.height);
  return Reply::line(args[0] + ": " + pixels(r.x) + " " + pixels(top) + " " + pixels(r.width) + " " + pixels(r.height));
}

std::string fixed1(float v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(v));
  return buffer;
}

// Only a missing player is an error. Without a PlayerController the pitch prints as 0.0 and the
// stance as standing, and without a tagged camera that has a kit::Camera the fov prints as 0.0.
Reply player(Console& console) {
  eng::Object* player = console.world().find_with_tag("Player");
  if (!player) return Reply::error("no player in this scene");
  const glm::vec3 p = player->world_position();
  const glm::vec3 forward = player->transform().rotation * glm::vec3(0, 0, -1);
  // Yaw in degrees clockwise from the level's -z axis, as a compass turns.
  const float yaw = glm::degrees(std::atan2(forward.x, -forward.z));
  float pitch = 0.0f;
  bool crouching = false;
  if (auto* controller = player->get_component<kit::PlayerController>()) {
    pitch = controller->pitch_degrees();
    crouching = controller->crouching();
  }
  float fov = 0.0f;
  if (eng::Object* camera = console.world().find_with_tag("MainCamera")) {
    if (auto* c = camera->get_component<kit::Camera>()) fov = c->field_of_view;
  }
  return Reply::line("player: position " + fixed1(p.x) + " " + fixed1(p.y) + " " + fixed1(p.z) + " yaw " + fixed1(yaw) +
                     " pitch " + fixed1(pitch) + " fov " + fixed1(fov) + (crouching ? " crouching" : " standing"));
}

// Tries the wheel and move forms first; what is left must be a button with two or four words.
// "mouse move 5" therefore reaches the button part and is refused there, as move names no button.
Reply mouse(Console& console, eng::InputRouter& router, const Args& args) {
  const std::string usage = "usage: mouse move DX DY | mouse wheel up|down | mouse left|right|middle down|up [X Y]";
  if (args.size() == 2 && args[0] == "wheel" && (args[1] == "up" || args[1] == "down")) {
    eng::InputEvent e = eng::InputEvent::of(T::mouse_wheel);
    e.value = args[1] == "up" ? 1.0f : -1.0f;
    router.push(std::move(e));
    return Reply::line("mouse wheel " + args[1]);
  }
  if (args.size() == 3 && args[0] == "move") {
    float dx = 0.0f;
    float dy = 0.0f;
    if (!parse_number(args[1], dx) || !parse_number(args[2], dy)) return Reply::error(usage);
    eng::InputEvent e = eng::InputEvent::of(T::mouse_motion);
    e.motion = {dx, -dy};  // screen pixels grow downwards; the engine's y grows upwards
    // An absolute position goes along with the motion, so motion must be set first. From (100,
    // 200), "mouse move 10 5" gives motion (10, -5) and position (110, 195).
    e.position = console.world().input().mouse_position() + e.motion;
    router.push(std::move(e));
    return Reply::line("mouse move " + args[1] + " " + args[2]);
  }
  if (args.size() != 2 && args.size() != 4) return Reply::error(usage);
  // Stays -1 for a word that names no button, which the check below turns into the usage line.
  // Middle is 1 and right is 2, not the order of the usage text.
  int button = -1;
  if (args[0] == "left") button = 0;
  if (args[0] == "middle") button = 1;
  if (args[0] == "right") button = 2;
  bool down = false;
  if (button < 0 || !parse_state(args[1], down)) return Reply::error(usage);
  eng::InputEvent e = eng::InputEvent::of(T::mouse_button, down);
  e.id = button;
  // Without X and Y the button acts where the mouse already is; the four-word form replaces this
  // below.
  e.position = console.world().input().mouse_position();
  if (args.size() == 4) {
    float x = 0.0f;
    float y = 0.0f;
    if (!parse_number(args[2], x) || !parse_number(args[3], y)) return Reply::error(usage);
    e.position = from_top_left(console.world(), x, y);
  }
  router.push(std::move(e));
  return Reply::line("mouse " + args[0] + " " + args[1]);
}

// The control the menu focus frames, by its object's name and its panel's.
Reply menu_focus(const eng::InputRouter& router) {
  const eng::Component* focused = router.focus().shown();
  if (!focused) return Reply::line("menu focus: none");
  // Climbs to the topmost ancestor, whose name is printed as the panel. A focused object without a
  // parent is its own panel.
  const eng::Object* panel = &focused->object();
  while (panel->parent()) panel = panel->parent();
  return Reply::line("menu focus: " + focused->object().name() + " on " + panel->name());
}

// Taking the rumble uses it up, so asking twice in a row gives "none" the second time unless the
// game asked for more in between.
Reply rumble(Console& console) {
  const eng::Input::Rumble r = console.world().input().take_rumble();
  if (r.strength <= 0.0f) return Reply::line("rumble: none");
  return Reply::line("rumble: strength " + eng::format_float(r.strength) + " for " + eng::format_float(r.seconds) +
                     " s");
}

}  // namespace

// The commands hold references to console and router, so both must outlive the last command that
// runs.
void add_input_commands(Console& console, eng::InputRouter& router) {
  console.add("touch", "touch down|move ID X Y | touch up ID: a finger on the screen (pixels from the top left)",
              [&console, &router](const Args& args) { return touch(console, router, args); });
  console.add("pad",
              "pad connect|disconnect | pad button NAME down|up | pad axis NAME VALUE: the gamepad (SDL's names)",
              [&router](const Args& args) { return pad(router, args); });
  console.add("key", "key NAME down|up: a key (w, space, escape, leftalt, mouseleft, ...)",
              [&router](const Args& args) { return key(router, args); });
  console.add("focus", "focus lost|gained: the window loses or gets the focus (the app goes to the background)",
              [&router](const Args& args) { return focus(router, args); });
  console.add("mouse",
              "mouse move DX DY | mouse wheel up|down | mouse left|right|middle down|up [X Y]: the mouse (pixels from "
              "the top left)",
              [&console, &router](const Args& args) { return mouse(console, router, args); });
  console.add("menufocus", "menufocus: the control the D-pad and arrow keys have focused in the menus, and its panel",
              [&router](const Args&) { return menu_focus(router); });
  console.add("rumble", "rumble: the shake the game asked of the gamepad or phone since the last look, taking it",
              [&console](const Args&) { return rumble(console); });
  console.add("player", "player: the player's position, yaw and pitch (degrees)",
              [&console](const Args&) { return player(console); });
  console.add("where", "where NAME: the active object's rectangle on screen as X Y W H (pixels from the top left)",
              [&console](const Args& args) { return where(console, args); });
}

}  // namespace app
