#pragma once
// Who may fire now: enemies take a token for each burst and give it back when the burst ends, so
// only a few of them shoot at the player at any moment and the rest wait their turn. A token
// whose holder died or vanished, or whose burst ran past its time, is free again.

#include <vector>

#include "engine/core/handle.h"

namespace eng {
class Object;
class World;
}  // namespace eng

namespace kit {

class FireTokens {
 public:
  // Takes a token for who until the game time until, when fewer than limit are held by others
  // (a holder asking again keeps its own and has it extended); false when it must wait.
  bool take(const eng::Object& who, int limit, double now, double until);
  // Gives back who's token, if it holds one.
  void give_back(const eng::Object& who);
  // Tokens held at this game time.
  int held(double now);

  // The world's tokens, kept in the kit's services.
  static FireTokens& of(eng::World& world);

 private:
  struct Token {
    eng::Handle<eng::Object> holder;
    double until = 0.0;
  };
  void drop_stale(double now);
  std::vector<Token> tokens_;
};

}  // namespace kit
