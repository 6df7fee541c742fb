#pragma once
// The taser toy: a handheld stun gun. While the trigger is held, an electric
// arc plays between the electrodes with a looping crackle, a flickering glow
// and a haptic buzz; letting go stops it all. A colour bar with a slider sets
// the colour of the arc and the glow. Several models are chosen from item
// buttons; the first two are free, the others come with a rewarded ad.
//
// It is built from a small kit for a held item: ItemManager (the holdable
// item), ItemParentManager (which item of a list is shown), GamePlayController
// (the UI's entry points), ObjectAudioManager (the item's loop), ColorPicker
// and Flickerer (the colour and the glow), ParallelEffectMeshRenderer (a
// scrolling texture), TaserPreferenceManager (the kit's keys),
// ReferenceContainer (the scene's references and the collection) and Taser.
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/texture.h"
#include "shell/item_collection.h"

namespace engine {
class Animator;
class AudioSource;
class Engine;
class MeshRenderer;
class ParticleSystem;
class Scrollbar;
class SpriteRenderer;
class UiImage;
}  // namespace engine

namespace toys {

// The key prefix of the models' unlocks: "taser0", "taser1", ...
inline constexpr const char* kTaserPrefix = "taser";

// --- The kit's preference keys ---

class TaserPreferenceManager {
 public:
  static constexpr const char* kCurrentItem = "currentItem";
  static constexpr const char* kHapticStatus = "hapticStatus";
  static constexpr const char* kFlashStatus = "flashStatus";
  static constexpr const char* kSoundStatus = "soundStatus";
  static constexpr const char* kItemUnlockStatus = "ItemUnlockStatus";

  [[nodiscard]] static int GetCurrentItemInd(engine::Engine& e);
  static void SetCurrentItemInd(engine::Engine& e, int i);
  [[nodiscard]] static int GetFlashStatus(engine::Engine& e);
  [[nodiscard]] static int GetHapticsStatus(engine::Engine& e);
  [[nodiscard]] static int GetSoundStatus(engine::Engine& e);
  // Each status setter stores the negation of the current value.
  static void SetFlashStatus(engine::Engine& e);
  static void SetHapticsStatus(engine::Engine& e);
  static void SetSoundStatus(engine::Engine& e);
  [[nodiscard]] static int GetItemUnlockStatus(engine::Engine& e, int index);
  static void SetItemUnlockStatus(engine::Engine& e, int index);
};

// --- The held item ---

class ItemManager : public engine::Behaviour {
 public:
  bool isItemTapped = false;
  engine::SpritePtr defaultSprite;            // restored on release
  engine::ClipPtr clip;                       // the item's loop
  engine::Handle<engine::Animator> animator;  // enabled while held, if any
  engine::Handle<engine::SpriteRenderer> sr;
  float hapticDelay = 0.3f;
  float flashDelay = 0.55f;

  void OnItemPressed();
  void OnItemReleased();

  virtual void OnTapped() = 0;
  virtual void OnReleased() = 0;
  virtual void OnBackPressed() = 0;

 protected:
  void update() override { step(); }
  // The per-frame step: a held item lets go while the ad panel blocks input.
  virtual void step();
};

class Taser : public ItemManager {
 public:
  engine::Handle<engine::Object> particleEffect;   // the arc
  engine::Handle<engine::Object> transformParent;  // its children: each model's electrodes
  engine::Handle<engine::Object> flickerer;        // the taser's own glow

  void OnTapped() override;
  void OnReleased() override;
  void OnBackPressed() override;

 protected:
  void step() override;

 private:
  void stop();
};

class ItemParentManager : public engine::Behaviour {
 public:
  std::vector<engine::Handle<ItemManager>> items;
  int activeItemInd = 2;

  // The item shown, or null when activeItemInd is out of range.
  [[nodiscard]] ItemManager* active() const;

 protected:
  void on_enable() override;
};

class GamePlayController : public engine::Behaviour {
 public:
  engine::Handle<ItemParentManager> itemParentManager;
  engine::Handle<engine::Object> colorContainer;

  void OnItemTapped();
  void OnItemReleased();
  void ToggleColorPalette();
  void BackBtnPressed();
};

class ObjectAudioManager : public engine::Behaviour {
 public:
  engine::Handle<engine::AudioSource> objAudioSrc;

  void PlayObjAudio(const engine::ClipPtr& clip);
  void PlayObjAudioOnce(const engine::ClipPtr& clip);
  void PauseObjAudio();
  void ToggleSource(bool isMute);

 protected:
  void awake() override;
};

// --- Colour and glow ---

// On the colour bar: the colour of the bar's picture under the slider's handle.
class ColorPicker : public engine::Behaviour {
 public:
  engine::Color output{1.0f};
  engine::Handle<engine::ParticleSystem> magic;
  std::vector<engine::Handle<engine::ParticleSystem>> particles;

  // The pixel of the bar's picture under a handle at `handle` (its local
  // position), for a bar of `size` whose picture is `texture`. The column and
  // row are clamped to the picture, so the bar's far end reads its last pixel.
  [[nodiscard]] static engine::Color Pick(const engine::Texture& texture, engine::Vec2 handle, engine::Vec2 size);
  void ResetColorToWhite();

  // A pointer click on the bar picks at once.
  void PickNow();

 protected:
  void awake() override;
  void update() override;

 private:
  engine::Handle<engine::UiImage> bar_;
};

// On a glow image: the picked colour with the alpha of the glow's own flicker.
class Flickerer : public engine::Behaviour {
 public:
  engine::Handle<ColorPicker> cp;
  engine::Handle<engine::UiImage> img;

 protected:
  void on_enable() override;
  void update() override;
};

class ParallelEffectMeshRenderer : public engine::Behaviour {
 public:
  float Speed = 0.05f;
  engine::Handle<engine::MeshRenderer> rend;

 protected:
  void awake() override;
  void update() override;
};

// --- Scene references and the collection ---

class ReferenceContainer : public engine::Behaviour {
 public:
  // Editor references, copied into the statics below when created.
  engine::Handle<ObjectAudioManager> objAudioManager;
  engine::Handle<engine::Object> gameplayContainer;
  engine::Handle<engine::Scrollbar> colorScroller;  // its first child's first child is the handle
  engine::Handle<engine::Object> flickerer;         // the shared glow
  engine::Handle<GamePlayController> gpController;
  engine::Handle<ItemParentManager> items;
  engine::Handle<engine::Object> colorScrollerObj;

  // Handles: each reads empty once its scene is gone.
  static inline engine::Handle<ObjectAudioManager> _objAudioManager;
  static inline engine::Handle<engine::Object> _gameplayContainer;
  static inline engine::Handle<engine::Scrollbar> _colorScroller;
  static inline engine::Handle<engine::Object> _flickerer;
  static inline engine::Handle<GamePlayController> _gpController;
  static inline engine::Handle<ItemParentManager> _items;
  static inline engine::Handle<engine::Object> _colorScrollerObj;

  std::vector<engine::Handle<engine::Object>> taserBtn;  // child 0 of each: its lock badge
  std::vector<engine::Handle<engine::Object>> taser;     // the models, at least as many as taserBtn
  int selectindex = 0;

  ReferenceContainer();

  // Bound to item button `num`.
  void selTaser(int num);
  // The reward callback.
  void OnReward();

  [[nodiscard]] shell::ItemCollection& collection() { return items_; }
  // The model on show, or -1.
  [[nodiscard]] int shown_index() const;

 protected:
  void awake() override;
  void start() override;

 private:
  void show(int num);
  shell::ItemCollection items_;
};

}  // namespace toys
