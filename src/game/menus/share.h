#pragma once
// Sharing the game's store address through the Android share sheet, and opening the store page.

#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace game {

class Share : public eng::Script<Share> {
 public:
  static constexpr std::string_view kClassName = "Share";
  static void bind_operations(eng::OperationTable& ops);

  // The engine's Android player class, whose static field "currentActivity" is the activity.
  static constexpr std::string_view kPlayerClass = "org.korvalent.engine.GamePlayer";

  std::string subject = "Korvalent";
  std::string body;  // the store listing address, set by the content

  // Starts the share sequence: at the end of this frame, a new send intent goes to a chooser.
  void OnAndroidTextSharingClick();
  // Opens the store listing page in the system browser.
  void RateUs();

 private:
  eng::Routine share_text();
};

}  // namespace game
