/*
 * Supplies a pop board's fill wash and its popped/total counter. pop_fill_wash makes a transparent
 * image and gives it an animator whose two states follow one bool: true sends the wash up from
 * below to the centre, false lets it leave. The caller picks the bool's name and has to set it
 * under that same name.
 */
#include "toys/common/pop_board_ui.h"

#include "art/painted_sprites.h"
#include "art/pop_domes.h"
#include "engine/anim/animator.h"
#include "engine/ui/ui_image.h"
#include "shell/ui_build.h"
#include "toys/common/counter_text.h"

namespace toys::scene {

using engine::Color;
using engine::Vec2;

engine::AnimatorControllerPtr pop_wash_controller(float travel, const char* parameter) {
  auto idle = std::make_shared<engine::AnimClip>("WashIdle");
  // At rest the wash waits one travel above the centre, fully transparent.
  idle->curve("", "RectTransform.anchored_position.y").key(0, travel);
  idle->curve("", "Image.color.a").key(0, 0);
  auto fill = std::make_shared<engine::AnimClip>("WashFill");
  // Starts one travel below the centre and arrives after 0.6 seconds, so the wash always enters
  // from below although it rests above.
  fill->curve("", "RectTransform.anchored_position.y")
      .key(0, -travel, engine::Interpolation::cubic)
      .key(0.6f, 0, engine::Interpolation::cubic)
      .smooth();
  // Full alpha comes at 0.15 seconds, well before the slide ends, so most of the rise is seen
  // opaque.
  fill->curve("", "Image.color.a").key(0, 0).key(0.15f, 1);
  auto ctl = std::make_shared<engine::AnimatorController>();
  ctl->add_bool(parameter);
  ctl->add_state("Idle", idle);
  ctl->add_state("Fill", fill);
  ctl->add_transition("Idle", "Fill").when(parameter, engine::AnimCondition::Mode::if_true);
  // The blend back to Idle takes 0.4 seconds, in which the wash moves on upwards from the centre
  // and fades out.
  ctl->add_transition("Fill", "Idle").when(parameter, engine::AnimCondition::Mode::if_not).with_duration(0.4f);
  return ctl;
}

engine::UiImage* pop_fill_wash(engine::Engine& e, engine::Object* canvas, const char* parameter, float height) {
  const engine::SpritePtr sprite =
      e.service<art::PaintedSprites>().get("popit wash", [] { return art::Painted{art::paint_pop_wash(128, 256)}; });
  engine::UiImage* wash = shell::ui::image(e, "Filler", canvas, sprite, Color(1, 1, 1, 0));
  // The same place and alpha as the Idle clip's, so nothing shows before the animator first runs.
  // The height also serves as the travel, which moves the wash by exactly its own size.
  shell::ui::place(&wash->object(), Vec2(0.5f), Vec2(0, height), Vec2(1240, height));
  wash->object().add_component<engine::Animator>(pop_wash_controller(height, parameter));
  return wash;
}

engine::Text* pop_counter(engine::Engine& e, engine::Object* canvas, float from_top) {
  // The prepared glyphs add the slash to the digits, because pop_tally writes one.
  return counter_text(e, canvas, "Counter", "0/0", from_top, {440, 170},
                      {.size = 128,
                       .outline_width = 6,
                       .outline = Color(0.23f, 0.16f, 0.30f, 0.9f),
                       .shadow_offset = Vec2(0, -8),
                       .shadow_softness = 8,
                       .glyphs = "0123456789/"});
}

// 3 of 12 gives "3/12", without the leading zero that two_digits adds.
std::string pop_tally(int popped, int total) {
  return std::to_string(popped) + "/" + std::to_string(total);
}

}  // namespace toys::scene
