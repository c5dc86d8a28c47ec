#pragma once
// Developer console commands that play as a player would: each makes the same input event the
// window makes from a device and puts it on the world's input queue, so it takes effect in the
// next frame, headless or in a window. Screen positions are pixels from the top-left corner.

namespace eng {
class InputRouter;
}

namespace app {

class Console;

// touch down|move ID X Y | touch up ID | pad connect|disconnect | pad button NAME down|up |
// pad axis NAME VALUE | key NAME down|up | focus lost|gained | where NAME
void add_input_commands(Console& console, eng::InputRouter& router);

}  // namespace app
