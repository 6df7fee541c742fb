/*
 * Lays out a centred row of item buttons and marks the current one. build_item_row creates each
 * card with its optional picture, lock badge and hidden ring, and hands the rings to a
 * SelectedItemRing on the row object. That component asks `current` every frame and touches the
 * cards only when the answer changes. A press only calls on_pick, so the mark moves when `current`
 * reports the new item.
 */
#include "toys/common/item_row.h"

#include <algorithm>

#include "art/canvas.h"
#include "art/painted_sprites.h"
#include "art/palette.h"
#include "engine/core/log.h"
#include "shell/item_collections_table.h"
#include "shell/shell_art.h"
#include "shell/ui_build.h"

namespace toys::scene {

namespace {

namespace ui = shell::ui;
using engine::Vec2;
using engine::Vec3;

// Every toy's lock badge sits in the same place: over its face's top right corner.
constexpr float kBadgeSize = 70;
constexpr float kBadgeInset = 6;
// Added to the whole width and height, so the ring's picture reaches 8 pixels past the face on
// each side.
constexpr float kRingGrow = 16;
constexpr float kSelectedLift = 1.06f;

// Where the collection looks for an item's badge among its card's children.
size_t badge_child(std::string_view prefix) {
  const shell::ItemCollectionInfo* info = shell::find_item_collection(prefix);
  // Only a path of a single index can be met here, since the badge is a direct child of its card.
  // Otherwise a warning is logged and the badge goes first.
  if (!info || info->badge_path.size() != 1) {
    engine::Log::warning("toys", "item row: no one-level badge place for \"" + std::string(prefix) + "\"");
    return 0;
  }
  return info->badge_path[0];
}

}  // namespace

engine::SpritePtr selected_ring_sprite(engine::Engine& e, Vec2 face) {
  const int w = int(face.x + kRingGrow), h = int(face.y + kRingGrow);
  // The name carries the size in whole pixels, so faces of one size ask for the same picture and
  // other sizes get their own.
  return e.service<art::PaintedSprites>().get("item ring " + std::to_string(w) + "x" + std::to_string(h), [w, h] {
    engine::Image img(w, h);
    const Vec2 half(float(w) * 0.5f, float(h) * 0.5f);
    const art::Shape frame = art::rounded_rect(half, half - Vec2(5), 30);
    art::outline(img, frame, 7, art::tone(art::Candy::yellow).base, -3.5f);
    art::outline(img, frame, 2, art::tone(art::Candy::orange).base, -0.5f);
    return art::Painted{std::move(img)};
  });
}

ItemRow build_item_row(engine::Engine& e, engine::Object* canvas, const ItemRowSpec& row) {
  shell::artwork::ShellArt& shell_art = e.service<shell::artwork::ShellArt>();
  const ItemRowLayout& l = row.layout;
  ItemRow out;
  out.row = ui::node(e, row.name, canvas);
  // An empty row still gets the width of one step; five cards at the default step make it 850
  // wide.
  ui::place(out.row, Vec2(0.5f, 0), Vec2(0, l.y), Vec2(l.step * float(std::max(row.count, 1)), l.card.y));
  auto* ring_look = out.row->add_component<SelectedItemRing>();
  ring_look->current = row.current;
  const Vec2 face = l.card - Vec2(2 * l.face_inset);
  const engine::SpritePtr ring = selected_ring_sprite(e, face);
  const size_t badge_at = badge_child(row.prefix);

  for (int i = 0; i < row.count; ++i) {
    const ItemCard card = row.card ? row.card(i) : ItemCard{};
    engine::Button* b = ui::button(e, "Item " + std::to_string(i), out.row, card.face);
    // Centres the cards on the row: four at a step of 170 lie at -255, -85, 85 and 255.
    const float x = (float(i) - float(row.count - 1) * 0.5f) * l.step;
    ui::place(&b->object(), Vec2(0.5f), Vec2(x, 0), l.card);
    // The badge goes in at the child place the collection reads it from.
    std::vector<engine::Object*> children;
    if (card.picture) {
      engine::UiImage* pic = ui::image(e, "Picture", &b->object(), card.picture);
      ui::place(&pic->object(), Vec2(0.5f), card.picture_offset, card.picture_size);
      pic->preserve_aspect = card.picture_keeps_aspect;
      pic->raycast_target = false;
      children.push_back(&pic->object());
    }
    engine::UiImage* badge = ui::image(e, "Lock Badge", &b->object(), shell_art.badge_ad());
    ui::place(&badge->object(), Vec2(1, 1), Vec2(-(l.face_inset + kBadgeInset)), Vec2(kBadgeSize));
    badge->raycast_target = false;
    // The index is clamped to the children there are. With a place of 1 the badge follows the
    // picture, and without a picture it becomes child 0; with a place of 0 it comes before the
    // picture.
    children.insert(children.begin() + std::ptrdiff_t(std::min(badge_at, children.size())), &badge->object());
    for (size_t c = 0; c < children.size(); ++c) children[c]->transform().set_sibling_index(int(c));

    // Created after the badge has its sibling index, so the ring does not shift the place the
    // collection reads.
    engine::UiImage* halo = ui::image(e, "Selected", &b->object(), ring);
    ui::place(&halo->object(), Vec2(0.5f), Vec2(0), face + Vec2(kRingGrow));
    halo->raycast_target = false;
    halo->object().set_active(false);
    // One entry is added per card, in order, because late_update matches the ring's index to the
    // item's.
    ring_look->rings.emplace_back(&halo->object());

    // The callback and index are captured by value, so the buttons do not depend on `row` after
    // this function returns.
    if (row.on_pick) b->on_click.add_listener([pick = row.on_pick, i] { pick(i); });
    out.buttons.push_back(&b->object());
  }
  return out;
}

void SelectedItemRing::late_update() {
  const int now = current ? current() : -1;
  // shown_ starts at -2, so the first frame goes through even when the answer is -1, which matches
  // no card and leaves all rings off.
  if (now == shown_) return;
  shown_ = now;
  for (size_t i = 0; i < rings.size(); ++i) {
    engine::Object* r = rings[i].get();
    if (!r) continue;
    const bool on = int(i) == now;
    r->set_active(on);
    // The ring's parent is the card itself, so the picture and badge grow with it. The other cards
    // are set back to a scale of 1, whatever it was before.
    if (engine::Transform* card = r->transform().parent())
      card->set_local_scale(on ? Vec3(kSelectedLift, kSelectedLift, 1) : Vec3(1));
  }
}

}  // namespace toys::scene
