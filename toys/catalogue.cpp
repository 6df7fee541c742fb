#include "toys/catalogue.h"

#include "shell/shell_scenes.h"
#include "toys/cut/hydraulic_press_scene.h"
#include "toys/cut/soap_cutting_scene.h"
#include "toys/light_sound/light_saber_scene.h"
#include "toys/mechanical/fidget_spinners_scene.h"
#include "toys/pop/bubble_wrap_scene.h"
#include "toys/pop/pop_it_scene.h"

namespace toys {

const shell::CatalogueList& game_catalogue() {
  // One entry per toy: scene, title, thumbnail painter, scene builder, badges.
  static const shell::CatalogueList list = {
      ::toys::hydraulic_press_entry(),
      ::toys::pop_it_entry(),
      ::toys::bubble_wrap_entry(),
      ::toys::fidget_spinners_entry(),
      ::toys::soap_cutting_entry(),
      ::toys::light_saber_entry(),
  };
  return list;
}

void register_game_scenes(engine::Engine& e) {
  shell::set_active_catalogue(game_catalogue());
  shell::register_shell_scenes(e);
  for (const shell::CatalogueEntry& entry : game_catalogue())
    if (entry.build_scene) e.register_scene(entry.scene, entry.build_scene);
}

}  // namespace toys
