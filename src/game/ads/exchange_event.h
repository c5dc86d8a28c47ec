#pragma once
// The exchange network's event texts: a keyword, and for a reward approval three fields after
// the keyword's field, "REWARDAPPROVED|<tag>|<amount>|<currency>". The network may wrap the
// keyword in other text; the first keyword found (in the order of ExchangeEventKind) decides.
// Reading never copies or splits more of the text than the fields it needs, whatever its size.

#include <cstddef>
#include <string>
#include <string_view>

namespace game {

enum class ExchangeEventKind { reward_approved, loaded_rewarded, load_rewarded_failed, hidden_rewarded, other };

struct ExchangeEvent {
  ExchangeEventKind kind = ExchangeEventKind::other;
  // For reward_approved: whether the three fields were there with a finite amount, and if not why.
  bool reward_valid = false;
  std::string problem;
  std::string tag;
  double amount = 0.0;
  std::string currency;
};

// The longest piece of an event text that a log line shows.
inline constexpr std::size_t kShownEventBytes = 256;

ExchangeEvent parse_exchange_event(std::string_view text);

}  // namespace game
