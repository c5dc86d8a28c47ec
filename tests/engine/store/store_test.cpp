// Behaviour every store backend shares: typed values under text keys, defaults for absent keys
// and for reads of another type, exact 32-bit integers and floats, and texts kept byte for byte.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/store/memory_store.h"
#include "engine/store/sqlite_store.h"
#include "store_test_support.h"

namespace eng {
namespace {

using namespace std::string_literals;

// "prefix" followed by i, as a key.
std::string numbered(std::string_view prefix, std::size_t i) {
  std::string key(prefix);
  key += std::to_string(i);
  return key;
}

// Each backend offers the store and reopen(): after it, reads come from wherever the backend keeps
// values between runs. check_healthy() fails the test if the backend reported trouble.
struct MemoryBackend {
  Store& store() { return memory; }
  void reopen() {}
  void check_healthy() const {}
  MemoryStore memory;
};

// Reads are answered by the cache filled by the writes of this run.
struct SqliteBackend {
  Store& store() { return *sqlite; }
  void reopen() {}
  void check_healthy() const {
    EXPECT_TRUE(sqlite->is_persistent());
    EXPECT_EQ(sqlite->moved_aside_path(), std::nullopt);
    EXPECT_EQ(logged.errors(), std::vector<std::string>{});
  }
  std::unique_ptr<SqliteStore> open() { return std::make_unique<SqliteStore>(dir.path(), logged.log); }

  test::TempDir dir;
  test::CapturedLog logged;
  std::unique_ptr<SqliteStore> sqlite = open();
};

// Reads are answered from what a new store loaded from the file.
struct ReopenedSqliteBackend : SqliteBackend {
  void reopen() {
    sqlite.reset();
    sqlite = open();
  }
};

template <typename Backend>
class StoreTest : public ::testing::Test {
 protected:
  Store& store() { return backend_.store(); }
  void reopen() { backend_.reopen(); }
  void TearDown() override { backend_.check_healthy(); }

