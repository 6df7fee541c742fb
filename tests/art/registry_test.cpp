// The art kit's assets by name through engine::Resources, and data files beside them.
#include "art/registry.h"

#include <gtest/gtest.h>

#include <vector>

#include "art/sprites.h"
#include "engine/core/log.h"
#include "engine/resources/json_record.h"
#include "tests/engine/resources/assets_fixture.h"

namespace art {
namespace {

using engine::Resources;

struct CreamInfo {
  int Layer = 0;
  int CreamType = 0;
  bool operator==(const CreamInfo&) const = default;
};
// This macro form has no default handling: a key absent from the JSON throws during conversion,
// which is what the Level2 case below depends on. It has to sit in the same namespace as
// CreamInfo, so that converting LevelPlan's vector finds it by argument-dependent lookup.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(CreamInfo, Layer, CreamType)

struct LevelPlan {
  int LevelIndex = 0;
  std::vector<CreamInfo> CreamInfos;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(LevelPlan, LevelIndex, CreamInfos)

class Registry : public engine::test::AssetsFolder {
 protected:
  // gtest builds a fresh fixture for each test, so this runs after every test body. The providers
  // have to go by then: the one for "Textures/1" captures a local of the test by reference, and a
  // later call would write to a dead variable.
  ~Registry() override { Resources::forget_provided(); }
};

TEST_F(Registry, ServesATextureASoundAMaterialAndAPlanByName) {
  int painted = 0;
  provide_texture("Textures/1", [&] {
    ++painted;
    return gradient_image(8, 4, {});
  });
  provide_sprite(
      "Sprites/food0", [] { return circle_sprite(32, tone(Candy::pink)); }, 50);
  provide_sound("Sounds/slime", squish_sound);
  provide_material("Materials/food", [] {
    engine::Material m;
    // A provider may itself load another asset by name, so this one runs a load inside a load.
    m.texture = Resources::load<engine::Texture>("Textures/1");
    return m;
  });
  add("LevelDatas/Level1.json", R"({"LevelIndex": 1, "CreamInfos": [{"Layer": 0, "CreamType": 2}]})");

  // Loading the texture before the material matters. The material's own load of "Textures/1" then
  // has to return this same object, and the painted count of 1 shows that the provider was not run
  // again.
  const auto texture = Resources::load<engine::Texture>("Textures/1");
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->width(), 8);
  // The asset name is the last part of the path, so "Textures/1" becomes "1" and "Sprites/food0"
  // becomes "food0".
  EXPECT_EQ(texture->name(), "1");
  const auto sprite = Resources::load<engine::Sprite>("Sprites/food0");
  ASSERT_TRUE(sprite && sprite->texture);
  EXPECT_EQ(sprite->name, "food0");
  EXPECT_EQ(sprite->pixels_per_unit, 50);
  const engine::ClipPtr clip = Resources::load<const engine::AudioClip>("Sounds/slime");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name(), "slime");
  EXPECT_GT(clip->length(), 0.1);
  const auto material = Resources::load<engine::Material>("Materials/food");
  ASSERT_TRUE(material);
  EXPECT_EQ(material->name, "food");
  EXPECT_EQ(material->texture, texture) << "made of the texture already served";
  EXPECT_EQ(painted, 1);

  LevelPlan plan;
  ASSERT_TRUE(engine::load_json_record("LevelDatas/Level1", plan));
  EXPECT_EQ(plan.LevelIndex, 1);
  // The braces fill CreamInfo in declaration order, so {0, 2} means Layer 0 and CreamType 2.
  EXPECT_EQ(plan.CreamInfos, (std::vector<CreamInfo>{{0, 2}}));
}

TEST_F(Registry, AMissingOrMalformedPlanIsOneLineNamingItAndTheFallback) {
  // Level2 is valid JSON that lacks CreamType, while Level3 breaks off inside its array and fails
  // in the parser. Level0 is never added, which gives the third reason.
  add("LevelDatas/Level2.json", R"({"LevelIndex": 2, "CreamInfos": [{"Layer": 0}]})");
  add("LevelDatas/Level3.json", R"({"LevelIndex": 3, "CreamInfos": [)");
  // The fallback's 9 differs from the default 0 and from the level numbers in the files, so a
  // half-filled record could not pass for it.
  const LevelPlan fallback{9, {{1, 1}}};
  struct Case {
    const char* path;
    const char* reason;
  } cases[] = {
      {"LevelDatas/Level0", "no asset"},
      {"LevelDatas/Level2", "does not fit the record"},
      {"LevelDatas/Level3", "not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // A new capture for each path keeps the expected count at exactly one line.
    engine::LogCapture log;
    const LevelPlan got = engine::load_json_record_or(c.path, fallback);
    EXPECT_EQ(got.LevelIndex, 9);
    EXPECT_EQ(got.CreamInfos, fallback.CreamInfos);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains(c.path)) << log.lines()[0].text;
    EXPECT_TRUE(log.contains(c.reason)) << log.lines()[0].text;
    engine::LogCapture again;
    // With no fallback argument to deduce the record type from, the template argument has to be
    // written out.
    EXPECT_TRUE(engine::load_json_record_or<LevelPlan>(c.path).CreamInfos.empty()) << "an empty record by default";
  }
}

TEST_F(Registry, TheHouseSetAndTheShippedPlansLoad) {
  provide_house_assets();
  for (const char* name : {"pop", "click", "thud", "squish", "crack", "whoosh", "chime", "splash", "zap", "hum"}) {
    SCOPED_TRACE(name);
    // The std::string is needed because two character pointers cannot be added.
    const engine::ClipPtr clip = Resources::load<const engine::AudioClip>(std::string("Sounds/") + name);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), name);
  }
  for (const char* name : {"soft_dot", "soft_shadow", "highlight"})
    EXPECT_TRUE(Resources::load<engine::Sprite>(std::string("Sprites/") + name)) << name;

  // From here on, files come from the built-in root instead of the folder the fixture's add()
  // writes to.
  Resources::set_root(Resources::built_in_root());
  // The capture starts after the house assets are loaded, so only the plan has to load without
  // logging.
  engine::LogCapture log;
  LevelPlan plan;
  EXPECT_TRUE(engine::load_json_record("LevelDatas/Level1", plan));
  EXPECT_FALSE(plan.CreamInfos.empty());
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace art
