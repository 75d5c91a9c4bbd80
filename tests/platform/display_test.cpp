// SDL events through the headless display into engine input: origins, touch and mouse kept apart.
#include "platform/display.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/world.h"

using namespace engine;

namespace {

// A failed ASSERT returns from this helper only, so the calling test runs on with the failure
// recorded. SDL copies the event into its queue, so passing by value is enough.
void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }

// SDL gives finger positions as fractions of the window, measured from the top left, whereas
// Button takes whole pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 7) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event Button(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

TEST(DisplayTest, EventsArriveInPixelsFromTheBottomLeft) {
  platform::Display display({.width = 200, .height = 100, .headless = true});
  World world;
  // Opening the display may queue events of its own. Pumping gathers them and flushing drops them,
  // leaving only the events pushed below.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

  Push(Finger(SDL_FINGERDOWN, 1, 0.25f, 0.25f));
  Push(Button(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID));    // synthesised from a touch: ignored
  Push(Finger(SDL_FINGERDOWN, 2, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));  // synthesised from the mouse: ignored
  EXPECT_TRUE(display.Pump(world.input));
  EXPECT_EQ(world.input.screenSize, Vec2(200, 100));
  world.Frame(1.0 / 30);
  ASSERT_EQ(world.input.touchCount(), 1);
  // 0.25 of 200 is 50 across; 0.25 of 100 is 25 down from the top, which is 75 up from the bottom.
  EXPECT_EQ(world.input.GetTouch(0).position, Vec2(50, 75));

  Push(Finger(SDL_FINGERUP, 1, 0.25f, 0.25f));
  Push(Button(SDL_MOUSEBUTTONDOWN, 20, 30));
  display.Pump(world.input);
  world.Frame(1.0 / 30);
  world.Frame(1.0 / 30);
  EXPECT_TRUE(world.input.GetMouseButton(0));
  // The mouse is already in pixels, so only y is turned over: 100 - 30 = 70.
  EXPECT_EQ(Vec2(world.input.mousePosition()), Vec2(20, 70));

  std::string typed;
  display.onTextInput = [&](const std::string& t) { typed += t; };
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::snprintf(text.text.text, sizeof text.text.text, "%s", "ä");
  Push(text);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  // The quit makes Pump return false, yet the text queued ahead of it still reaches the callback
  // in the same call.
  EXPECT_FALSE(display.Pump(world.input));
  EXPECT_EQ(typed, "ä");
}

}  // namespace
