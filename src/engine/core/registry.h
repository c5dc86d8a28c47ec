#pragma once
// Where scenes and templates are found: templates by resource path ("Menus/MainMenu"),
// scenes by name and by build position ("Main_Menu" 0, "Gameplay" 1).

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Object;
class World;

// Builds a new top-level object tree and returns its root.
using TemplateBuilder = std::function<Object&(World&)>;
// Builds the objects of a scene.
using SceneBuilder = std::function<void(World&)>;

class TemplateRegistry {
 public:
  void add(std::string path, TemplateBuilder builder) { builders_[std::move(path)] = std::move(builder); }
  bool contains(std::string_view path) const { return builders_.find(path) != builders_.end(); }
  const TemplateBuilder* find(std::string_view path) const {
    auto it = builders_.find(path);
    return it == builders_.end() ? nullptr : &it->second;
  }
  std::vector<std::string> paths() const {
    std::vector<std::string> out;
    for (const auto& [path, builder] : builders_) out.push_back(path);
    return out;
  }

 private:
  std::map<std::string, TemplateBuilder, std::less<>> builders_;
};

class SceneRegistry {
 public:
  // Adds a scene at the next build position.
  void add(std::string name, SceneBuilder builder) { scenes_.push_back({std::move(name), std::move(builder)}); }
  std::optional<int> index_of(std::string_view name) const {
    for (std::size_t i = 0; i < scenes_.size(); ++i) {
      if (scenes_[i].name == name) return static_cast<int>(i);
    }
    return std::nullopt;
  }
  int count() const { return static_cast<int>(scenes_.size()); }
  const std::string& name(int index) const { return scenes_.at(static_cast<std::size_t>(index)).name; }
  const SceneBuilder& builder(int index) const { return scenes_.at(static_cast<std::size_t>(index)).builder; }

 private:
  struct Scene {
    std::string name;
    SceneBuilder builder;
  };
  std::vector<Scene> scenes_;
};

}  // namespace eng
