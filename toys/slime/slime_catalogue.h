#pragma once
// The slime simulator's catalogue: one card per slime (texture, feel, tint,
// decoration, sound, picture), the class-wide tables, the catalogue's load
// and save under "slime_list", and the look-up of its resources by name.
#include <array>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/geometry.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace engine {
class Engine;
}

namespace toys {

// Card ids below this are the built-in cards' positions in the built-in list
// (their unlock keys are "Slime" + id); created cards take ids from it up.
inline constexpr int kFirstCreatedSlimeId = 1000;
// An id not yet given (a card stored before cards carried ids).
inline constexpr int kNoSlimeId = -1;

struct SlimeInfo {
  int m_nTexture = 0;
  float m_fRestDistanceScalar = 0.95f;
  float m_fVelocityDamping = 0.05f;
  float m_fDelay = 10;
  std::string m_strMaterial = "food";
  std::string m_strColor = "#FFFFFF00";
  int m_nEffect = -1;
  std::string m_strSound = "slime";
  std::string m_strThumb = "food0";
  // Stable across insertions: what the card's unlock follows.
  int m_nId = kNoSlimeId;

  [[nodiscard]] bool created() const { return m_nId >= kFirstCreatedSlimeId; }
  friend bool operator==(const SlimeInfo&, const SlimeInfo&) = default;
};

struct SlimeInfoList {
  std::vector<SlimeInfo> m_slimeList;
};

void to_json(nlohmann::json& j, const SlimeInfo& v);
void from_json(const nlohmann::json& j, SlimeInfo& v);
void to_json(nlohmann::json& j, const SlimeInfoList& v);
void from_json(const nlohmann::json& j, SlimeInfoList& v);

class Global {
 public:
  static constexpr float SPLASH_TIME = 2;
  static inline const std::array<std::string, 3> COLOR_EFFECT = {"#1E92E55A", "#898A5E5A", "#8910575A"};
  static constexpr std::array<int, 23> m_consitencyType = {1, 1, 1, 2, 0, 2, 2, 1, 1, 0, 1, 0,
                                                           2, 1, 1, 1, 1, 2, 2, 1, 1, 1, 2};
  static constexpr std::array<float, 3> m_RestDistanceScalar = {0.95f, 0.95f, 0.55f};
  static constexpr std::array<float, 3> m_VelocityDamping = {0.8f, 0.05f, 0.1f};
  static constexpr std::array<float, 3> m_fDelays = {10, 10, 0};
  static inline SlimeInfoList m_slimeData;
  // Where the built-in cards are read from (a resource path).
  static constexpr const char* kBuiltInCards = "Slimes/slime_cards";

  // Counts the load, reads "slime_list" and fills an empty or unreadable
  // catalogue with the built-in cards. A stored list that does not read is
  // reported and left in the store untouched.
  static void loadData(engine::Engine& e);
  static void saveData(engine::Engine& e);
  static void increaseRate(engine::Engine& e);
  [[nodiscard]] static bool canRate(engine::Engine& e);
  // The 23 built-in cards, from their data file (built from the tables when it cannot be read).
  [[nodiscard]] static std::vector<SlimeInfo> builtInCards();
  // "#RRGGBBAA" as a colour; `fallback` when the text is not one.
  [[nodiscard]] static engine::Color color_of(const std::string& text, engine::Color fallback);
  // The next free id for a created card.
  [[nodiscard]] static int nextCreatedId();
};

// Resources by kind and name, as the art kit provides them; a missing one is null.
class ResMgr {
 public:
  [[nodiscard]] static engine::SpritePtr GetSprite(const std::string& name);
  [[nodiscard]] static engine::TexturePtr GetTexture(const std::string& name);
  [[nodiscard]] static engine::TexturePtr GetTexture2D(const std::string& name) { return GetTexture(name); }
  [[nodiscard]] static engine::MaterialPtr GetMaterial(const std::string& name);
  [[nodiscard]] static engine::ClipPtr GetAudio(const std::string& name);
};

}  // namespace toys
