#pragma once
// The slime simulator's behaviours: the screens and the fingers on the sheet
// (UIMain), the scene's start (UISplash), the card strip and its cards
// (UISimulator, Cell), the four-step creator (UICreate), the picture mode
// (UIASMR) and the ambient sounds (UISound).
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/geometry.h"
#include "engine/core/handle.h"
#include "engine/render/texture.h"
#include "toys/slime/slime_catalogue.h"

namespace engine {
class Button;
class Text;
class Toggle;
class UiImage;
class RectTransform;
}  // namespace engine

namespace shell {
class ItemCollection;
}

namespace toys {

class VectorGrid;
class UISimulator;

// The key prefix of the cards' unlocks: "Slime" + card id.
inline constexpr const char* kSlimePrefix = "Slime";

enum class UI_STATE { MAIN = 0, SIMULATOR = 1, CREATE = 2, ASMR = 3, SOUND = 4, DIALOG = 5 };

class UIMain : public engine::Behaviour {
 public:
  static inline engine::Handle<UIMain> instance;
  // A finger is down / the springs' time after the last lift (read by the sheet).
  static inline bool m_bDown = false;
  static inline float m_fUpDelay = 0;

  float m_ImplosiveForce = 2;
  float m_ForceRadius = 0.5f;
  engine::Handle<VectorGrid> m_VectorGrid;
  engine::Color m_color{1, 1, 1, 0};
  bool m_bSound = false;  // the strip's mute toggle: on is muted
  float m_fReadyDelay = 10;
  bool m_bSlimeEnable = false;
  UI_STATE m_state = UI_STATE::MAIN;
  engine::Handle<engine::Object> m_uiMain, m_uiSimulator, m_uiCreate, m_uiASMR, m_uiSound, m_uiRate;
  engine::Handle<engine::AudioSource> m_audio;
  // A short sound for every choice made on the screens (cards, creator steps).
  engine::Handle<engine::AudioSource> m_fx;
  engine::ClipPtr m_pickClip;
  // The last world point of each finger on the sheet, by finger id.
  std::vector<std::pair<int, engine::Vec3>> m_prePos;
  float m_localCenterX = 0, m_localCenterY = 0;

  void showUI(UI_STATE state);
  void setState(UI_STATE state) { m_state = state; }
  void setAudio(const engine::ClipPtr& clip);
  void PauseTheSound();
  // The choice's sound (gated by the sound switch) and a light pulse.
  void answerPick();
  void onClickSimulator() { showUI(UI_STATE::SIMULATOR); }
  void onClickCreator() { showUI(UI_STATE::CREATE); }
  void onClickASMR() { showUI(UI_STATE::ASMR); }
  void onClickSound() { showUI(UI_STATE::SOUND); }
  void onClickRateNo();
  void onClickRateYes();
  [[nodiscard]] bool isInCircle(engine::Vec2 pointer);
  void TouchController();

  // The world point under a screen point, on the sheet's plane.
  [[nodiscard]] engine::Vec3 sheet_point(engine::Vec2 screen);

 protected:
  void awake() override;
  void start() override;
  void update() override;
  void on_destroy() override;

 private:
  void initGrid();
  void release();
  [[nodiscard]] engine::Vec3* previous(int finger);
};

class UISplash : public engine::Behaviour {
 protected:
  void start() override;
};

class Cell final : public engine::Cloneable<Cell, engine::Behaviour> {
 public:
  engine::Handle<UISimulator> m_parent;
  engine::Handle<engine::Button> m_button;
  engine::Handle<engine::UiImage> m_thumb, m_thumbEffect;
  SlimeInfo m_info;
  int m_nIndex = 0;

  void SetInfo(const SlimeInfo& info, UISimulator* parent, int nIndex);
  void onClick();
  void reward();
  // Shows the lock badge exactly while the card's key reads 0 (never on a created card).
  void showBadge();
  [[nodiscard]] engine::Object* badge() const;
  [[nodiscard]] bool unlocked();

 protected:
  // The button and pictures of the card's tree.
  void find_parts();
  void awake() override;
  void start() override;
};

class UISimulator : public engine::Behaviour {
 public:
  engine::Handle<UIMain> m_main;
  engine::Handle<engine::Toggle> m_togSound;
  engine::Handle<engine::RectTransform> m_transContent;
  std::vector<engine::Handle<Cell>> m_contentsList;
  // The card template "Cell".
  engine::Handle<engine::Object> m_cellTemplate;
  // The card applied last.
  int m_nCurrent = 0;

