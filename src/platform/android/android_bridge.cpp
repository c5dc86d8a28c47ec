/*
 * Finds a world's Android bridge through its services, returning a pointer the caller does not
 * own.
 */
#include "platform/android/android_bridge.h"

#include "engine/core/world.h"
#include "platform/platform.h"

namespace platform {

AndroidBridge* android_bridge(eng::World& world) {
  Services* list = services(world);
  return list ? list->android.get() : nullptr;
}

}  // namespace platform
