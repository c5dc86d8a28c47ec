/*
 * Adds commands that show, change and list the player's settings. A change first checks that the
 * name is defined, then joins the remaining words into one value and hands it to the settings or,
 * for a key binding, to the rebinding code. The settings object is held by reference and must
 * outlive the console.
 */
#include "console/settings_commands.h"

#include "console/console.h"
#include "engine/core/world.h"
#include "engine/settings/settings.h"
#include "game/menus/setting_widgets.h"

namespace app {

namespace {

using Args = std::vector<std::string>;
// Names with this prefix are key bindings; the rest is the action, so "key.Jump" rebinds "Jump".
constexpr std::string_view kKeyPrefix = "key.";

Reply setting(eng::Settings& settings, const Args& args) {
  if (args.empty()) return Reply::error("usage: setting NAME [VALUE]");
  const std::string& name = args[0];
  if (!settings.def(name)) return Reply::error("no setting named '" + name + "' (try settings)");
  if (args.size() > 1) {
    // The rest of the line is the value, so "setting touch.FireButton -170 190 150 0.5" works.
    std::string value;
    for (std::size_t i = 1; i < args.size(); ++i) {
      std::string word = args[i];
      // Quotes are stripped from each word separately. The length check keeps a lone quote mark as
      // it is, while a pair with nothing between them gives an empty word.
      if (word.size() >= 2 && word.front() == '"' && word.back() == '"') word = word.substr(1, word.size() - 2);
      value += (i > 1 ? " " : "") + word;
    }
    std::string why;
    // A key is rebound as the controls panel rebinds it: taken from the action that had it.
    const bool set = name.starts_with(kKeyPrefix)
                         ? game::rebind_key(settings, name.substr(kKeyPrefix.size()), value, &why)
                         : settings.set(name, value, &why);
    if (!set) return Reply::error(why);
  }
  // Reads the value back from the settings, so after a change the reply shows what they now hold,
  // not the text typed.
  return Reply::line(name + " = " + settings.get(name));
}

}  // namespace

void add_settings_commands(Console& console, eng::Settings& settings) {
  console.add("setting", "setting NAME [VALUE]: shows a setting, or changes it (saved at once)",
              [&settings](const Args& args) { return setting(settings, args); });
  console.add("settings", "settings: every setting as name = value", [&settings](const Args&) {
    Reply reply;
    for (const auto& [name, value] : settings.all()) reply.lines.push_back(name + " = " + value);
    return reply;
  });
}

}  // namespace app
