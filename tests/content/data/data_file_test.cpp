/*
 * Exercises the JSON reader beneath the game's data with input chosen to strain it: numbers beyond
 * range, very deep nesting, huge values and broken text. The first fixture writes a small file,
 * loads it and may run a getter on the root, then compares the exact error. The second takes each
 * real data file, replaces one number in it with something unreadable and checks that the full
 * content load names that file and a field. Both rest on DataError being how the reader refuses
 * input.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include <unistd.h>

#include "content/data/data_file.h"
#include "content/data/game_config.h"

namespace {

namespace fs = std::filesystem;

class DataFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests run at the same time, in one process or
    // several, from sharing a folder.
    dir_ = fs::temp_directory_path() / ("korvalent-datafile-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The error of loading text as "f.json" and then running read on it; empty when it loads.
  template <typename Read>
  std::string error_of(const std::string& text, Read read) {
    // The temporary stream closes at the end of the statement, so the text is on disk before it is
    // loaded.
    std::ofstream(dir_ / "f.json", std::ios::binary) << text;
    try {
      // read runs inside the try as well, so a getter that refuses a value is reported the same
      // way as a file that does not load. Any other kind of exception passes through and fails the
      // test.
      read(content::load_data_file(dir_ / "f.json", "f.json"));
    } catch (const content::DataError& e) {
      return e.what();
    }
    return "";
  }
  std::string error_of(const std::string& text) {
    return error_of(text, [](const content::DataNode&) {});
  }

  fs::path dir_;
};

// For example nested(2) is [[1]], two levels of arrays round one number.
std::string nested(int depth, const std::string& inner = "1") {
  return std::string(depth, '[') + inner + std::string(depth, ']');
}

TEST_F(DataFileTest, ANumberBeyondDoubleRangeNamesTheField) {
  struct Case {
    std::string text;
    std::string expected;
  };
  // A double ends near 1.8e308. The cases also check how the path is kept while reading: list[3]
  // must count the object and array before it as one element each, and b[0].d must drop its
  // neighbour c.
  const Case cases[] = {
      {R"({ "a": { "b": 1e999 } })", "f.json: field \"a.b\": has a number too large to read"},
      {R"({ "list": [1, { "x": 2 }, [3], -1e999] })", "f.json: field \"list[3]\": has a number too large to read"},
      {R"({ "a": 1, "b": [ { "c": 2, "d": 1E+400 } ] })", "f.json: field \"b[0].d\": has a number too large to read"},
      {"1e999", "f.json: the top level: has a number too large to read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(error_of(c.text), c.expected);
  }
}

TEST_F(DataFileTest, DeepNestingIsRefusedWhileReadingNotWhenShown) {
  // 64 levels load; a hundred thousand are refused at the 65th with the field named.
  EXPECT_EQ(error_of(nested(64)), "");
  EXPECT_NE(error_of(nested(65)), "");
  // The object is level 1 and the array at a is level 2, so a followed by k times [0] is level k +
  // 2. Level 65 is therefore reached at k = 63, the count in the expected text.
  const std::string error = error_of("{ \"a\": " + nested(100000) + " }");
  EXPECT_EQ(
      error, "f.json: field \"a" + [] {
        std::string p;
        for (int i = 0; i < 63; ++i) p += "[0]";
        return p;
      }() + "\": is nested more than 64 levels deep");
}

TEST_F(DataFileTest, AShownValueIsCutWithoutSerialisingItWhole) {
  const auto as_text = [](const content::DataNode& root) { root["a"].as_string(); };
  // Sixty arrays in an object stay under the depth limit, so the file loads and the refusal comes
  // from as_string, which has to show the value it found.
  EXPECT_EQ(error_of("{ \"a\": " + nested(60) + " }", as_text),
            "f.json: field \"a\": expected a text, found [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[...");
  EXPECT_EQ(error_of(R"({ "a": { "k": [1, 2.5, null, true] } })", as_text),
            "f.json: field \"a\": expected a text, found {\"k\":[1,2.5,null,true]}");
  const std::string long_text(8'000'000, 'x');
  const auto as_int = [](const content::DataNode& root) { root["a"].as_int(0, 1); };
  EXPECT_EQ(
      error_of("{ \"a\": \"" + long_text + "\" }", as_int),
      "f.json: field \"a\": expected a whole number from 0 to 1, found \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...");
  // A cut through a two-byte letter shows a replacement character rather than failing.
  const std::string letters = "{ \"a\": \"x" + std::string(30, 'y') + [] {
    std::string s;
    // One letter in UTF-8, two bytes long. Twenty of them follow 31 single-byte letters, so the
    // value is long enough to be cut among them.
    for (int i = 0; i < 20; ++i) s += "\xc3\xa9";
    return s;
  }() + "\" }";
  EXPECT_EQ(error_of(letters, as_int).rfind("f.json: field \"a\": expected a whole number from 0 to 1, found \"x", 0),
            0u);
}

TEST_F(DataFileTest, AHugeTokenInBrokenJsonIsNotQuotedWhole) {
  // The text has no closing quote, so the broken token is the whole million letters, and a message
  // that quoted it would be as long.
  const std::string error = error_of("{ \"a\": \"" + std::string(1'000'000, 'z'));
  EXPECT_EQ(error.rfind("f.json: is not valid JSON: ", 0), 0u) << error.substr(0, 200);
  EXPECT_LT(error.size(), 250u);
}

TEST_F(DataFileTest, WholeNumbersBeyondSixtyFourBitsAreOutOfRangeNotWrapped) {
  const auto small = [](const content::DataNode& root) { root["n"].as_int(-5, 5); };
  // The first is 2^64 - 1, which wrapped into a signed 64-bit number would be -1 and pass as
  // within -5 to 5. The other two have only zeros in their low 32 bits, so cut to an int they
  // would become 0 and pass as well.
  for (const char* number : {"18446744073709551615", "9223372036854775808", "-9223372036854775808"}) {
    SCOPED_TRACE(number);
    EXPECT_EQ(error_of(std::string("{ \"n\": ") + number + " }", small),
              std::string("f.json: field \"n\": expected a whole number from -5 to 5, found ") + number);
  }
  // The lower bound itself is allowed.
  EXPECT_EQ(error_of(R"({ "n": -5 })", small), "");
}

// Every data file of the game goes through the reader: a number beyond range or a deep value in
// any of them stops loading with one line naming that file and the field.
class EveryDataFileTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    // The name holds only the process id: cases in one process run one after another, and each
    // clears the folder before and after use.
    dir_ = fs::temp_directory_path() / ("korvalent-everyfile-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::copy(content::default_assets_dir(), dir_ / "assets", fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A file that cannot be opened gives an empty text, in which the search for a number then fails.
  std::string read(const std::string& file) {
    std::ifstream in(dir_ / "assets" / file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  void write(const std::string& file, const std::string& text) {
    std::ofstream(dir_ / "assets" / file, std::ios::binary | std::ios::trunc) << text;
  }
  std::string error_of_loading() {
    try {
      content::load_content_data(dir_ / "assets");
    } catch (const content::DataError& e) {
      return e.what();
    }
    return "";
  }

  fs::path dir_;
};

TEST_P(EveryDataFileTest, ANumberBeyondRangeOrADeepValueIsNamed) {
  const std::string file = GetParam();
  const std::string good = read(file);
  std::smatch number;
  ASSERT_TRUE(std::regex_search(good, number, std::regex(R"(: *-?[0-9][0-9.]*)"))) << file;
  // The match begins at the colon. In "volume": 0.6, it is ": 0.6", so before ends with "volume"
  // and a fresh colon, after begins with the comma, and whatever is put between them becomes the
  // field's value.
  const auto at = static_cast<std::size_t>(number.position(0));
  const std::string before = good.substr(0, at) + ": ";
  const std::string after = good.substr(at + static_cast<std::size_t>(number.length(0)));

  write(file, before + "1e999" + after);
  std::string error = error_of_loading();
  EXPECT_EQ(error.rfind("assets/" + file + ": field \"", 0), 0u) << error;
  // Which field is hit depends on the first number in each file, so the message is checked in two
  // parts round the field's name.
  EXPECT_NE(error.find("\": has a number too large to read"), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos);

  // Built again from the good text, so the number spoiled above is gone and the depth is the one
  // fault left.
  write(file, before + nested(200000) + after);
  error = error_of_loading();
  EXPECT_EQ(error.rfind("assets/" + file + ": field \"", 0), 0u) << error.substr(0, 300);
  EXPECT_NE(error.find("\": is nested more than 64 levels deep"), std::string::npos) << error.substr(0, 300);
}

// The stem drops folder and extension, giving names such as level01, since slashes and dots are
// not allowed in a case name. A new data file has to be added to this list to be covered.
INSTANTIATE_TEST_SUITE_P(DataFiles, EveryDataFileTest,
                         ::testing::Values("config.json", "sounds.json", "levels/level01.json", "ads.json",
                                           "story.json", "frontend.json", "guns.json"),
                         [](const auto& info) { return fs::path(info.param).stem().string(); });

}  // namespace
