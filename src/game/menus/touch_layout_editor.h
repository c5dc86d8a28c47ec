#pragma once
// The editor of the on-screen controls: every control drawn where it sits; a finger or the mouse
// picks one up and drags it, the buttons make the one picked bigger, smaller, more or less
// opaque, and a reset puts every control back. Each change is saved in the player's settings
// ("touch.NAME") when the finger lifts, so the fight uses it at once.

#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "kit/player/control_settings.h"

namespace eng {
class Text;
}

namespace game {

class TouchLayoutEditor : public eng::Script<TouchLayoutEditor> {
 public:
  static constexpr std::string_view kClassName = "TouchLayoutEditor";
  static void bind_operations(eng::OperationTable& ops);

  eng::Handle<eng::Object> preview;    // the controls as they will sit
  eng::Handle<eng::Object> selection;  // the frame round the control picked
  eng::Handle<eng::Text> selectedText;

  void update() override;

  void Bigger();
  void Smaller();
  void MoreOpaque();
  void LessOpaque();
  void ResetLayout();
  void Close();

  const std::string& selected() const { return selected_; }

 private:
  // The control under a pointer at p (screen pixels), or empty.
  std::string control_at(glm::vec2 p) const;
  kit::TouchPlace place_of(const std::string& name) const;
  void save(const std::string& name, const kit::TouchPlace& place);
  void change_selected(float size_by, float opacity_by);
  void begin_drag(int pointer, glm::vec2 at);
  void drag_to(glm::vec2 at);
  void end_drag();

  std::string selected_ = "FireButton";
  int drag_pointer_ = -1;  // 0 the mouse, a finger's id, or -1
  glm::vec2 grab_offset_{0.0f};
  kit::TouchPlace drag_place_;
};

}  // namespace game
