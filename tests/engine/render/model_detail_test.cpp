// Which of a model's two versions each pass draws: the sun's shadow map always the low-detail one,
// the view the low-detail one only while the model stands small on screen (in the pixels of the
// world as drawn), with a margin before it takes its full detail back; the gun in hand always in
// full. And what hangs on a posed model's socket is marked as moving with it.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/socket_attachment.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/render/camera_description.h"
#include "engine/render/model_description.h"
#include "engine/render/scene_view.h"

namespace eng {
namespace {

// A person-sized model (1.8 m tall, standing on its origin) and its low-detail version.
std::shared_ptr<const Model> person_with_low_detail() {
  auto low = std::make_shared<Model>();
  low->name = "person_low";
  low->bounds_max = {0.5f, 1.8f, 0.3f};
  auto model = std::make_shared<Model>();
  model->name = "person";
  model->bounds_max = {0.5f, 1.8f, 0.3f};
  model->low_detail = low;
  return model;
}

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kFieldOfView = 60.0f;

// How far away a 1.8 m model stands `pixels` tall on a full-resolution screen.
float distance_for(float pixels, float render_scale = 1.0f) {
  const float pixels_per_metre = 1.0f / std::tan(glm::radians(kFieldOfView) * 0.5f) * kHeight * render_scale * 0.5f;
  return 1.8f * pixels_per_metre / pixels;
}

class ModelDetailTest : public ::testing::Test {
 protected:
  ModelDetailTest() : world_(std::make_shared<Log>()), model_(person_with_low_detail()) {
    Object& camera = world_.create("Camera");
    camera.set_tag("MainCamera");
    camera.add_component<CameraDescription>(kFieldOfView, 0.1f, 500.0f);
    camera_ = &camera;
    Object& person = world_.create("Person");
    person_ = &person.add_component<ModelDescription>(model_);
  }
  // Places the person so that the middle of its bounds is `distance` ahead of the camera.
  void stand_at(float distance) { person_->object().transform().position = {0.0f, -0.9f, -distance}; }
  const ModelDrawItem& person_item(float render_scale = 1.0f) {
    scene_ = collect_scene_view(world_, kWidth, kHeight, render_scale);
    for (const ModelDrawItem& item : scene_.models) {
      if (item.model == model_ || item.model == model_->low_detail) return item;
    }
    throw std::runtime_error("the person was not gathered");
  }
  bool drawn_low(float render_scale = 1.0f) { return person_item(render_scale).model == model_->low_detail; }

