#include "content/data/data_file.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace content {

using nlohmann::json;

DataNode::DataNode(std::shared_ptr<const json> document, const json* value, std::string file, std::string path)
    : document_(std::move(document)), value_(value), file_(std::move(file)), path_(std::move(path)) {}

void DataNode::fail(std::string_view problem) const {
  std::string where = path_.empty() ? std::string("the top level") : "field \"" + path_ + "\"";
  throw DataError(file_ + ": " + where + ": " + std::string(problem));
}

std::string DataNode::found() const {
  std::string text = value_->dump();
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return ", found " + text;
}

DataNode DataNode::operator[](std::string_view name) const {
  auto child = optional(name);
  if (!child) {
    const std::string child_path = path_.empty() ? std::string(name) : path_ + "." + std::string(name);
    DataNode(document_, value_, file_, child_path).fail("is missing");
  }
  return *child;
}

std::optional<DataNode> DataNode::optional(std::string_view name) const {
  if (!value_->is_object()) fail("expected an object" + found());
  auto it = value_->find(name);
  if (it == value_->end()) return std::nullopt;
  const std::string child_path = path_.empty() ? std::string(name) : path_ + "." + std::string(name);
  return DataNode(document_, &*it, file_, child_path);
}

bool DataNode::has(std::string_view name) const { return value_->is_object() && value_->contains(name); }

std::string DataNode::as_string() const {
  if (!value_->is_string()) fail("expected a text" + found());
  return value_->get<std::string>();
}

std::string DataNode::as_name() const {
  std::string text = as_string();
  if (text.empty()) fail("expected a non-empty text");
  return text;
}

int DataNode::as_int(int min, int max) const {
  if (!value_->is_number_integer())
    fail("expected a whole number from " + std::to_string(min) + " to " + std::to_string(max) + found());
  const auto v = value_->get<long long>();
  if (v < min || v > max)
    fail("expected a whole number from " + std::to_string(min) + " to " + std::to_string(max) + found());
  return static_cast<int>(v);
}

float DataNode::as_float(float min, float max) const {
  std::ostringstream range;
  range << "expected a number from " << min << " to " << max;
  if (!value_->is_number()) fail(range.str() + found());
  const double v = value_->get<double>();
  if (!(v >= min && v <= max)) fail(range.str() + found());
  return static_cast<float>(v);
}

bool DataNode::as_bool() const {
  if (!value_->is_boolean()) fail("expected true or false" + found());
  return value_->get<bool>();
}

std::vector<DataNode> DataNode::as_array(std::size_t min_size) const {
  if (!value_->is_array()) fail("expected a list" + found());
  if (value_->size() < min_size)
    fail("expected at least " + std::to_string(min_size) + " entries, found " + std::to_string(value_->size()));
  std::vector<DataNode> out;
  for (std::size_t i = 0; i < value_->size(); ++i) {
    out.emplace_back(document_, &(*value_)[i], file_, path_ + "[" + std::to_string(i) + "]");
  }
  return out;
}

std::vector<float> DataNode::as_floats(std::size_t count) const {
  auto items = as_array();
  if (items.size() != count)
    fail("expected " + std::to_string(count) + " numbers, found " + std::to_string(items.size()));
  std::vector<float> out;
  for (const auto& item : items) out.push_back(item.as_float(-1e9f, 1e9f));
  return out;
}

std::filesystem::path DataNode::as_asset_path(const std::filesystem::path& assets_dir) const {
  const std::filesystem::path relative(as_name());
  if (relative.is_absolute()) fail("expected a path inside the assets folder, found \"" + relative.string() + "\"");
  for (const auto& part : relative) {
    if (part == "..") fail("expected a path inside the assets folder, found \"" + relative.string() + "\"");
  }
  const auto full = assets_dir / relative;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(full, ec)) fail("no such file \"" + relative.string() + "\"");
  return full;
}

DataNode load_data_file(const std::filesystem::path& file, std::string display_name) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw DataError(display_name + ": cannot be read");
  std::shared_ptr<json> document;
  try {
    document = std::make_shared<json>(json::parse(in));
  } catch (const json::parse_error& e) {
    // nlohmann's text reads "[json.exception.parse_error.101] parse error at line 3, ...".
    std::string why = e.what();
    if (auto at = why.find("] "); at != std::string::npos) why = why.substr(at + 2);
    throw DataError(display_name + ": is not valid JSON: " + why);
  }
  const json* root = document.get();
  return DataNode(std::move(document), root, std::move(display_name), "");
}

}  // namespace content
