// Fuzzes reading an exchange network event text: any text is read without a crash, and a reward
// approval is valid only with a finite amount.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/ads/exchange_event.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const game::ExchangeEvent event = game::parse_exchange_event({reinterpret_cast<const char*>(data), size});
  if (event.reward_valid && (event.kind != game::ExchangeEventKind::reward_approved || !std::isfinite(event.amount)))
    __builtin_trap();
  return 0;
}
