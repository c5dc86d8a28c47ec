/*
 * Checks that a file reads back byte for byte, both as bytes and as text, and that a missing file
 * or a folder gives an empty optional rather than an exception.
 */
#include "engine/assets/file_bytes.h"

#include <gtest/gtest.h>

#include <string>

#include "support/scratch_folder.h"

namespace {

TEST(FileBytes, AFileIsReadWholeByteForByte) {
  testing_support::ScratchFolder folder("file-bytes");
  std::string large(300000, '\0');
  // 7 shares no factor with 256, so the pattern passes through every byte value, zero and newline
  // included, before it repeats.
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 7 % 256);
  // The binary case passes its length, 9, because the literal would otherwise end at its zero
  // byte.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""}, {"text", "{\"a\": 1}\n"}, {"binary", std::string("\x89PNG\0\r\n\x1a\xff", 9)}, {"large", large}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto file = folder.write(c.name, c.bytes);
    const auto bytes = eng::read_file_bytes(file);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), c.bytes);
    EXPECT_EQ(eng::read_file_text(file), c.bytes);
  }
}

TEST(FileBytes, AMissingFileOrAFolderGivesNothing) {
  testing_support::ScratchFolder folder("file-bytes");
  EXPECT_FALSE(eng::read_file_bytes(folder.file("missing")).has_value());
  EXPECT_FALSE(eng::read_file_text(folder.file("missing")).has_value());
  EXPECT_FALSE(eng::read_file_bytes(folder.path()).has_value());
}

}  // namespace
