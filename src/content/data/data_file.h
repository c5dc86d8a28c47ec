#pragma once
// The one reader of the game's data files (sound table, configuration, levels, guns). A bad file
// is refused with one line naming the file and the field:
//
//   assets/sounds.json: field "sounds[2].volume": expected a number from 0 to 1, found "loud"

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace content {

class DataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One value of a data file, with the path that names it in messages.
class DataNode {
 public:
  DataNode(std::shared_ptr<const nlohmann::json> document, const nlohmann::json* value, std::string file,
           std::string path);

  // A required member of an object.
  DataNode operator[](std::string_view name) const;
  // A member that may be absent.
  std::optional<DataNode> optional(std::string_view name) const;
  bool has(std::string_view name) const;

  std::string as_string() const;
  // A non-empty text.
  std::string as_name() const;
  int as_int(int min, int max) const;
  float as_float(float min, float max) const;
  bool as_bool() const;
  std::vector<DataNode> as_array(std::size_t min_size = 0) const;
  std::vector<float> as_floats(std::size_t count) const;
  // A path below the assets folder: relative, without "..", and naming an existing file.
  std::filesystem::path as_asset_path(const std::filesystem::path& assets_dir) const;

  const std::string& file() const { return file_; }
  const std::string& path() const { return path_; }
  // Throws a DataError naming this field.
  [[noreturn]] void fail(std::string_view problem) const;

 private:
  std::string found() const;

  std::shared_ptr<const nlohmann::json> document_;
  const nlohmann::json* value_;
  std::string file_;
  std::string path_;
};

// Reads and parses a JSON data file; a missing or malformed file is a DataError.
// display_name is how messages name the file (for example "assets/sounds.json").
DataNode load_data_file(const std::filesystem::path& file, std::string display_name);

}  // namespace content
