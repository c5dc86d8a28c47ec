# Every library comes from Debian packages; scripts/install-deps.sh installs them.
find_package(PkgConfig REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(CLI11 REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
# Pictures in and out: stb_image and stb_image_write, compiled in the system's libstb.
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
# glTF models: tinygltf's header only; its implementation is compiled in src/engine/assets.
find_path(TINYGLTF_INCLUDE_DIR tiny_gltf.h REQUIRED)
find_package(glm REQUIRED)

set(KORVALENT_SDL_TARGETS PkgConfig::SDL2 PkgConfig::SDL2_MIXER PkgConfig::SDL2_TTF)
set(KORVALENT_BULLET_TARGETS PkgConfig::BULLET)

# Navigation meshes: Recast builds them, Detour answers path queries (Debian librecast-dev, which
# ships no CMake or pkg-config files). Private to the kit, like Bullet.
find_path(RECAST_INCLUDE_DIR recastnavigation/Recast.h REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
add_library(korvalent_recast INTERFACE)
target_include_directories(korvalent_recast SYSTEM INTERFACE "${RECAST_INCLUDE_DIR}")
target_link_libraries(korvalent_recast INTERFACE "${DETOUR_LIBRARY}" "${RECAST_LIBRARY}" Threads::Threads)
set(KORVALENT_RECAST_TARGETS korvalent_recast)
