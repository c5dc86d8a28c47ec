/*
 * Gives each video result its fixed text; a value outside the enumerators also reads "Failed".
 */
#include "platform/ads/video_network.h"

namespace platform {

std::string_view video_result_name(VideoResult result) {
  switch (result) {
    case VideoResult::finished: return "Finished";
    case VideoResult::skipped: return "Skipped";
    case VideoResult::failed: return "Failed";
  }
  return "Failed";
}

}  // namespace platform
