#pragma once
// The menu: a scrolling grid of toy tiles, two per row, built from the tile
// templates each time the menu opens, with the theme's background and header
// and the scroll position of the last visit.
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/render/texture.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_image.h"

namespace shell {

class Gamemanager;

class MainMenuController : public engine::Behaviour {
 public:
  static inline engine::Handle<MainMenuController> instance;

  // Editor-set: the catalogue's tile templates in grid order (each carries an EachScene).
  std::vector<engine::Handle<engine::Object>> game_selectionPrefabs;
  engine::Handle<Gamemanager> gameManager;
  // Editor-set: the grid; child r is row r, with cell slots 0 and 1.
  engine::Handle<engine::Transform> parent;
  engine::Handle<engine::ScrollRect> s_bar;
  static float barValue;
  engine::Handle<engine::Animator> scroll_anim;
  engine::Handle<engine::UiImage> bg, headerbg;
  std::vector<engine::SpritePtr> bgSprites, headerSprites;
  std::vector<int> orderArray;
  std::vector<engine::Handle<engine::Object>> sortedObjects;
  int count = 0;
  int index = 0;

  // Builds the grid from game_selectionPrefabs.
  void Init();
  // The menu's settings button: toggles the shared panel, pauses nothing.
  void Setting();
  void SortLevelArrays();

  // The catalogue as the last menu ordered it (the authored catalogue before
  // any menu of this run): the ring the next-toy button walks.
  [[nodiscard]] static int CatalogueSize();
  [[nodiscard]] static std::string SceneAt(int position);
  // Forgets the ring (a new run).
  static void ResetRing() { ring_.clear(); }

 protected:
  void awake() override;
  void start() override;
  void update() override;
  void on_destroy() override;

 private:
  static std::vector<std::string> ring_;
};

// The scroll hint's animation end: switches the hint's animator off.
class Scroller : public engine::Behaviour {
 public:
  engine::Handle<engine::Animator> anim;
  void Inactive();

 protected:
  void awake() override {
    expose("Inactive", [this] { Inactive(); });
  }
};

}  // namespace shell
