#pragma once
// The player's character: a `Character` built with the player flag, which
// times how long a sing or miss pose has shown (the song screen's input
// handling decides when it dances again), goes back to its idle when a miss
// pose ends, and moves from "firstDeath" to the looping "deathLoop" once the
// game-over screen has set `startedDeath`.

#include <optional>
#include <string>

#include "source/objects/Character.h"

class Boyfriend : public Character {
  BT_CLASS(Boyfriend, Character)

 public:
  // An absent id counts as the default character.
  explicit Boyfriend(double x = 0, double y = 0, const std::optional<std::string>& character = std::nullopt);
  ~Boyfriend() override;

  // Set by the game-over screen once the first death pose has ended and the
  // death music has started; never cleared here.
  bool startedDeath = false;

  void update(double elapsed) override;
};
