/*
 * Resets the shared static state and exposes it as a table of named text readers and writers. The
 * table's closures work on the static fields themselves, so a read gives the present value and an
 * accepted write changes the game state at once.
 */
#include "game/core/constants.h"

#include <charconv>

namespace game {

// These values repeat the initialisers in the class, so a default changed there must be changed
// here too.
void Constants::reset_to_initial() {
  gunsImagesArray = {};
  energyToReduce = 0;
  selectedMode = 0;
  selectedChapter = 0;
  allEnemiesDead = false;
  enemiesLeft = 0;
  sceneToLoad = 0;
  selectedLevel = 0;
  currentWeapon = 0;
}

namespace {

bool parse_int(std::string_view text, std::int32_t& out) {
  std::int32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check rejects trailing text such as "12x", and empty text fails as well. The field is
  // assigned only after both tests, so a refused value leaves it unchanged.
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  out = value;
  return true;
}

ConstantsField int_field(std::string_view name, std::int32_t& field) {
  // Both closures keep a reference to the field, so it must outlive the table, as static members
  // do.
  return {name, [&field] { return std::to_string(field); },
          [&field](std::string_view text) { return parse_int(text, field); }};
}

std::string describe_sprites() {
  std::string out = "[";
  for (std::size_t i = 0; i < Constants::gunsImagesArray.size(); ++i) {
    if (i) out += ", ";
    out += Constants::gunsImagesArray[i].empty() ? "none" : Constants::gunsImagesArray[i];
  }
  return out + "]";
}

}  // namespace

const std::vector<ConstantsField>& constants_fields() {
  static const std::vector<ConstantsField> fields = {
      {"gunsImagesArray", describe_sprites, [](std::string_view) { return false; }},
      int_field("energyToReduce", Constants::energyToReduce),
      int_field("selectedMode", Constants::selectedMode),
      int_field("selectedChapter", Constants::selectedChapter),
      {"allEnemiesDead", [] { return std::string(Constants::allEnemiesDead ? "true" : "false"); },
       [](std::string_view text) {
         if (text != "true" && text != "false") return false;
         Constants::allEnemiesDead = text == "true";
         return true;
       }},
      int_field("enemiesLeft", Constants::enemiesLeft),
      int_field("sceneToLoad", Constants::sceneToLoad),
      int_field("selectedLevel", Constants::selectedLevel),
      int_field("currentWeapon", Constants::currentWeapon),
  };
  return fields;
}

}  // namespace game