 private:
  Backend backend_;
};

struct BackendNames {
  template <typename T>
  static std::string GetName(int) {
    if (std::is_same_v<T, MemoryBackend>) return "Memory";
    if (std::is_same_v<T, SqliteBackend>) return "Sqlite";
    return "SqliteReopened";
  }
};

using Backends = ::testing::Types<MemoryBackend, SqliteBackend, ReopenedSqliteBackend>;
TYPED_TEST_SUITE(StoreTest, Backends, BackendNames);

TYPED_TEST(StoreTest, AbsentKeysReadAsTheGivenDefault) {
  // Neighbouring keys must not answer for the absent ones.
  this->store().set_int("coins", 10);
  this->store().set_string("coins_name", "gold");
  this->reopen();

  for (std::string_view key : {"coin", "coins ", "Coins", "coins_nam", "missing", ""}) {
    SCOPED_TRACE(std::string(key));
    EXPECT_FALSE(this->store().has_key(key));
    EXPECT_EQ(this->store().lookup(key), std::nullopt);
    EXPECT_EQ(this->store().get_int(key), 0);
    EXPECT_EQ(this->store().get_int(key, -7), -7);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(this->store().get_float(key)), 0u);
    EXPECT_EQ(this->store().get_float(key, 2.5f), 2.5f);
    EXPECT_EQ(this->store().get_string(key), "");
    EXPECT_EQ(this->store().get_string(key, "fallback"), "fallback");
  }
}

TYPED_TEST(StoreTest, ReadOfAnotherTypeReturnsTheDefault) {
  this->store().set_int("an_int", 5);
  this->store().set_float("a_float", 1.25f);
  this->store().set_string("a_text", "42");
  this->reopen();

  for (std::string_view key : {"an_int", "a_float", "a_text"}) EXPECT_TRUE(this->store().has_key(key)) << key;
  EXPECT_EQ(this->store().get_float("an_int", -1.0f), -1.0f);
  EXPECT_EQ(this->store().get_string("an_int", "none"), "none");
  EXPECT_EQ(this->store().get_int("a_float", -1), -1);
  EXPECT_EQ(this->store().get_string("a_float", "none"), "none");
  // A text that looks like a number is still a text.
  EXPECT_EQ(this->store().get_int("a_text", -1), -1);
  EXPECT_EQ(this->store().get_float("a_text", -1.0f), -1.0f);

  EXPECT_EQ(this->store().get_int("an_int", -1), 5);
  EXPECT_EQ(this->store().get_float("a_float", -1.0f), 1.25f);
  EXPECT_EQ(this->store().get_string("a_text", "none"), "42");
  EXPECT_EQ(this->store().lookup("an_int"), StoreValue{5});
  EXPECT_EQ(this->store().lookup("a_float"), StoreValue{1.25f});
  EXPECT_EQ(this->store().lookup("a_text"), StoreValue{"42"s});
}

TYPED_TEST(StoreTest, AWriteReplacesTheValueAndTypeTheKeyHeld) {
  for (std::int32_t i = 1; i <= 50; ++i) this->store().set_int("score", i);
  this->store().set_int("kind", 3);
  this->store().set_string("kind", "three");
  this->store().set_float("flag", 1.0f);
  this->store().set_string("flag", "on");
  this->store().set_int("flag", 1);
  this->reopen();

  EXPECT_EQ(this->store().get_int("score"), 50);
  EXPECT_EQ(this->store().get_string("kind"), "three");
  EXPECT_EQ(this->store().get_int("kind", -1), -1);
  EXPECT_EQ(this->store().get_int("flag", -1), 1);
  EXPECT_EQ(this->store().get_float("flag", -1.0f), -1.0f);
  EXPECT_EQ(this->store().get_string("flag", "none"), "none");
  EXPECT_EQ(this->store().lookup("kind"), StoreValue{"three"s});
  EXPECT_EQ(this->store().lookup("flag"), StoreValue{1});
}

TYPED_TEST(StoreTest, IntegersKeepTheFull32BitRange) {
  const std::vector<std::int32_t> values = {
      std::numeric_limits<std::int32_t>::min(),     std::numeric_limits<std::int32_t>::min() + 1, -1, 0, 1,
      std::numeric_limits<std::int32_t>::max() - 1, std::numeric_limits<std::int32_t>::max()};
  for (std::size_t i = 0; i < values.size(); ++i) this->store().set_int(numbered("v", i), values[i]);
  this->reopen();

  for (std::size_t i = 0; i < values.size(); ++i) {
    EXPECT_EQ(this->store().get_int(numbered("v", i), 12345), values[i]);
  }
}

TYPED_TEST(StoreTest, FloatsReadBackBitForBit) {
  const std::vector<std::uint32_t> patterns = {
      0x00000000u,  // +0
      0x80000000u,  // -0: equal to +0 under ==, so only the bits tell them apart
      0x3F800000u,  // 1
      0x3DCCCCCDu,  // 0.1f, not representable as a short decimal
      0x3EAAAAABu,  // 1/3
      0x00000001u,  // smallest denormal
      0x807FFFFFu,  // largest negative denormal
      0x00800000u,  // smallest normal
      0x7F7FFFFFu,  // largest finite
      0x7F800000u,  // +infinity
      0xFF800000u,  // -infinity
      0x7FC00000u,  // quiet NaN
      0xFFC12345u,  // negative NaN with a payload
      0x7F800001u,  // signalling NaN: a trip through double would set its quiet bit
  };
  for (std::size_t i = 0; i < patterns.size(); ++i) {
    this->store().set_float(numbered("f", i), std::bit_cast<float>(patterns[i]));
  }
  this->reopen();

  for (std::size_t i = 0; i < patterns.size(); ++i) {
    const std::string key = numbered("f", i);
    const float read = this->store().get_float(key, 99.0f);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(read), patterns[i]) << std::hex << "pattern 0x" << patterns[i];
    const auto looked_up = this->store().lookup(key);
    ASSERT_TRUE(looked_up && std::holds_alternative<float>(*looked_up)) << key;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(std::get<float>(*looked_up)), patterns[i]);
  }
}

TYPED_TEST(StoreTest, TextKeysAndValuesKeepEveryByte) {
  struct Entry {
    std::string key;
    std::string value;
  };
  const std::vector<Entry> entries = {
      {"", "value under the empty key"},
      {"empty", ""},
      {"quote's \"double\"", "it's \"quoted\" ''"},
      {"'; DROP TABLE progress; --", "x'); DELETE FROM progress; --"},
      {"?1 ?2 :name @p $v ?", "%_*[]\\ ; ;;"},
      {"unicode ключ 鍵 🎯", "значение ✓"},
      {"nul\0inside"s, "a\0b\0"s},
      {"line\nbreak", "tab\tand\r\nreturn"},
      {"long", std::string(100000, 'x') + "end"},
      // Keys that differ only by case, trailing space or a NUL are different keys.
      {"coins", "lower"},
      {"Coins", "upper"},
      {"coins ", "trailing space"},
      {"coins\0"s, "trailing nul"},
  };
  for (const auto& entry : entries) this->store().set_string(entry.key, entry.value);
  this->reopen();

  for (const auto& entry : entries) {
    SCOPED_TRACE(entry.key.substr(0, 40));
    EXPECT_TRUE(this->store().has_key(entry.key));
    EXPECT_EQ(this->store().get_string(entry.key, "missing"), entry.value);
  }
}

TYPED_TEST(StoreTest, EmptyViewsAreAnEmptyKeyAndAnEmptyText) {
  // A default-constructed string_view has no data pointer at all.
  this->store().set_int(std::string_view{}, 42);
  this->store().set_string("blank", std::string_view{});
  this->reopen();

  EXPECT_EQ(this->store().get_int("", -1), 42);
  EXPECT_TRUE(this->store().has_key("blank"));
  EXPECT_EQ(this->store().get_string("blank", "missing"), "");
}

}  // namespace
}  // namespace eng