  World world_;
  std::shared_ptr<const Model> model_;
  Object* camera_ = nullptr;
  ModelDescription* person_ = nullptr;
  SceneView scene_;
};

struct DetailCase {
  float pixels;  // how tall the person stands on screen
  bool low;      // whether the view draws the low-detail version, coming from full detail
};

class ModelDetailByScreenSize : public ModelDetailTest, public ::testing::WithParamInterface<DetailCase> {};

TEST_P(ModelDetailByScreenSize, TheViewDrawsTheLowDetailOnlyWhenSmallAndTheShadowAlways) {
  stand_at(distance_for(GetParam().pixels));
  const ModelDrawItem& item = person_item();
  EXPECT_EQ(item.model == model_->low_detail, GetParam().low) << GetParam().pixels << " px";
  EXPECT_EQ(item.shadow_model, model_->low_detail) << "the shadow map should draw the low detail";
}

INSTANTIATE_TEST_SUITE_P(Sizes, ModelDetailByScreenSize,
                         ::testing::Values(DetailCase{400.0f, false}, DetailCase{kLowDetailPixels * 1.05f, false},
                                           DetailCase{kLowDetailPixels * 0.95f, true}, DetailCase{10.0f, true}));

TEST_F(ModelDetailTest, TakesTheFullDetailBackOnlyPastTheMargin) {
  const float between = distance_for((kLowDetailPixels + kFullDetailPixels) * 0.5f);
  stand_at(between);
  EXPECT_FALSE(drawn_low()) << "coming near, between the thresholds";
  stand_at(distance_for(kLowDetailPixels * 0.9f));
  EXPECT_TRUE(drawn_low());
  stand_at(between);
  EXPECT_TRUE(drawn_low()) << "going back between the thresholds, it flickered to full detail";
  stand_at(distance_for(kFullDetailPixels * 1.05f));
  EXPECT_FALSE(drawn_low());
}

TEST_F(ModelDetailTest, AWorldDrawnAtLowerResolutionSwitchesNearer) {
  stand_at(distance_for(kLowDetailPixels * 1.2f));
  EXPECT_FALSE(drawn_low(1.0f));
  EXPECT_TRUE(drawn_low(0.6f)) << "at 0.6 of the resolution it stands 0.72 as many pixels tall";
}

TEST_F(ModelDetailTest, WhatHangsBelowTheCameraAndModelsWithoutALowVersionKeepTheirDetail) {
  person_->object().set_parent(camera_);
  stand_at(distance_for(10.0f));
  EXPECT_FALSE(drawn_low()) << "a model in hand drew its low detail";
  Object& crate = world_.create("Crate");
  auto plain = std::make_shared<Model>();
  plain->bounds_max = glm::vec3(1.0f);
  crate.add_component<ModelDescription>(plain);
  crate.transform().position = {0.0f, 0.0f, -300.0f};
  int crates = 0;
  for (const ModelDrawItem& item : collect_scene_view(world_, kWidth, kHeight).models) {
    if (item.model != plain) continue;
    ++crates;
    EXPECT_EQ(item.shadow_model, nullptr);
  }
  EXPECT_EQ(crates, 1);
}

TEST_F(ModelDetailTest, AGunOnASocketOfAPosedModelMovesWithIt) {
  Animator& animator = person_->object().add_component<Animator>();
  Object& gun = world_.create("Gun");
  gun.add_component<ModelDescription>(std::make_shared<Model>());
  Object& lying = world_.create("LyingGun");
  lying.add_component<ModelDescription>(std::make_shared<Model>());
  SocketAttachment& socket = gun.add_component<SocketAttachment>();
  socket.animator = animator;
  const auto follows = [&](const Object& object) {
    for (const ModelDrawItem& item : collect_scene_view(world_, kWidth, kHeight).models) {
      if (item.model == object.get_component<ModelDescription>()->model) return item.follows_pose;
    }
    throw std::runtime_error("not gathered: " + object.name());
  };
  EXPECT_TRUE(follows(gun));
  EXPECT_FALSE(follows(lying));
  socket.set_enabled(false);
  EXPECT_FALSE(follows(gun)) << "a socket that no longer places the gun";
}

TEST_F(ModelDetailTest, AGunInAHandDrawsAtItsCarriersDetail) {
  Animator& animator = person_->object().add_component<Animator>();
  auto gun_model = std::make_shared<Model>();
  gun_model->bounds_max = {0.05f, 0.2f, 0.9f};
  gun_model->low_detail = std::make_shared<Model>();
  Object& gun = world_.create("Gun");
  gun.add_component<ModelDescription>(gun_model);
  gun.add_component<SocketAttachment>().animator = animator;
  const auto gun_drawn_low = [&] {
    person_item();  // the carrier chooses first; the gun follows the choice
    for (const ModelDrawItem& item : collect_scene_view(world_, kWidth, kHeight).models) {
      if (item.model == gun_model) return false;
      if (item.model == gun_model->low_detail) return true;
    }
    throw std::runtime_error("the gun was not gathered");
  };
  // Near enough for the carrier's full detail, though the gun alone would be small on screen.
  stand_at(distance_for(kFullDetailPixels * 1.3f));
  gun.transform().position = person_->object().transform().position;
  EXPECT_FALSE(gun_drawn_low());
  stand_at(distance_for(kLowDetailPixels * 0.5f));
  gun.transform().position = person_->object().transform().position;
  EXPECT_TRUE(gun_drawn_low());
}

}  // namespace
}  // namespace eng
