/*
 * Holds the general commands for driving the game and looking into it: pressing buttons, calling
 * operations, running frames, and reading or changing saved values, game state, scenes, sound and
 * the clock. Each handler checks its word count, turns words into typed values with the parsers
 * below, acts on the world or the frame host, and answers with a line of text. A wrong word or a
 * missing target gives an error reply. The handlers keep references to the world and the host, so
 * both must outlive the console.
 */
#include <charconv>
#include <cmath>
#include <ctime>

#include "console/console.h"
#include "engine/audio/audio_backend.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/store/store.h"
#include "engine/text/format.h"
#include "engine/time/clock.h"
#include "engine/ui/widgets.h"
#include "game/audio/audio_manager.h"
#include "game/audio/cue_player.h"
#include "game/core/constants.h"

namespace app {

namespace {

using Args = std::vector<std::string>;

// The whole word must be a number in the range of int: "12a", "+5" and "5000000000" are all
// refused, because from_chars stops early, takes no plus sign, or reports overflow.
bool parse_int(std::string_view text, int& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// "inf" and "nan" are valid input for from_chars, so the finite test is what keeps them out of
// waiting times, saved values and operation arguments.
bool parse_float(std::string_view text, float& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// A console value: an integer, a float with a '.', or "quoted text".
bool parse_value(std::string_view word, eng::StoreValue& value) {
  std::string text;
  // Quotes are tried first, so "12" in quotes is saved as text and not as a number.
  if (unquote(word, text)) {
    value = text;
    return true;
  }
  int i = 0;
  // The dot alone decides the type: 5 becomes an integer and 5.0 a float. 1e3 has no dot and is no
  // integer, so it is refused, and an integer too large for int is not turned into a float.
  if (word.find('.') == std::string_view::npos && parse_int(word, i)) {
    value = static_cast<std::int32_t>(i);
    return true;
  }
  float f = 0.0f;
  if (word.find('.') != std::string_view::npos && parse_float(word, f)) {
    value = f;
    return true;
  }
  return false;
}

// One line on the mixer, then one per cue playing: its gain, pan and distance from the listener.
std::vector<std::string> playing_cue_lines() {
  const game::CuePlayer* cues = game::CuePlayer::Instance.get();
  const eng::SpatialMixer* mixer = cues ? cues->mixer() : nullptr;
  // A missing player and a player without a mixer give the same single line, so the caller needs
  // no error path.
  if (!mixer) return {"cues: no cue player"};
  std::vector<std::string> lines;
  lines.push_back("cues: " + std::to_string(mixer->voices().size()) + " of " + std::to_string(mixer->capacity()) +
                  " voices playing, " + std::to_string(mixer->stolen()) + " stolen, " +
                  std::to_string(mixer->dropped()) + " dropped");
  for (const eng::MixedVoice& v : mixer->voices()) {
    std::string line = "cue " + v.name + ": gain " + eng::format_float(v.gain) + ", pan " + eng::format_float(v.pan);
    // Distance is printed only for a voice with a place in the world; one without is reported as
    // being at the ears.
    line += v.at ? ", distance " + eng::format_float(v.distance) + " m" : std::string(", at the ears");
    line += ", priority " + std::to_string(v.priority);
    lines.push_back(std::move(line));
  }
  return lines;
}

// Text goes back into quotes, so a saved "5" can be told from the integer 5. The last std::get
// throws on any other alternative, so a new kind of StoreValue needs a branch of its own above it.
std::string describe(const eng::StoreValue& value) {
  if (auto* i = std::get_if<std::int32_t>(&value)) return std::to_string(*i);
  if (auto* f = std::get_if<float>(&value)) return eng::format_float(*f);
  return '"' + std::get<std::string>(value) + '"';
}

// The argument for an operation that takes the given kind, from one console word.
bool parse_argument(eng::ArgumentKind kind, const std::string& word, eng::Argument& argument) {
  std::string text;
  switch (kind) {
    // An operation without an argument refuses whatever word is given, and the caller reports that
    // as a mismatch.
    case eng::ArgumentKind::none: return false;
    case eng::ArgumentKind::integer: {
      int v = 0;
      if (!parse_int(word, v)) return false;
      argument = v;
      return true;
    }
    case eng::ArgumentKind::real: {
      float v = 0.0f;
      // Unlike a saved value, a real argument needs no dot, since the operation already fixes its
      // type: 2 is read as 2.0.
      if (!parse_float(word, v)) return false;
      argument = v;
      return true;
    }
    // Quotes are optional here. They are needed only when the text holds spaces, or must itself
    // start with a quote.
    case eng::ArgumentKind::text: argument = unquote(word, text) ? text : word; return true;
  }
  return false;
}

// Names are searched through completely before any label. If one button is labelled Play and a
// later one is named Play, the named one is returned. The match is exact, and the first hit in the
// order of find_components wins.
eng::Button* find_button(eng::World& world, const std::string& name) {
  auto buttons = world.find_components<eng::Button>();
  for (eng::Button* b : buttons) {
    if (b->object().name() == name) return b;
  }
  for (eng::Button* b : buttons) {
    if (b->label() == name) return b;
  }
  return nullptr;
}

// "+1h30m", "-5m", "+2d", "+45s": the shift in seconds.
bool parse_shift(std::string_view text, std::chrono::seconds& out) {
  // The shortest shift is a sign, one digit and a unit, as in "+5m". The sign is required and
  // applies to the whole sum.
  if (text.size() < 3 || (text[0] != '+' && text[0] != '-')) return false;
  const int sign = text[0] == '-' ? -1 : 1;
  long long total = 0;
  std::size_t i = 1;
  while (i < text.size()) {
    long long n = 0;
    std::size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      n = n * 10 + (text[i++] - '0');
      // Checking after each digit stops a long run of digits before n or its product with 86400
      // can overflow.
      if (n > 10'000'000) return false;
    }
    // Each piece needs at least one digit and a unit after it, so "+h" and "+1h30" are both
    // refused.
    if (i == start || i >= text.size()) return false;
    // Units may come in any order and may repeat, as each piece is simply added: "+1h1h" is two
    // hours.
    switch (text[i++]) {
      case 'd': total += n * 86400; break;
      case 'h': total += n * 3600; break;
      case 'm': total += n * 60; break;
      case 's': total += n; break;
      default: return false;
    }
    // Each piece adds at most 10 million days, so refusing here keeps the sum in range.
    if (total > eng::kLongestClockShift.count()) return false;
  }
  // "+1h30m" adds 3600 and 1800 to give 5400, and "-5m" gives -300. The limit was checked on the
  // unsigned sum, so it holds equally in both directions.
  out = std::chrono::seconds(sign * total);
  return true;
}

std::string local_time_text(eng::DateTime when) {
  // The conversion drops fractions of a second, and localtime_r fills a caller's buffer instead of
  // sharing a static one.
  const std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  localtime_r(&t, &local);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
  return buffer;
}

}  // namespace

void add_core_commands(Console& console) {
  eng::World& world = console.world();
  FrameHost& host = console.host();

  console.add("press", "press NAME: presses the first active button named NAME, else labelled NAME",
              [&world](const Args& args) {
                if (args.size() != 1) return Reply::error("usage: press NAME");
                std::string name = args[0];
                // The result can be ignored: without quotes, name keeps the raw word it was given
                // above.
                unquote(args[0], name);
                eng::Button* button = find_button(world, name);
                if (!button) return Reply::error("no active button named or labelled '" + name + "'");
                // Finding the button is not enough; press returns false for one that cannot be
                // used now, and that counts as an error.
                if (!button->press()) return Reply::error("button '" + name + "' is not interactable");
                return Reply::line("pressed " + button->object().name());
              });

  console.add(
      "call", "call CLASS.OPERATION [ARG]: calls a bound operation on the first active CLASS",
      [&world](const Args& args) {
        if (args.empty() || args.size() > 2) return Reply::error("usage: call CLASS.OPERATION [ARG]");
        // The split is at the first dot, so any later dot stays in the operation name.
        const auto dot = args[0].find('.');
        if (dot == std::string::npos) return Reply::error("usage: call CLASS.OPERATION [ARG]");
        const std::string class_name = args[0].substr(0, dot);
        const std::string operation = args[0].substr(dot + 1);
        eng::Component* target = world.find_script(class_name);
        if (!target) return Reply::error("no active " + class_name);
        const eng::OperationTable* ops = target->operations();
        // A component may have no operation table at all, so the pointer is tested before it is
        // used.
        if (!ops || !ops->contains(operation)) return Reply::error(class_name + " has no operation " + operation);
        const eng::ArgumentKind kind = ops->argument_kind(operation);
        eng::Argument argument;
        // The kind comes from the operation, not from the way the word looks. Between them the two
        // tests refuse an argument where none is taken, one of the wrong kind, and a missing one;
        // past them, argument is left at its default only for an operation that takes nothing.
        if (args.size() == 2 && !parse_argument(kind, args[1], argument)) {
          return Reply::error(class_name + "." + operation + " takes " + std::string(eng::argument_kind_name(kind)) +
                              ", not '" + args[1] + "'");
        }
        if (args.size() == 1 && kind != eng::ArgumentKind::none) {
          return Reply::error(class_name + "." + operation + " takes " + std::string(eng::argument_kind_name(kind)));
        }
        if (ops->call(*target, operation, argument) != eng::CallResult::ok) {
          return Reply::error("call " + args[0] + " failed");
        }
        return Reply::line("called " + args[0] + (args.size() == 2 ? " " + args[1] : ""));
      });

  console.add("wait", "wait SECONDS: runs frames for that much real time", [&host](const Args& args) {
    float seconds = 0.0f;
    // Zero is allowed and a negative time is not; the reply gives the number of frames the host
    // really ran.
    if (args.size() != 1 || !parse_float(args[0], seconds) || seconds < 0.0f) {
      return Reply::error("usage: wait SECONDS");
    }
    const int frames = host.run_seconds(seconds);
    return Reply::line("waited " + eng::format_float(seconds) + " s (" + std::to_string(frames) + " frames)");
  });

  console.add("frames", "frames N: runs N frames", [&host](const Args& args) {
    int n = 0;
    if (args.size() != 1 || !parse_int(args[0], n) || n < 0) return Reply::error("usage: frames N");
    host.run_frames(n);
    return Reply::line("ran " + std::to_string(n) + " frames");
  });

  console.add("get", "get KEY: prints the saved value of KEY", [&world](const Args& args) {
    if (args.size() != 1) return Reply::error("usage: get KEY");
    auto value = world.store().lookup(args[0]);
    // An absent key is a normal answer here, not an error, so a script can ask for it without
    // raising the error count.
    return Reply::line(value ? args[0] + " = " + describe(*value) : args[0] + " absent");
  });

  console.add("set", "set KEY VALUE: saves an integer, a float with a '.', or \"quoted text\"",
              [&world](const Args& args) {
                eng::StoreValue value;
                if (args.size() != 2 || !parse_value(args[1], value)) {
                  return Reply::error("usage: set KEY VALUE (an integer, a float with a '.', or \"quoted text\")");
                }
                eng::Store& store = world.store();
                // The write is made inside a group, and the commit below closes it before flush
                // waits for the file. If the commit fails, flush is not called.
                eng::StoreGroup write(store);
                // The variant holds one alternative at a time, so exactly one of these three
                // writes takes place.
                if (auto* i = std::get_if<std::int32_t>(&value)) store.set_int(args[0], *i);
                if (auto* f = std::get_if<float>(&value)) store.set_float(args[0], *f);
                if (auto* s = std::get_if<std::string>(&value)) store.set_string(args[0], *s);
                // The value reads back for this run either way; only a saved one is reported so,
                // once it is in the file.
                if (!write.commit() || !store.flush()) {
                  return Reply::error(args[0] + " = " + describe(value) + " (not saved)");
                }
                return Reply::line(args[0] + " = " + describe(value));
              });

  console.add("flush", "flush: waits until every change so far is in the save file", [&world](const Args& args) {
    if (!args.empty()) return Reply::error("usage: flush");
    if (!world.store().flush()) return Reply::error("not saved: saving has stopped");
    return Reply::line("flushed");
  });

  console.add("has", "has KEY: whether KEY is saved", [&world](const Args& args) {
    if (args.size() != 1) return Reply::error("usage: has KEY");
    return Reply::line(args[0] + (world.store().has_key(args[0]) ? " present" : " absent"));
  });

  console.add("state", "state: prints the game state", [](const Args& args) {
    if (!args.empty()) return Reply::error("usage: state");
    Reply reply;
    for (const auto& field : game::constants_fields())
      reply.lines.push_back(std::string(field.name) + " = " + field.read());
    return reply;
  });

  console.add("let", "let FIELD VALUE: sets a game state field", [](const Args& args) {
    if (args.size() != 2) return Reply::error("usage: let FIELD VALUE");
    for (const auto& field : game::constants_fields()) {
      if (field.name != args[0]) continue;
      // The field itself parses the word and may refuse it. On success the reply reads the field
      // back, so it shows the value now held rather than the word typed.
      if (!field.write(args[1])) return Reply::error("'" + args[1] + "' is not a value for " + args[0]);
      return Reply::line(args[0] + " = " + field.read());
    }
    return Reply::error("no game state field " + args[0]);
  });

  console.add("panels", "panels: lists the active top-level objects and their tags", [&world](const Args& args) {
    if (!args.empty()) return Reply::error("usage: panels");
    Reply reply;
    for (eng::Object* root : world.roots()) {
      // Roots already destroyed can still be in the list, so they are skipped along with the
      // inactive ones.
      if (root->is_destroyed() || !root->active_self()) continue;
      reply.lines.push_back(root->name() + " [" + root->tag() + "]");
    }
    return reply;
  });

  console.add("text", "text NAME: prints the text of the active label NAME", [&world](const Args& args) {
    if (args.size() != 1) return Reply::error("usage: text NAME");
    for (eng::Text* text : world.find_components<eng::Text>()) {
      // With several labels of the same name, the first one found is printed.
      if (text->object().name() == args[0]) return Reply::line(args[0] + ": \"" + text->text + "\"");
    }
    return Reply::error("no active label named '" + args[0] + "'");
  });

  console.add("find", "find TAG: whether an active object carries TAG", [&world](const Args& args) {
    if (args.size() != 1) return Reply::error("usage: find TAG");
    eng::Object* found = world.find_with_tag(args[0]);
    return Reply::line(found ? args[0] + ": found " + found->name() : args[0] + ": not found");
  });

  console.add("open", "open PATH: creates a panel from its menu template", [&world](const Args& args) {
    if (args.size() != 1) return Reply::error("usage: open PATH");
    // The path is checked first because the new panel is used below without a null test.
    if (!world.templates().contains(args[0])) return Reply::error("no template at " + args[0]);
    eng::Object* panel = world.instantiate(args[0]);
    return Reply::line("opened " + panel->name());
  });

  console.add("load", "load SCENE: loads a scene by name at the end of the next frame", [&world](const Args& args) {
    if (args.size() != 1) return Reply::error("usage: load SCENE");
    if (!world.scenes().index_of(args[0])) return Reply::error("no scene named " + args[0]);
    // This only asks for the load. A script has to run frames before it can use anything in the
    // new scene.
    world.load_scene(args[0]);
    return Reply::line("loading " + args[0]);
  });

  console.add("sound",
              "sound: the fight's cues playing, with gain and pan / sound NAME: whether the cue is playing, its "
              "volume, and the global volume",
              [&world](const Args& args) {
                if (args.empty()) return Reply{true, playing_cue_lines()};
                if (args.size() != 1) return Reply::error("usage: sound [NAME]");
                game::AudioManager* audio = game::AudioManager::Instance.get();
                if (!audio) return Reply::error("no audio manager");
                game::Sound* sound = audio->find(args[0]);
                // A sound can be listed without a source, and the source is needed for everything
                // printed below.
                if (!sound || !sound->source) return Reply::error("no sound named " + args[0]);
                std::string line = args[0] + ": " + (sound->source->is_playing() ? "playing" : "stopped") +
                                   ", volume " + eng::format_float(sound->source->volume()) + ", global volume " +
                                   eng::format_float(world.audio().master_volume());
                // The player's music or effects volume, when it is turned down, and a held output.
                if (const float bus = world.audio().bus_volume(sound->source->bus); bus != 1.0f) {
                  // Any bus other than music is reported as effects, so a further bus would need
                  // its own name here.
                  line += std::string(sound->source->bus == eng::AudioBus::music ? ", music" : ", effects") +
                          " volume " + eng::format_float(bus);
                }
                if (world.audio().paused()) line += ", paused";
                return Reply::line(line);
              });

  console.add("clock", "clock +1h30m | -5m: shifts the local clock", [&world](const Args& args) {
    std::chrono::seconds shift{};
    if (args.size() != 1 || !parse_shift(args[0], shift)) return Reply::error("usage: clock +1h30m | -5m");
    world.clock().shift(shift);
    // The time is read after the shift, so the reply already shows the moved clock.
    return Reply::line("clock = " + local_time_text(world.clock().now()));
  });

  console.add("timescale", "timescale: prints the time scale", [&world](const Args& args) {
    if (!args.empty()) return Reply::error("usage: timescale");
    return Reply::line("timescale = " + eng::format_float(world.time().time_scale));
  });

  console.add("quit", "quit: quits as the app would", [&world](const Args& args) {
    if (!args.empty()) return Reply::error("usage: quit");
    // The request returns here, so the command still gets its answer.
    world.request_quit();
    return Reply::line("quitting");
  });
}

}  // namespace app
