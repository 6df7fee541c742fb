#include "toys/catalogue.h"

#include "shell/shell_scenes.h"

// Every toy of the game, one line each, in the menu's grid order. A toy's
// scene file defines toys::NAME_entry(): its scene, title, thumbnail painter,
// scene builder and badges; its fb_toy(NAME ...) links it in.
#define FB_CATALOGUE(X) \
  X(hydraulic_press)    \
  X(pop_it)             \
  X(bubble_wrap)        \
  X(pop_it_shapes)      \
  X(fidget_spinners)    \
  X(soap_cutting)       \
  X(light_saber)        \
  X(ice_cream)          \
  X(book)               \
  X(mirror_cleaning)    \
  X(carpet_cleaning)    \
  X(slime_toy)          \
  X(click_pens)         \
  X(taser)              \
  X(candy_needle)       \
  X(protector_peeling)  \
  X(slime_simulator)    \
  X(power_wash)         \
  X(grass_cutting)      \
  X(fence_painting)     \
  X(paper_shredder)     \
  X(pop_it_toys)        \
  X(teeth_trap)         \
  X(balloon_pump)       \
  X(balloon_pop)        \
  X(rising_bubbles)     \
  X(pea_pods)           \
  X(puzzle_pop)

namespace toys {

#define FB_DECLARE_ENTRY(name) shell::CatalogueEntry name##_entry();
FB_CATALOGUE(FB_DECLARE_ENTRY)
#undef FB_DECLARE_ENTRY

#define FB_COUNT_ENTRY(name) +1
static_assert(0 FB_CATALOGUE(FB_COUNT_ENTRY) == FB_TOY_COUNT,
              "the catalogue list and the fb_toy() lines of toys/ name different toys");
#undef FB_COUNT_ENTRY

const shell::CatalogueList& game_catalogue() {
#define FB_LIST_ENTRY(name) name##_entry(),
  static const shell::CatalogueList list = {FB_CATALOGUE(FB_LIST_ENTRY)};
#undef FB_LIST_ENTRY
  return list;
}

void register_game_scenes(engine::Engine& e) {
  shell::set_active_catalogue(game_catalogue());
  shell::register_shell_scenes(e);
  for (const shell::CatalogueEntry& entry : game_catalogue())
    if (entry.build_scene) e.register_scene(entry.scene, entry.build_scene);
}

}  // namespace toys
