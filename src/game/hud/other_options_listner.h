#pragma once
// The rescue options panel ("Menus/OtherOptions", tag "OtherOptionsPanel"), opened from the HUD
// with the clock stopped. Its watch-for-health and NoAds buttons only answer "No Ad avalible";
// its close button resumes play.

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace eng {
class Object;
}

namespace game {

class OtherOptionsListner : public eng::Script<OtherOptionsListner> {
 public:
  static constexpr std::string_view kClassName = "OtherOptionsListner";
  static void bind_operations(eng::OperationTable& ops);

  eng::Handle<eng::Object> dialogPanel;

  // Shows "No Ad avalible"; asks for no video.
  void WatchForHealth();
  // Shows "No Ad avalible".
  void NoAds();
  // "back", the clock runs again, the panel closes.
  void CloseOtherOptions();
  // A routine run on the panel: msg in the message box for 2.5 seconds of real time.
  eng::Routine ShowDialogue(std::string msg);
};

}  // namespace game
