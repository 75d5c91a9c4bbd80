// How games tell the rest of the system that something happened (the game ended, a move was
// right) without anyone knowing the game: a no-argument handler type, a multicast event of such
// handlers, and IGam, through which a game controller offers its game-end event.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace kivro {

/// The handler type of the games' events: no arguments, no result.
using gameEvent = std::function<void()>;

/// A multicast event. Adding returns a token that removes the handler again. Raising calls the
/// handlers present when it began, so a handler may add or remove handlers, or drop the event's
/// owner, while it runs.
class Event {
 public:
  using Token = int;
  Token Add(gameEvent handler) {
    handlers_.emplace_back(++last_, std::move(handler));
    return last_;
  }
  void Remove(Token token) {
    std::erase_if(handlers_, [token](const auto& entry) { return entry.first == token; });
  }
  void Clear() { handlers_.clear(); }
  bool empty() const { return handlers_.empty(); }
  size_t size() const { return handlers_.size(); }
  void operator()() const {
    const auto snapshot = handlers_;
    for (const auto& [token, handler] : snapshot)
      if (handler) handler();
  }

 private:
  std::vector<std::pair<Token, gameEvent>> handlers_;
  Token last_ = 0;
};

/// A game controller that offers its game-end event. It sits on the same object as the scene's
/// AudioController, which finds it there and subscribes the win sound.
class IGam {
 public:
  virtual ~IGam() = default;
  virtual Event::Token AddGameEnd(gameEvent handler) = 0;
  virtual void RemoveGameEnd(Event::Token token) = 0;
};

}  // namespace kivro
