/*
 * Draws each model as a row of small pictures on a checkered sheet and writes it as a PNG. posed()
 * turns a clip and a time into skin matrices, render_model() draws one cell and blit() lays it
 * over the sheet.
 */
#include "art/preview.h"

#include <string>

#include "art/raster.h"
#include "engine/animation/pose.h"
#include "engine/assets/png_image.h"

namespace art {

namespace {

// When the model lacks the clip, the rest pose is what gets drawn.
std::vector<glm::mat4> posed(const eng::Model& model, const char* clip, float time) {
  eng::Pose pose = eng::rest_pose(model.skeleton);
  if (const eng::AnimationClip* c = model.find_clip(clip)) eng::sample_clip(*c, time, true, pose);
  return eng::skin_matrices(model.skeleton, eng::model_matrices(model.skeleton, pose));
}

}  // namespace

bool write_contact_sheet(const std::vector<NamedModel>& models, const std::filesystem::path& file) {
  constexpr int kCell = 200;
  // Three views plus four poses; blit() would clip cells past the last column. Three models make a
  // sheet of 1400 × 600.
  constexpr int kColumns = 7;
  eng::PixelImage sheet(kCell * kColumns, kCell * static_cast<int>(models.size()));
  for (int y = 0; y < sheet.height; ++y) {
    for (int x = 0; x < sheet.width; ++x) {
      const bool light = ((x / kCell) + (y / kCell)) % 2;
      sheet.set(x, y, light ? glm::u8vec4(120, 128, 136, 255) : glm::u8vec4(104, 112, 120, 255));
    }
  }
  RasterView view;
  view.outline = {0.05f, 0.05f, 0.05f, 1.0f};
  for (std::size_t row = 0; row < models.size(); ++row) {
    const eng::Model& m = models[row].model;
    const int y = static_cast<int>(row) * kCell;
    const float yaws[] = {0.0f, 90.0f, 215.0f};
    for (int c = 0; c < 3; ++c) {
      view.yaw_degrees = yaws[c];
      view.pitch_degrees = c == 2 ? 15.0f : 0.0f;
      // No skin matrices are passed, so skinned meshes appear with their vertices as stored.
      blit(sheet, render_model(m, kCell, kCell, view), c * kCell, y);
    }
    // The row's other four cells stay plain background.
    if (m.clips.empty()) continue;
    const std::pair<const char*, float> poses[] = {{"aim", 0.0f}, {"walk", 0.0f}, {"run", 0.16f}, {"crouch", 0.0f}};
    for (int c = 0; c < 4; ++c) {
      view.yaw_degrees = c == 3 ? 200.0f : 240.0f;
      view.pitch_degrees = 8.0f;
      const std::vector<glm::mat4> skin = posed(m, poses[c].first, poses[c].second);
      blit(sheet, render_model(m, kCell, kCell, view, &skin), (3 + c) * kCell, y);
    }
  }
  std::string why;
  return eng::write_png(file, sheet, why);
}

}  // namespace art
