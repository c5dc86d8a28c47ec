#pragma once
// What a thing in the fight is made of, as far as the eyes and ears care: bullets spark on metal
// and raise dust on stone, feet ring on metal and thud on sand. Read from the level material of
// the mesh that was hit; anything belonging to a character is a character.

#include <string_view>

#include <glm/vec3.hpp>

namespace eng {
class Object;
}

namespace kit {

enum class Surface { stone, metal, wood, soft, character };

// The surface of object (stone when it has no known material); colour is set to the mesh's.
Surface surface_of(const eng::Object* object, glm::vec3& colour);
Surface surface_of(const eng::Object* object);

// The word the sound cues use for a surface: "concrete", "metal", "wood", "dirt", "flesh".
std::string_view surface_sound_name(Surface surface);

}  // namespace kit
