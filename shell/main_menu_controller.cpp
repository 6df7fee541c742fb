/*
 * Runs the menu: picks the theme, fills the grid with toy tiles and remembers the scroll position
 * between visits. awake() chooses the sprites; start() then orders the templates, lets Init()
 * instantiate them into the cells, and restores the scroll once the layout is known. Init() also
 * records each scene name in the static ring_, which outlives the menu and answers CatalogueSize()
 * and SceneAt() after it has closed.
 */
#include "shell/main_menu_controller.h"

#include "engine/core/engine.h"
#include "engine/device/device.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/ui_system.h"
#include "shell/catalogue_entry.h"
#include "shell/each_scene.h"
#include "shell/game_order.h"
#include "shell/gamemanager.h"
#include "telemetry/firebase_manager.h"

namespace shell {

float MainMenuController::barValue = 1.0f;
std::vector<std::string> MainMenuController::ring_;

void MainMenuController::awake() {
  if (!instance) instance = this;
  // The remote theme, when it names a theme both sprite lists have; theme 0 otherwise.
  int64_t theme = telemetry::FirebaseManager::Instance ? telemetry::FirebaseManager::bgSelection : 0;
  // Using the shorter list keeps one index valid for both. With 2 backgrounds and 3 headers, theme
  // 2 falls back to 0; with either list empty, both images keep their current sprites.
  const size_t themes = std::min(bgSprites.size(), headerSprites.size());
  if (theme < 0 || size_t(theme) >= themes) theme = 0;
  if (engine::UiImage* b = bg.get(); b && themes > 0) b->sprite = bgSprites[size_t(theme)];
  if (engine::UiImage* h = headerbg.get(); h && themes > 0) h->sprite = headerSprites[size_t(theme)];
}

void MainMenuController::start() {
  if (engine::Animator* a = scroll_anim.get()) {
    // The hint plays when the shared scroll_value is 0. Setting it to 1 keeps the animator off on
    // later visits.
    if (Gamemanager::scroll_value == 0) {
      a->set_enabled(true);
      Gamemanager::scroll_value = 1;
    } else {
      a->set_enabled(false);
    }
  }
  // The remote order applies to both lists before the grid is built, so the
  // tiles and the next-toy thumbnails stay aligned.
  SortLevelArrays();
  if (Gamemanager* gm = Gamemanager::instance.get()) {
    gm->SortLevelArrays();
    gm->Init();
  }
  gameManager = Gamemanager::instance;
  Init();
  engine::Engine& e = engine();
  e.service<engine::Device>().set_orientation(engine::Orientation::portrait);
  // Lay the canvas out for the screen now, so the scroll view measures the grid.
  e.service<engine::UiSystem>().update_layout();
  if (engine::ScrollRect* sr = s_bar.get()) {
    // The view moves at once; its scrollbar follows it.
    sr->set_vertical_normalized_position(barValue);
    if (engine::Scrollbar* bar = sr->vertical_scrollbar.get()) bar->set_value_without_notify(barValue);
  }
}

void MainMenuController::update() {
  engine::ScrollRect* sr = s_bar.get();
  if (!sr) return;
  // Sampled each frame into a static, so the next menu's start() can restore it after this object
  // is gone.
  if (engine::Scrollbar* bar = sr->vertical_scrollbar.get())
    barValue = bar->value();
  else
    barValue = sr->vertical_normalized_position();
}

void MainMenuController::on_destroy() {
  // Another menu may hold the handle, because awake() leaves an existing instance in place;
  // destroying this one must not clear it.
  if (instance == this) instance = nullptr;
}

void MainMenuController::Init() {
  engine::Engine& e = engine();
  engine::Transform* grid = parent.get();
  // The ring is rebuilt from scratch, while count and index continue from their current values,
  // which are 0 in a fresh component.
  ring_.clear();
  for (size_t i = 0; i < game_selectionPrefabs.size(); ++i) {
    const engine::Object* tmpl = game_selectionPrefabs[i].get();
    const EachScene* authored = tmpl ? tmpl->get_component<EachScene>() : nullptr;
    // A missing template still adds an empty name, so ring positions stay equal to template
    // indexes.
    ring_.push_back(authored ? authored->scene : std::string());
    engine::Transform* row = grid ? grid->child(size_t(index)) : nullptr;
    engine::Transform* cell = row ? row->child(size_t(count)) : nullptr;
    if (tmpl && cell) {
      engine::Object* tile = e.instantiate(*tmpl, cell);
      tile->transform().set_local_position(engine::Vec3(0.0f));
      tile->transform().set_local_scale(engine::Vec3(1.0f));
      if (EachScene* each = tile->get_component<EachScene>()) {
        engine::Transform& t = tile->transform();
        auto show_child = [&t](size_t c) {
          if (engine::Transform* badge = t.child(c)) badge->object().set_active(true);
        };
        // Each badge has one copy per column, picked by count. In column 1 a new tile shows child
        // 4 and a tagged one child 2. Without isTag neither appears, even when isNew is set.
        if (each->isTag) show_child(each->isNew ? size_t(3 + count) : size_t(1 + count));
        // A stored 1 means the toy is already unlocked, so the lock is dropped on this tile and
        // the template stays unchanged.
        if (e.service<engine::Prefs>().game().get_int("WatchAd" + each->scene, 0) == 1)
          each->isWatchAd = false;
        else if (each->isWatchAd)
          show_child(size_t(5 + count));
        each->index = int(i);
      }
    }
    // Moves to the next cell even if nothing was placed, leaving a gap instead of shifting later
    // tiles. Template 5 lands in row 2, column 1.
    count += 1;
    if (count == 2) {
      count = 0;
      index += 1;
    }
  }
}

void MainMenuController::Setting() {
  if (Gamemanager* gm = Gamemanager::instance.get()) {
    if (gm->settingPanel) gm->settingPanel->set_active(!gm->settingPanel->active_self());
    gm->PlayClickSound();
  }
}

void MainMenuController::SortLevelArrays() {
  // Without a usable order the templates keep the sequence they already have.
  if (auto order =
          RemoteGameOrder(game_selectionPrefabs.size(),
                          "The length of game_selectionPrefabs and orderArray must be the same.", orderArray)) {
    sortedObjects = Reordered(game_selectionPrefabs, *order);
    game_selectionPrefabs = sortedObjects;
  }
}

int MainMenuController::CatalogueSize() {
  return ring_.empty() ? int(active_catalogue().size()) : int(ring_.size());
}

// A position outside the list, negative or too large, gives an empty string.
std::string MainMenuController::SceneAt(int position) {
  if (position < 0) return {};
  if (!ring_.empty()) return size_t(position) < ring_.size() ? ring_[size_t(position)] : std::string();
  const CatalogueList& list = active_catalogue();
  return size_t(position) < list.size() ? list[size_t(position)].scene : std::string();
}

void Scroller::Inactive() {
  if (engine::Animator* a = anim.get()) a->set_enabled(false);
}

}  // namespace shell
