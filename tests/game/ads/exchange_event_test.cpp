/*
 * Checks the reading of exchange event texts and the shortening of long texts for display. An
 * event text gives a kind by keyword and, for an approved reward, a tag, amount and currency split
 * at "|". When those fields cannot be read, the kind is still set and a problem text says why.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/text/format.h"
#include "game/ads/exchange_event.h"

namespace {

using game::ExchangeEventKind;

TEST(ExchangeEventText, KeywordsAndRewardFieldsAreRead) {
  struct Case {
    std::string text;
    ExchangeEventKind kind;
    bool valid;
    double amount;
    std::string problem;
  };
  // A keyword may stand anywhere in the text. With two present, an approved reward wins over
  // HIDDENREWARDED even when it comes second. Too few fields and a bad amount are separate
  // problems: "REWARDAPPROVED|||" has all its fields but an empty amount, and 1e999 is beyond the
  // range of a double.
  const Case cases[] = {
      {"REWARDAPPROVED|bonus|10|Coins", ExchangeEventKind::reward_approved, true, 10.0, ""},
      {"x REWARDAPPROVED y|bonus|2.5|Gems|more", ExchangeEventKind::reward_approved, true, 2.5, ""},
      {"REWARDAPPROVED|bonus|", ExchangeEventKind::reward_approved, false, 0, "expected tag|amount|currency"},
      {"REWARDAPPROVED", ExchangeEventKind::reward_approved, false, 0, "expected tag|amount|currency"},
      {"REWARDAPPROVED|bonus|1e999|Coins", ExchangeEventKind::reward_approved, false, 0, "amount is not a number"},
      {"REWARDAPPROVED|||", ExchangeEventKind::reward_approved, false, 0, "amount is not a number"},
      {"HIDDENREWARDED REWARDAPPROVED", ExchangeEventKind::reward_approved, false, 0, "expected tag|amount|currency"},
      {"LOADEDREWARDED HIDDENREWARDED", ExchangeEventKind::loaded_rewarded, false, 0, ""},
      {"LOADREWARDEDFAILED", ExchangeEventKind::load_rewarded_failed, false, 0, ""},
      {"HIDDENREWARDED", ExchangeEventKind::hidden_rewarded, false, 0, ""},
      {"", ExchangeEventKind::other, false, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const game::ExchangeEvent event = game::parse_exchange_event(c.text);
    EXPECT_EQ(event.kind, c.kind);
    EXPECT_EQ(event.reward_valid, c.valid);
    EXPECT_EQ(event.problem, c.problem);
    // For an invalid reward the amount is left unchecked.
    if (c.valid) {
      EXPECT_EQ(event.amount, c.amount);
    }
  }
  const game::ExchangeEvent approved = game::parse_exchange_event("REWARDAPPROVED|bonus|10|Coins");
  EXPECT_EQ(approved.tag, "bonus");
  EXPECT_EQ(approved.currency, "Coins");
}

TEST(ExchangeEventText, AShownTextIsCutAtACharacterBoundaryAndSaysItsLength) {
  EXPECT_EQ(eng::clipped_text("short", 8), "short");
  // A text exactly as long as the limit stays whole; only a longer one is cut.
  EXPECT_EQ(eng::clipped_text("exactly8", 8), "exactly8");
  EXPECT_EQ(eng::clipped_text("0123456789", 4), "0123... (10 bytes)");
  // "é" is two bytes: a cut after its first byte steps back before it.
  EXPECT_EQ(eng::clipped_text("abc\xc3\xa9xyz", 4), "abc... (8 bytes)");
}

}  // namespace
