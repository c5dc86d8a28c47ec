/*
 * Writes log lines through a capped sink and reads the resulting files back byte by byte, in a
 * directory made afresh for each test. When a line would take the file past its cap, the full file
 * moves to the name ending in .1, replacing what was there, and a new one starts. Tests that read
 * the log back keep the sink in an inner block, so it is closed before they look. The last two
 * tests put symbolic links in the sink's way and check that their target keeps its text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "engine/log/log.h"

namespace {

namespace fs = std::filesystem;

class FileSinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep runs at the same time apart, and anything left under the
    // same name is removed first.
    dir_ = fs::temp_directory_path() / ("korvalent-filesink-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  static std::string read(const fs::path& file) {
    // Opened as binary so that sizes match the bytes written. A file that is missing reads as an
    // empty string.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  fs::path log_path() const { return dir_ / "korvalent.log"; }

  fs::path dir_;
};

TEST_F(FileSinkTest, TheFileIsCappedAndTheOlderHalfKeptInOneOldFile) {
  constexpr std::size_t kCap = 200;
  {
    eng::FileSink sink(log_path().string(), kCap);
    ASSERT_TRUE(sink.is_open()) << sink.error();
    // 60 lines of 18 bytes ("[info] line NN...\n"): more than five files' worth.
    for (int i = 10; i < 70; ++i) sink.write({eng::LogLevel::info, "line " + std::to_string(i) + "..."});
  }
  const std::string current = read(log_path());
  const std::string old = read(dir_ / "korvalent.log.1");
  EXPECT_LE(current.size(), kCap);
  EXPECT_LE(old.size(), kCap);
  EXPECT_GT(old.size(), kCap - 20);  // a file is full before the next one starts
  EXPECT_FALSE(fs::exists(dir_ / "korvalent.log.2"));
  // The newest lines are in the current file and the ones just before them in the old one, in order.
  EXPECT_EQ(current.substr(current.size() - 18), "[info] line 69...\n");
  const std::string both = old + current;
  EXPECT_NE(both.find("[info] line 58...\n[info] line 59...\n[info] line 60...\n"), std::string::npos) << both;
  EXPECT_EQ(both.find("line 10..."), std::string::npos);
}

TEST_F(FileSinkTest, ALaterRunAppendsAndCountsWhatIsAlreadyThere) {
  std::ofstream(log_path()) << std::string(150, 'x') << "\n";
  {
    eng::FileSink sink(log_path().string(), 200);
    sink.write({eng::LogLevel::error, "short"});               // fits: 151 + 15
    sink.write({eng::LogLevel::error, std::string(40, 'y')});  // would not: a new file starts
  }
  EXPECT_EQ(read(dir_ / "korvalent.log.1"), std::string(150, 'x') + "\n[error] short\n");
  EXPECT_EQ(read(log_path()), "[error] " + std::string(40, 'y') + "\n");
}

TEST_F(FileSinkTest, ALineLongerThanTheCapKeepsItsStart) {
  {
    eng::FileSink sink(log_path().string(), 100);
    sink.write({eng::LogLevel::info, std::string(1000, 'z')});
  }
  // The cap covers the whole line: 7 bytes of prefix, 92 of text and the newline make 100.
  EXPECT_EQ(read(log_path()), "[info] " + std::string(92, 'z') + "\n");
}

TEST_F(FileSinkTest, ASymbolicLinkIsNeverFollowed) {
  const fs::path target = dir_ / "elsewhere.txt";
  std::ofstream(target) << "precious\n";
  fs::create_symlink(target, log_path());
  eng::FileSink sink(log_path().string());
  EXPECT_FALSE(sink.is_open());
  EXPECT_EQ(sink.error(), "it is a symbolic link");
  sink.write({eng::LogLevel::info, "hello"});
  EXPECT_EQ(read(target), "precious\n");
}

TEST_F(FileSinkTest, ALinkPlantedAsTheOldFileIsReplacedNotWrittenThrough) {
  const fs::path target = dir_ / "elsewhere.txt";
  std::ofstream(target) << "precious\n";
  fs::create_symlink(target, dir_ / "korvalent.log.1");
  {
    eng::FileSink sink(log_path().string(), 100);
    for (int i = 0; i < 10; ++i) sink.write({eng::LogLevel::info, "line " + std::to_string(i)});
  }
  EXPECT_EQ(read(target), "precious\n");
  EXPECT_FALSE(fs::is_symlink(dir_ / "korvalent.log.1"));
  EXPECT_NE(read(dir_ / "korvalent.log.1").find("[info] line 0\n"), std::string::npos);
}

}  // namespace
