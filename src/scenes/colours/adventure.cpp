/*
 * Builds the pieces that the colour adventures share. The index i picks an animal and its colour
 * together, so it must stay below 3. Pickable wraps a Rider in an empty that carries the touch
 * box, and GameParts lifts the hint hand and effect above the items.
 */
#include "scenes/colours/adventure.h"

#include "engine/particles.h"
#include "engine/physics.h"
#include "scenes/kit/kit.h"

namespace scenes::adventure {

void Layer(engine::Object& root, int layer) {
  for (auto* r : root.GetAllInChildren<engine::Renderer>(true)) r->sortingLayer = layer;
}

engine::Object& Rider(Stage& stage, size_t i, engine::Transform& parent, const std::string& name, engine::Vec2 at,
                      float height, int order, bool active) {
  engine::Animator& rig = kit::Character(
      stage,
      {.character = Cast[i], .colour = Colours[i], .at = {0, 0}, .height = height, .order = order, .tappable = false});
  engine::Object& o = rig.object();
  o.name = name;
  // Place and height count in the parent's frame, so a scaled parent enlarges the rider: the park
  // asks for 1.936 on a car of scale 1.25, which shows as 2.42.
  o.transform().SetParent(&parent, false);
  o.transform().localPosition = {at, 0};
  if (!active) o.SetActive(false);
  return o;
}

std::string Coloured(const std::string& place, const char* picture, size_t i) {
  return place + "/" + picture + "-" + Colours[i];
}

engine::Transform& Pickable(Stage& stage, size_t i, engine::Vec2 at, engine::Vec2 box, engine::Vec2 boxOffset,
                            float height, int pickOrder, int lookOrder) {
  engine::Object& character = stage.Empty("Character", {.at = at});
  character.Add<engine::SpriteRenderer>().sortingOrder = pickOrder;  // no picture: it orders the pick
  auto& collider = character.Add<engine::BoxCollider2D>();
  collider.size = box;
  collider.offset = boxOffset;
  Rider(stage, i, character.transform(), "Look", {0, 0}, height, lookOrder, true);
  // Comes after Rider so that the character's own renderers move to the item layer together with
  // the empty one.
  Layer(character, ItemLayer);
  return character.transform();
}

Parts GameParts(Stage& stage, engine::Transform& eye, float shadeScale) {
  kit::Sounds(stage, "colors");
  kit::Voice(stage, {"0", "1", "2"});
  Parts parts;
  parts.hand = &kit::HintHand(stage);
  if (parts.hand->pointer) Layer(parts.hand->pointer->object(), HandLayer);
  parts.effect = &kit::RightAnswerEffect(stage);
  if (auto* stars = parts.effect->object().Get<engine::ParticleSystem>()) stars->sortingLayer = HandLayer;
  parts.party = &kit::Celebration(stage);
  parts.holder = parts.party->parent();
  if (parts.holder != nullptr) {
    parts.holder->SetParent(&eye, false);
    parts.holder->localPosition = {0, 0, 12};
    // The park passes 1.6, more than its widest view, which is 1 / 0.7 or about 1.43 times the
    // first.
    parts.holder->localScale = {shadeScale, shadeScale, 1};
  }
  return parts;
}

}  // namespace scenes::adventure
