#pragma once
// An event of an ad network: any number of handlers, each called in the order it was connected.

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

template <class... Args>
class AdSignal {
 public:
  using Handler = std::function<void(Args...)>;

  // Adds a handler; it hears every later emit.
  void connect(Handler handler) { handlers_.push_back(std::move(handler)); }
  // Calls every handler with the event's values.
  void emit(Args... args) const {
    // Copy: a handler may connect another while the event is being delivered.
    const std::vector<Handler> copy = handlers_;
    for (const Handler& handler : copy) handler(args...);
  }
  std::size_t handler_count() const { return handlers_.size(); }

 private:
  std::vector<Handler> handlers_;
};

}  // namespace platform
