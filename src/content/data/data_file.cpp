#include "content/data/data_file.h"

#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/assets/file_bytes.h"

namespace content {

using nlohmann::json;

namespace {

// Far deeper than any of our files needs; a deeper value is damage, and refusing it keeps every
// recursive walk of a document (ours and the library's) off the end of the stack.
constexpr int kMaxDepth = 64;
// How much of a bad value or key a message shows.
constexpr std::size_t kShownChars = 40;

std::string shortened(std::string text) {
  if (text.size() > kShownChars) text = text.substr(0, kShownChars - 3) + "...";
  return text;
}

// The parser's own reason quotes what it last read, which may be a whole megabyte-long token.
std::string shortened_reason(std::string why) {
  constexpr std::size_t kLongest = 160;
  if (why.size() > kLongest) why = why.substr(0, kLongest - 3) + "...";
  return why;
}

std::string quoted(const std::string& text) {
  // Cut before quoting so a long text is not copied whole; a cut through a UTF-8 sequence shows
  // as a replacement character instead of failing.
  return json(text.substr(0, kShownChars)).dump(-1, ' ', false, json::error_handler_t::replace);
}

// Appends the compact JSON text of value, stopping soon after budget characters: a huge or deeply
// nested value costs no more than its first few characters.
void append_preview(const json& value, std::string& out, std::size_t budget) {
  if (out.size() > budget) return;
  if (value.is_object()) {
    out += '{';
    bool first = true;
    for (const auto& [key, item] : value.items()) {
      if (out.size() > budget) return;
      if (!first) out += ',';
      first = false;
      out += quoted(key) + ':';
      append_preview(item, out, budget);
    }
    out += '}';
  } else if (value.is_array()) {
    out += '[';
    for (std::size_t i = 0; i < value.size(); ++i) {
      if (out.size() > budget) return;
      if (i > 0) out += ',';
      append_preview(value[i], out, budget);
    }
    out += ']';
  } else if (value.is_string()) {
    out += quoted(value.get_ref<const std::string&>());
  } else {
    out += value.dump();
  }
}

// Follows the parser through the document so an error found while reading a value can name the
// field it belongs to, in the same form as DataNode paths ("sounds[2].volume").
class PathTracker {
 public:
  bool on_event(int depth, json::parse_event_t event, const json& parsed) {
    switch (event) {
      case json::parse_event_t::object_start:
      case json::parse_event_t::array_start:
        if (depth >= kMaxDepth) {  // depth counts from 0 at the top level
          throw DataError(std::string("is nested more than ") + std::to_string(kMaxDepth) + " levels deep");
        }
        frames_.push_back({event == json::parse_event_t::array_start, 0, {}});
        break;
      case json::parse_event_t::key: frames_.back().key = shortened(parsed.get<std::string>()); break;
      case json::parse_event_t::object_end:
      case json::parse_event_t::array_end:
        frames_.pop_back();
        next_element();
        break;
      case json::parse_event_t::value: next_element(); break;
    }
    return true;
  }

  // The field being read: "the top level" or field "a.b[2]".
  std::string where() const {
    std::string path;
    for (const Frame& frame : frames_) {
      if (frame.array) {
        path += "[" + std::to_string(frame.index) + "]";
      } else if (!frame.key.empty()) {
        path += (path.empty() ? "" : ".") + frame.key;
      }
    }
    return path.empty() ? std::string("the top level") : "field \"" + path + "\"";
  }

 private:
  struct Frame {
    bool array;
    std::size_t index;
    std::string key;
  };
  void next_element() {
    if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
  }
  std::vector<Frame> frames_;
};

}  // namespace

DataNode::DataNode(std::shared_ptr<const json> document, const json* value, std::string file, std::string path)
    : document_(std::move(document)), value_(value), file_(std::move(file)), path_(std::move(path)) {}

void DataNode::fail(std::string_view problem) const {
  std::string where = path_.empty() ? std::string("the top level") : "field \"" + path_ + "\"";
  throw DataError(file_ + ": " + where + ": " + std::string(problem));
}

std::string DataNode::found() const {
  std::string text;
  append_preview(*value_, text, kShownChars);
  return ", found " + shortened(std::move(text));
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
  // A whole number beyond the signed 64-bit range is stored unsigned and would wrap when read as
  // signed, so it is compared unsigned first.
  if (value_->is_number_unsigned() && value_->get<unsigned long long>() > static_cast<unsigned long long>(max))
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
  const std::optional<std::string> text = eng::read_file_text(file);
  if (!text) throw DataError(display_name + ": cannot be read");
  std::shared_ptr<json> document;
  PathTracker tracker;
  try {
    document =
        std::make_shared<json>(json::parse(*text, [&tracker](int depth, json::parse_event_t event, json& parsed) {
          return tracker.on_event(depth, event, parsed);
        }));
  } catch (const DataError& e) {
    throw DataError(display_name + ": " + tracker.where() + ": " + e.what());
  } catch (const json::out_of_range&) {
    // The only range error of parsing: a number too large for a double ("1e999").
    throw DataError(display_name + ": " + tracker.where() + ": has a number too large to read");
  } catch (const json::exception& e) {
    // nlohmann's text reads "[json.exception.parse_error.101] parse error at line 3, ...".
    std::string why = e.what();
    if (auto at = why.find("] "); at != std::string::npos) why = why.substr(at + 2);
    throw DataError(display_name + ": is not valid JSON: " + shortened_reason(why));
  }
  const json* root = document.get();
  return DataNode(std::move(document), root, std::move(display_name), "");
}

}  // namespace content
