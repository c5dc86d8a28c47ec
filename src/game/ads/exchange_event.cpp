#include "game/ads/exchange_event.h"

#include <charconv>
#include <cmath>

namespace game {

namespace {

constexpr std::string_view kRewardApproved = "REWARDAPPROVED";

bool contains(std::string_view text, std::string_view piece) { return text.find(piece) != std::string_view::npos; }

// A decimal number filling the whole field; infinities and not-a-number are refused.
bool parse_amount(std::string_view field, double& amount) {
  if (field.empty()) return false;
  auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), amount);
  return ec == std::errc() && end == field.data() + field.size() && std::isfinite(amount);
}

// Reads the fields after the one holding the keyword, one bar at a time.
class FieldReader {
 public:
  explicit FieldReader(std::string_view text) : rest_(text) {}
  // The next field, or false once the text has no more.
  bool next(std::string_view& field) {
    if (done_) return false;
    const std::size_t bar = rest_.find('|');
    field = rest_.substr(0, bar);
    if (bar == std::string_view::npos) {
      done_ = true;
    } else {
      rest_.remove_prefix(bar + 1);
    }
    return true;
  }

 private:
  std::string_view rest_;
  bool done_ = false;
};

void read_reward(std::string_view text, ExchangeEvent& event) {
  // The keyword's field is the one holding its first occurrence: everything up to the next bar.
  const std::size_t keyword = text.find(kRewardApproved);
  const std::size_t after_keyword_field = text.find('|', keyword);
  std::string_view tag, amount, currency;
  bool complete = after_keyword_field != std::string_view::npos;
  if (complete) {
    FieldReader fields(text.substr(after_keyword_field + 1));
    complete = fields.next(tag) && fields.next(amount) && fields.next(currency);
  }
  if (!complete) {
    event.problem = "expected tag|amount|currency";
    return;
  }
  if (!parse_amount(amount, event.amount)) {
    event.problem = "amount is not a number";
    return;
  }
  event.reward_valid = true;
  event.tag = std::string(tag);
  event.currency = std::string(currency);
}

}  // namespace

ExchangeEvent parse_exchange_event(std::string_view text) {
  ExchangeEvent event;
  if (contains(text, kRewardApproved)) {
    event.kind = ExchangeEventKind::reward_approved;
    read_reward(text, event);
  } else if (contains(text, "LOADEDREWARDED")) {
    event.kind = ExchangeEventKind::loaded_rewarded;
  } else if (contains(text, "LOADREWARDEDFAILED")) {
    event.kind = ExchangeEventKind::load_rewarded_failed;
  } else if (contains(text, "HIDDENREWARDED")) {
    event.kind = ExchangeEventKind::hidden_rewarded;
  }
  return event;
}

}  // namespace game