  void onClickFood(int nIndex);
  void onSwitchSound();
  void onClickBack();
  void loadCell();
  // The cards' unlocks, by card id.
  [[nodiscard]] shell::ItemCollection& items();
  // Applies the card with this id (the rewarded unlock's selection).
  void applyId(int id);

 protected:
  void awake() override;
  void on_enable() override;
  void on_destroy() override;

 private:
  void clearCells();
  std::unique_ptr<shell::ItemCollection> items_;
};

class UICreate : public engine::Behaviour {
 public:
  static constexpr std::array<const char*, 7> m_color = {"#0FA083FF", "#F4A524FF", "#ED2993FF", "#5E5AA6FF",
                                                         "#5C8ECBFF", "#FFFFFFFF", "#000000FF"};
  static constexpr std::array<const char*, 5> m_audios = {"slime", "waves", "fire", "forest", "rain"};
  static constexpr std::array<const char*, 5> m_strSound = {"Bubble Slime", "Water", "Fire", "Forest", "Rain"};
  static constexpr std::array<float, 3> m_RestDistanceScalar = Global::m_RestDistanceScalar;
  static constexpr std::array<float, 3> m_VelocityDamping = Global::m_VelocityDamping;
  static constexpr std::array<float, 3> m_fDelays = {10, 10, 0};

  engine::Handle<UIMain> m_main;
  engine::Handle<engine::Object> m_dlgQuit, m_dlgComplete;
  engine::Handle<engine::Object> m_scrollMaterial, m_scrollColor, m_scrollEffect, m_scrollSound;
  std::vector<engine::Handle<engine::Object>> m_thumbMaterial, m_thumbColor, m_thumbEffect;
  engine::Handle<engine::Button> m_btnMaterial, m_btnColor, m_btnEffect, m_btnSound;
  engine::Handle<engine::Text> m_txtTitle, m_txtContent, m_preText, m_nextText, m_curText;
  int m_nStep = 0, m_nMatIndex = 0, m_nColorIndex = -1, m_nEffectIndex = -1, m_nSoundIndex = 0;

  void onClickTab(int nIndex) { showStep(nIndex); }
  void onClickMat(int nIndex);
  void onClickColor(int nIndex);
  void onClickEffect(int nIndex);
  void onClickPre();
  void onClickNext();
  void setMusic(int nIndex);
  void onClickContinue();
  void onClickRefresh();
  void onClickClose();
  void onClickDlgQuit();
  void onClickDlgCancel();
  void onClickComplete();

 protected:
  void on_enable() override;

 private:
  void showStep(int n);
};

class UIASMR : public engine::Behaviour {
 public:
  engine::Handle<UIMain> m_main;
  engine::Handle<engine::UiImage> m_image;  // the taken picture, shown in the dialog
  std::vector<engine::Handle<engine::Object>> m_thumbSel;
  engine::Handle<engine::Object> m_objRoot, m_dlgComplete;
  engine::Handle<engine::Text> m_txtComplete;
  engine::Color m_ASMRColor{0.3f, 0.3f, 0.3f, 0.6f};
  int m_nImage = 0;

  void onClickImage(int nIndex);
  void onClickSave();
  void onClickComplete();
  void onClickClose();

  // The one texture every picture is read into.
  [[nodiscard]] const engine::TexturePtr& capture() const { return capture_; }
  [[nodiscard]] int pictures_taken() const { return taken_; }

 protected:
  void on_enable() override;

 private:
  engine::Routine take_picture();
  engine::TexturePtr capture_;
  int taken_ = 0;
  bool taking_ = false;
};

class UISound : public engine::Behaviour {
 public:
  engine::Handle<UIMain> m_main;
  engine::ClipPtr m_audioRain, m_audioForest, m_audioWave, m_audioFire;
  engine::Handle<engine::AudioSource> m_audioSource;

  void onPlayRain() { play(m_audioRain); }
  void onPlayForest() { play(m_audioForest); }
  void onPlayWave() { play(m_audioWave); }
  void onPlayFire() { play(m_audioFire); }
  void onClickClose();

 private:
  void play(const engine::ClipPtr& clip);
};

}  // namespace toys
