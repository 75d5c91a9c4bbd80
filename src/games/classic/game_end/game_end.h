// The end of a classic game as others hear of it: the sound service and the celebration add
// themselves to `gameEnd` through IGam, and the game raises it once it is won.
#pragma once

#include <utility>

#include "shell/game_events.h"

namespace kivro {

/// A game controller derives from it beside its controller base.
class GameEndEvent : public IGam {
 public:
  Event::Token AddGameEnd(gameEvent handler) override { return gameEnd.Add(std::move(handler)); }
  void RemoveGameEnd(Event::Token token) override { gameEnd.Remove(token); }

 protected:
  Event gameEnd;
};

}  // namespace kivro
