// The world owns one list of services per layer above the engine and destroys them after its
// last object, upper layers first, so every component can use them until its own destruction.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/layer_services.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

namespace {

// Checks how a world keeps and destroys the service lists of its layers. A recording list writes a
// line to a shared journal as it is destroyed, and a script writes one from its own destruction
// hook, so the journal's order shows which went first. Both write through a reference or pointer
// to a journal owned by the test, which must therefore outlive the world.
struct RecordedServices final : eng::LayerServices {
  RecordedServices(std::vector<std::string>& journal, std::string name) : journal(journal), name(std::move(name)) {}
  ~RecordedServices() override { journal.push_back(name + " gone"); }
  std::vector<std::string>& journal;
  std::string name;
};

// On destruction, writes whether the platform layer's services were still there.
class ServiceUser : public eng::Script<ServiceUser> {
 public:
  static constexpr std::string_view kClassName = "ServiceUser";
  // Must be set before the component is destroyed, because on_destroy uses it without a null
  // check.
  std::vector<std::string>* journal = nullptr;
  void on_destroy() override {
    const bool there = world().layer_services(eng::ServiceLayer::platform) != nullptr;
    journal->push_back(there ? "user destroyed, services there" : "user destroyed, services gone");
  }
};

TEST(LayerServices, EachLayerHasItsOwnSlotEmptyUntilSet) {
  // Declared before the world so that it is still alive when the world's destructor destroys the
  // remaining list, which writes to it.
  std::vector<std::string> journal;
  eng::World world(std::make_shared<eng::Log>());
  for (auto layer :
       {eng::ServiceLayer::kit, eng::ServiceLayer::platform, eng::ServiceLayer::game, eng::ServiceLayer::content}) {
    EXPECT_EQ(world.layer_services(layer), nullptr);
  }
  auto platform = std::make_unique<RecordedServices>(journal, "platform");
  // Taken before the move, which leaves the unique_ptr null.
  eng::LayerServices* set = platform.get();
  world.set_layer_services(eng::ServiceLayer::platform, std::move(platform));
  EXPECT_EQ(world.layer_services(eng::ServiceLayer::platform), set);
  EXPECT_EQ(world.layer_services(eng::ServiceLayer::kit), nullptr);
  EXPECT_EQ(world.layer_services(eng::ServiceLayer::content), nullptr);

  // Setting again replaces, and destroys, the earlier list.
  world.set_layer_services(eng::ServiceLayer::platform, std::make_unique<RecordedServices>(journal, "second"));
  // "second gone" is missing because the world still holds that list here.
  EXPECT_EQ(journal, std::vector<std::string>{"platform gone"});
}

TEST(LayerServices, TheWorldDestroysThemAfterItsLastObjectUpperLayersFirst) {
  // Outside the inner block, whose end destroys the world, so the lines written during that
  // destruction can be read afterwards.
  std::vector<std::string> journal;
  {
    eng::World world(std::make_shared<eng::Log>());
    world.set_layer_services(eng::ServiceLayer::kit, std::make_unique<RecordedServices>(journal, "kit"));
    world.set_layer_services(eng::ServiceLayer::platform, std::make_unique<RecordedServices>(journal, "platform"));
    world.set_layer_services(eng::ServiceLayer::game, std::make_unique<RecordedServices>(journal, "game"));
    world.set_layer_services(eng::ServiceLayer::content, std::make_unique<RecordedServices>(journal, "content"));
    world.create("Kept").add_component<ServiceUser>().journal = &journal;
    world.run_frames(1, 1.0 / 60.0);
  }
  EXPECT_EQ(journal, (std::vector<std::string>{"user destroyed, services there", "content gone", "game gone",
                                               "platform gone", "kit gone"}));
}

}  // namespace
