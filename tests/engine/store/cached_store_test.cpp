// Groups of writes: saved together or not at all, undone on request when they cannot be saved,
// and kept for the run otherwise until a later save takes them along.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/store/memory_store.h"

namespace eng {
namespace {

TEST(StoreGroupTest, AGroupIsSavedOnceWithEveryWriteInIt) {
  MemoryStore store;
  {
    StoreGroup group(store);
    store.set_int("cash", 100);
    store.set_int("items", 2);
    // Reads inside the group already see its writes.
    EXPECT_EQ(store.get_int("cash"), 100);
    store.set_int("cash", store.get_int("cash") - 40);
    StoreGroup inner(store);  // joins the outer group
    store.set_string("note", "x");
    EXPECT_TRUE(inner.commit());
    EXPECT_TRUE(store.saves().empty());
    EXPECT_TRUE(group.commit());
  }
  const std::vector<std::vector<std::string>> one_save = {{"cash", "items", "note"}};
  EXPECT_EQ(store.saves(), one_save);
  EXPECT_EQ(store.get_int("cash"), 60);
  EXPECT_EQ(store.get_int("items"), 2);
  store.set_int("single", 1);
  EXPECT_EQ(store.saves().size(), 2u);
}

TEST(StoreGroupTest, AGroupLeftWithoutACommitIsStillSaved) {
  MemoryStore store;
  {
    StoreGroup group(store);
    store.set_int("cash", 5);
  }
  EXPECT_EQ(store.saves().size(), 1u);
  EXPECT_EQ(store.get_int("cash"), 5);
}

struct UnsavedCase {
  const char* name;
  bool undo;
  std::optional<int> cash_after;   // nothing: absent
  std::optional<int> items_after;  // nothing: absent
};

class UnsavedGroupTest : public ::testing::TestWithParam<UnsavedCase> {};

TEST_P(UnsavedGroupTest, EndsAsAskedAndIsSavedWithTheNextWriteThatSucceeds) {
  MemoryStore store;
  store.set_int("cash", 100);
  store.refuse_saves(true);
  {
    StoreGroup purchase(store);
    store.set_int("cash", 60);
    store.set_int("items", 3);  // absent before the group
    const bool saved = GetParam().undo ? purchase.commit_or_undo() : purchase.commit();
    EXPECT_FALSE(saved);
  }
  EXPECT_FALSE(store.is_saving());
  auto read = [&](const char* key) -> std::optional<int> {
    if (!store.has_key(key)) return std::nullopt;
    return store.get_int(key);
  };
  EXPECT_EQ(read("cash"), GetParam().cash_after);
  EXPECT_EQ(read("items"), GetParam().items_after);

  store.refuse_saves(false);
  store.set_int("other", 1);
  EXPECT_TRUE(store.is_saving());
  // What was kept for the run goes along with the next save; what was undone does not.
  std::vector<std::string> next_save = {"other"};
  if (!GetParam().undo) next_save = {"cash", "items", "other"};
  EXPECT_EQ(store.saves().back(), next_save);
}

INSTANTIATE_TEST_SUITE_P(Groups, UnsavedGroupTest,
                         ::testing::Values(UnsavedCase{"Undone", true, 100, std::nullopt},
                                           UnsavedCase{"KeptForTheRun", false, 60, 3}),
                         [](const auto& info) { return info.param.name; });

TEST(StoreGroupTest, AnUndoKeepsAnEarlierUnsavedValueUnsaved) {
  MemoryStore store;
  store.refuse_saves(true);
  store.set_int("cash", 70);  // kept for the run, not saved
  {
    StoreGroup purchase(store);
    store.set_int("cash", 10);
    EXPECT_FALSE(purchase.commit_or_undo());
  }
  EXPECT_EQ(store.get_int("cash"), 70);
  EXPECT_FALSE(store.is_saving());
  store.refuse_saves(false);
  store.set_int("other", 1);
  const std::vector<std::string> next_save = {"cash", "other"};
  ASSERT_EQ(store.saves().size(), 1u);
  EXPECT_EQ(store.saves().back(), next_save);
}

}  // namespace
}  // namespace eng
