// Writes every model of assets/models: characters, weapons and props, as glTF binary files.
// Deterministic: a run rewrites the same bytes. With --preview DIR it also draws a contact sheet
// of each group to look at (not part of the assets).
//
//   modelgen assets/models [--preview /tmp/models]

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "art/characters.h"
#include "art/preview.h"
#include "art/props.h"
#include "art/weapons.h"
#include "engine/assets/gltf_writer.h"

int main(int argc, char** argv) {
  if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--preview")) {
    std::fprintf(stderr, "usage: modelgen OUT_DIR [--preview DIR]\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  const std::vector<std::pair<std::string, std::vector<art::NamedModel>>> groups = {
      {"characters", art::character_models()},
      {"weapons", art::weapon_models()},
      {"weapons_low_detail", art::low_detail_gun_models()},
      {"sights", art::sight_models()},
      {"props", art::prop_models()}};
  for (const auto& [group, models] : groups) {
    for (const art::NamedModel& named : models) {
      const std::filesystem::path file = out / named.file;
      std::filesystem::create_directories(file.parent_path());
      const std::vector<std::uint8_t> bytes = eng::encode_glb(named.model);
      std::ofstream stream(file, std::ios::binary | std::ios::trunc);
      stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      if (!stream) {
        std::fprintf(stderr, "modelgen: cannot write %s\n", file.string().c_str());
        return 1;
      }
    }
    if (argc == 4) {
      const std::filesystem::path sheet = std::filesystem::path(argv[3]) / (group + ".png");
      std::filesystem::create_directories(sheet.parent_path());
      if (!art::write_contact_sheet(models, sheet)) {
        std::fprintf(stderr, "modelgen: cannot write %s\n", sheet.string().c_str());
        return 1;
      }
    }
  }
  return 0;
}
