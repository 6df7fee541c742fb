#pragma once
// A toy's row of item cards along the bottom of the screen, bound to its item
// collection: one card per item, the lock badge where the collection looks
// for it, a ring round the current item's card, and a press that goes to the
// toy's own selection (which asks the collection, and so for the rewarded ad).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "art/sprites.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/handle.h"
#include "engine/render/texture.h"

namespace toys::scene {

struct ItemRowLayout {
  float y = 300;  // the cards' centres above the bottom edge, clear of the banner strip
  engine::Vec2 card{150, 150};
  float step = 170;  // centre to centre
  // From the card's rect in to its painted face (the face picture's shadow
  // margin, as shown): the ring and the badge sit on the face.
  float face_inset = 0;
};

// The face inset of an art::card_image painted `painted` pixels wide and shown `shown` wide.
[[nodiscard]] constexpr float card_image_inset(float shown, float painted) {
  return shown * float(art::kCardPadding) / (painted + 2 * float(art::kCardPadding));
}

// What one card shows: its face, and optionally a picture over it.
struct ItemCard {
  engine::SpritePtr face{};
  engine::SpritePtr picture{};
  engine::Vec2 picture_size{0.0f};
  engine::Vec2 picture_offset{0.0f};
  bool picture_keeps_aspect = false;
};

struct ItemRowSpec {
  std::string name = "Item Row";
  std::string_view prefix;  // the item collection's key prefix: where its badge goes
  int count = 0;
  ItemRowLayout layout;
  std::function<ItemCard(int index)> card;
  std::function<void(int index)> on_pick;  // a press on card index
  std::function<int()> current;            // the item on show, or -1
};

struct ItemRow {
  engine::Object* row = nullptr;
  std::vector<engine::Object*> buttons;  // in item order
};

ItemRow build_item_row(engine::Engine& e, engine::Object* canvas, const ItemRowSpec& row);

// Shows the ring of the current item's card and lifts that card a little.
class SelectedItemRing : public engine::Behaviour {
 public:
  std::function<int()> current;
  std::vector<engine::Handle<engine::Object>> rings;  // one per card, each a child of its card

 protected:
  void late_update() override;

 private:
  int shown_ = -2;
};

// The ring's picture for card faces of this size.
[[nodiscard]] engine::SpritePtr selected_ring_sprite(engine::Engine& e, engine::Vec2 face);

}  // namespace toys::scene
