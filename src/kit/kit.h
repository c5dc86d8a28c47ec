#pragma once
// The first-person kit in one place. Everything the game and the level content use is here;
// none of these headers includes Bullet.
//
// Physics (physics/)
//   PhysicsWorld::of(world)          Bullet world; the world's fixed stepper (60 Hz), kept in kit_services.h
//     .raycast(from, to, mask, ignore) -> optional<RayHit{object, point, normal, distance}>
//     .sweep_capsule(...), .add_body(BodyDef), .remove_body(id), .step_count()
//   BoxCollider, CylinderCollider,   components; enabled flag = collision on/off;
//   CapsuleCollider, RigidBody       (a cylinder is an upright round prop standing in its box)
//                                    fixed/kinematic bodies follow their objects, dynamic drive them
//   CharacterMotor                   capsule walking with slide and gravity
//   make_box(BoxDef), make_ramp(RampDef), make_trigger(TriggerDef), make_cover_point(CoverDef)
//
// Triggers (triggers/)
//   TriggerVolume                    calls Component::trigger_entered(other) on its object's
//                                    components after the physics step, once per entry
//
// Player (player/)
//   make_player_rig(world, PlayerRigDef) -> PlayerRig   the object tagged "Player" and its parts
//   PlayerStatus     heal(amount, flag), damage(amount), die(), god_mode, weapon_root,
//                    add_health_listener(fn(int)) for health read-outs
//   PlayerController, PlayerInput, TouchControls        movement and look
//   Camera           on "MainCamera": field of view, aspect, weapon_root
//   ScreenFlash      fade_in(colour, seconds) routine; current_colour()
//
// Weapons (weapons/)
//   WeaponList on "FPS Weapons": weapons (0 melee, 1..11 guns, 12 grenade), first_weapon,
//     weapon(i)->owned / ammo / reserve, switch_to, next_weapon, set_trigger, fire, reload,
//     throw_grenade, grenade_count / set_grenade_count
//   GunStats (plain data), GrenadeStats, Grenade, explode_at, explosion_damage
//   Recoil: the spread that opens while firing and the view's climb (current_spread_degrees,
//     recoil(), set_stance, aim_zoom on the list)
//
// Characters (characters/)
//   make_enemy(world, EnemyDef), make_hostage(world, HostageDef)   single_body flag
//   NpcDamage        apply_damage(amount, Hit): the one damage operation for non-player characters
//   Ragdoll, EnemyAi (EnemyTuning), Hostage, CoverPoint, can_see / line_of_sight, deal_damage
//   Flinch           a hit enemy tips back and holds its fire for a moment; hits_head(character, point)
//   CombatHooks::of(world)  .npc_died_as_ragdoll(object), .player_died()   the game's two hooks
//   FireTokens::of(world)   who may fire a burst now
//
// Navigation (navigation/)
//   NavMesh          built from boxes (Recast): find_path(from, to) -> NavPath{corners, complete}
//   Navigation::of(world)  the mesh of the level's static box colliders, rebuilt when they change
//   PathFollower     steers a character along a path to a goal
//
// Events (effects/)
//   CombatEvents::of(world).listen(...)   shots, impacts, explosions, hits on the player, the
//                    player's hits and kills, weapon draws and reloads: for the HUD and sounds
//
// Bot (bot/)
//   PlayerBot        on the player; enabled = the bot drives the player (set_bot below)

#include "kit/bot/player_bot.h"
#include "kit/characters/character_factory.h"
#include "kit/characters/combat_hooks.h"
#include "kit/characters/cover_point.h"
#include "kit/characters/enemy_ai.h"
#include "kit/characters/fire_tokens.h"
#include "kit/characters/flinch.h"
#include "kit/characters/hit.h"
#include "kit/characters/hostage.h"
#include "kit/characters/npc_damage.h"
#include "kit/characters/ragdoll.h"
#include "kit/characters/sight.h"
#include "kit/effects/combat_events.h"
#include "kit/navigation/nav_mesh.h"
#include "kit/navigation/navigation.h"
#include "kit/navigation/path_follower.h"
#include "kit/physics/character_motor.h"
#include "kit/physics/collider.h"
#include "kit/physics/level_geometry.h"
#include "kit/physics/physics_types.h"
#include "kit/physics/physics_world.h"
#include "kit/physics/pose.h"
#include "kit/player/camera.h"
#include "kit/player/player_controller.h"
#include "kit/player/player_input.h"
#include "kit/player/player_rig.h"
#include "kit/player/player_status.h"
#include "kit/player/screen_flash.h"
#include "kit/player/touch_controls.h"
#include "kit/triggers/trigger_volume.h"
#include "kit/weapons/grenade.h"
#include "kit/weapons/gun_stats.h"
#include "kit/weapons/recoil.h"
#include "kit/weapons/weapon.h"
#include "kit/weapons/weapon_list.h"

namespace eng {
class World;
}

namespace kit {

// Turns the bot of the world's player on or off; false when there is no player.
bool set_bot(eng::World& world, bool on);
// Sets god mode on the world's player; false when there is no player.
bool set_god_mode(eng::World& world, bool on);

}  // namespace kit
