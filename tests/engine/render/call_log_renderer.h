/*
 * Turns each drawing call into one line of text and adds it to a list in the order made, so two
 * ways of drawing agree when their lists are equal. Small helpers write numbers, vectors, colours
 * and rectangles the same way in every line. The lines are strings of their own, so what a call
 * referred to may change or go afterwards. A 3D view becomes a single line of chosen fields from
 * its parts, in a fixed order.
 */
#pragma once
// A renderer that draws nothing and writes down every call with all its arguments, one line a
// call, so that two ways of drawing a frame can be compared line by line.

#include <cstdio>
#include <string>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/scene_view.h"

namespace eng::test {

class CallLogRenderer : public Renderer {
 public:
  // The list only grows and begin_frame does not clear it, so a comparison needs a new log for
  // each side.
  std::vector<std::string> calls;

  void begin_frame(int width, int height, glm::vec4 background) override {
    calls.push_back("begin " + std::to_string(width) + "x" + std::to_string(height) + " " + colour(background));
  }
  void draw_meshes(const SceneView& scene) override {
    std::string line = "meshes camera=" + std::to_string(scene.has_camera) + " eye=" + vec(scene.eye);
    // glm matrices are indexed by column first, so model[3][0] is the x of the item's translation.
    for (const DrawItem& item : scene.items) line += " item:" + item.material + "@" + number(item.model[3][0]);
    for (const DrawItem& item : scene.view_items) line += " view:" + item.material;
    for (const ModelDrawItem& model : scene.models) {
      // A missing model is written as 0 meshes.
      line += " model:" + std::to_string(model.model ? model.model->meshes.size() : 0) + " tint=" + colour(model.tint);
      if (model.skin) {
        line += " skin";
        // Skinning matrices are reached through a pointer, so they are read during the call. Each
        // joint gives the y of its translation.
        for (const glm::mat4& joint : *model.skin) line += ":" + number(joint[3][1]);
      }
    }
    for (const PointLight& light : scene.lights) line += " light@" + vec(light.position);
    for (const EffectSprite& effect : scene.effects) line += " effect@" + vec(effect.position);
    for (const HitMarker& marker : scene.hit_markers) line += " marker@" + vec(marker.from);
    if (scene.viewport) line += " viewport=" + rect(*scene.viewport);
    line += " fog=" + number(scene.environment.fog_density);
    calls.push_back(line);
  }
  void fill_rect(const Rect& r, glm::vec4 c, std::optional<Fill> fill) override {
    calls.push_back("fill " + rect(r) + " " + colour(c) + filled(fill));
  }
  void draw_image(const Rect& r, std::string_view sprite, glm::vec4 c, std::optional<Fill> fill) override {
    // The quotes let an empty sprite name show as '' in the line.
    calls.push_back("image " + rect(r) + " '" + std::string(sprite) + "' " + colour(c) + filled(fill));
  }
  void draw_text(const Rect& r, std::string_view text, const TextStyle& style) override {
    calls.push_back("text " + rect(r) + " '" + std::string(text) + "' size=" + std::to_string(style.size) + " " +
                    colour(style.colour) + " anchor=" + std::to_string(static_cast<int>(style.alignment)) +
                    (style.bold ? " bold" : ""));
  }
  void set_clip(std::optional<Rect> clip) override { calls.push_back("clip " + (clip ? rect(*clip) : "off")); }
  void end_frame() override { calls.push_back("end"); }
  void set_quality(const RenderQuality& q) override {
    calls.push_back("quality scale=" + number(q.render_scale) + " shadow=" + std::to_string(q.shadow_size) +
                    (q.soft_shadows ? " soft" : "") + " density=" + number(q.effect_density) +
                    " distance=" + number(q.draw_distance));
  }
  bool read_pixels(PixelImage&, std::string& why) override {
    why = "a call log has no pixels";
    return false;
  }

 private:
  // %g keeps six significant digits, so 0.1f is written as 0.1, and floats that differ only beyond
  // that read the same.
  static std::string number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
  }
  static std::string vec(glm::vec3 v) { return number(v.x) + "," + number(v.y) + "," + number(v.z); }
  static std::string colour(glm::vec4 c) {
    return "rgba(" + number(c.r) + "," + number(c.g) + "," + number(c.b) + "," + number(c.a) + ")";
  }
  static std::string rect(const Rect& r) {
    return "[" + number(r.x) + "," + number(r.y) + " " + number(r.width) + "x" + number(r.height) + "]";
  }
  static std::string filled(const std::optional<Fill>& fill) {
    // No fill adds nothing, which keeps it apart from a fill whose amount is 1.
    if (!fill) return "";
    return " fill=" + std::to_string(static_cast<int>(fill->method)) + ":" + number(fill->amount);
  }
};

}  // namespace eng::test
