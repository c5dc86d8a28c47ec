#pragma once
// A model or picture file that cannot be used. The message is the one line the game stops with,
// naming the file and what is wrong:
//
//   assets/models/enemy_rifleman.glb: is cut short (1832 of 40960 bytes)

#include <stdexcept>
#include <string>
#include <string_view>

namespace eng {

class AssetError : public std::runtime_error {
 public:
  AssetError(std::string_view file, std::string_view problem)
      : std::runtime_error(std::string(file) + ": " + std::string(problem)) {}
};

}  // namespace eng
