/*
 * Reads a shipped data file once, as text and as JSON, then writes altered copies for loaders to
 * reject.
 */
#include "support/bad_data_file.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "content/data/data_file.h"
#include "content/data/game_config.h"

namespace testing_support {

BadDataFile::BadDataFile(std::string name) : name_(std::move(name)) {
  const std::filesystem::path file = content::default_assets_dir() / name_;
  // Binary mode keeps line endings as they are, so text edits start from the exact bytes.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the shipped " + file.string());
  shipped_text_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  shipped_ = nlohmann::json::parse(shipped_text_);
}

std::filesystem::path BadDataFile::write(const std::function<void(nlohmann::json&)>& spoil) const {
  // Each call spoils a fresh copy, so changes from an earlier write do not pile up.
  nlohmann::json copy = shipped_;
  spoil(copy);
  return write_text(copy.dump(2));
}

std::filesystem::path BadDataFile::write_text(std::string_view text) const { return folder_.write(name_, text); }

std::string refusal_of(const std::function<void()>& load) {
  try {
    load();
  } catch (const content::DataError& e) {
    return e.what();
  }
  return {};
}

}  // namespace testing_support
