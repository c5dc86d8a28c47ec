#pragma once
// A data file of the build spoilt on purpose: the shipped assets/<name>, read as JSON, is changed
// by a test and written under the same name into a scratch folder of its own, for a loader to
// refuse. refusal_of() runs the loader and returns its one-line message.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "support/scratch_folder.h"

namespace testing_support {

class BadDataFile {
 public:
  // name: the file in the build's assets folder, e.g. "story.json".
  explicit BadDataFile(std::string name);

  const nlohmann::json& shipped() const { return shipped_; }
  // The shipped file as it stands, for changes to its text rather than its values.
  const std::string& shipped_text() const { return shipped_text_; }
  // The scratch copy's folder (for loaders that take a folder) and path.
  const std::filesystem::path& folder() const { return folder_.path(); }
  std::filesystem::path path() const { return folder_.file(name_); }

  // Writes the shipped document as changed by spoil; the copy's path.
  std::filesystem::path write(const std::function<void(nlohmann::json&)>& spoil) const;
  // Writes text as the copy; its path.
  std::filesystem::path write_text(std::string_view text) const;

 private:
  std::string name_;
  std::string shipped_text_;
  nlohmann::json shipped_;
  ScratchFolder folder_{"data"};
};

// Runs load; the message of the content::DataError it throws, or empty when it loads. Any other
// exception fails the test through GoogleTest's handler.
std::string refusal_of(const std::function<void()>& load);

}  // namespace testing_support
