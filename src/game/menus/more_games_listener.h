#pragma once
// The more-games panel: each control opens its own address; the close control removes the panel.

#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace game {

class MoreGamesListener : public eng::Script<MoreGamesListener> {
 public:
  static constexpr std::string_view kClassName = "MoreGamesListener";
  static void bind_operations(eng::OperationTable& ops);

  // Destroys the panel, without sound.
  void CloseMoreGames();
  // Plays "buttonclick" and opens Url in the system browser.
  void RateUsUrl(const std::string& Url);
};

}  // namespace game
