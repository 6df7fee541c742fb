/*
 * Keeps the slime cards in Global::m_slimeData and moves them to and from the game's preference
 * store as JSON text. loadData parses the stored text, gives ids to cards without one, and falls
 * back to the built-in cards, which come from a resource file or, failing that, from the tables.
 * saveData writes the whole list, so a caller changes m_slimeData first and saves afterwards. The
 * ResMgr getters at the end turn a plain name into a resource path by its kind.
 */
#include "toys/slime/slime_catalogue.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/html_color.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/resources/json_record.h"
#include "engine/resources/resources.h"

namespace toys {

namespace {

constexpr const char* kListKey = "slime_list";
constexpr const char* kRateKey = "rateCount";
// Where a stored list that does not read is kept before anything replaces it.
constexpr const char* kUnreadListKey = "slime_list_unread";

engine::PrefStore& store(engine::Engine& e) {
  return e.service<engine::Prefs>().game();
}

// A missing key leaves `out` at its default, so a card stored with fewer fields still reads. A key
// holding the wrong type makes get_to throw.
template <class T>
void read_if_present(const nlohmann::json& j, const char* key, T& out) {
  if (auto it = j.find(key); it != j.end()) it->get_to(out);
}

// The cards built from the tables, for when the data file cannot be read.
std::vector<SlimeInfo> cards_from_tables() {
  std::vector<SlimeInfo> out;
  for (int i = 0; i < int(Global::m_consitencyType.size()); ++i) {
    // The card's position picks a type, and the type picks the feel: card 3 has type 2, so it gets
    // rest distance 0.55 and damping 0.1.
    const size_t type = size_t(Global::m_consitencyType[size_t(i)]);
    SlimeInfo s;
    s.m_fRestDistanceScalar = Global::m_RestDistanceScalar[type];
    s.m_fVelocityDamping = Global::m_VelocityDamping[type];
    s.m_fDelay = 10;
    s.m_strMaterial = "food";
    s.m_nEffect = -1;
    s.m_nTexture = i;
    s.m_strColor = "#FFFFFF00";
    s.m_strSound = "slime";
    s.m_strThumb = "food" + std::to_string(i);
    s.m_nId = i;
    out.push_back(s);
  }
  return out;
}

// Cards stored before cards carried ids: created cards were always put in
// front, so the built-in cards are the last ones, in their own order.
void give_ids(std::vector<SlimeInfo>& list) {
  const int builtins = int(Global::m_consitencyType.size());
  const int n = int(list.size());
  int next_created = kFirstCreatedSlimeId;
  // New ids start above the highest one present, so they cannot clash with a created card that
  // already has its id.
  for (const SlimeInfo& s : list) next_created = std::max(next_created, s.m_nId + 1);
  // Walking from the back gives older created cards the lower ids. With 25 cards and no ids, the
  // last gets 22, position 2 gets 0, position 1 gets 1000 and position 0 gets 1001. In a list
  // shorter than 23 the position proves nothing, so the texture number, held to 0..22, serves as
  // the id.
  for (int i = n - 1; i >= 0; --i) {
    SlimeInfo& s = list[size_t(i)];
    if (s.m_nId != kNoSlimeId) continue;
    const int from_end = n - 1 - i;
    if (from_end < builtins)
      s.m_nId = n >= builtins ? builtins - 1 - from_end : std::clamp(s.m_nTexture, 0, builtins - 1);
    else
      s.m_nId = next_created++;
  }
}

}  // namespace

void to_json(nlohmann::json& j, const SlimeInfo& v) {
  j = nlohmann::json{{"m_nTexture", v.m_nTexture},
                     {"m_fRestDistanceScalar", v.m_fRestDistanceScalar},
                     {"m_fVelocityDamping", v.m_fVelocityDamping},
                     {"m_fDelay", v.m_fDelay},
                     {"m_strMaterial", v.m_strMaterial},
                     {"m_strColor", v.m_strColor},
                     {"m_nEffect", v.m_nEffect},
                     {"m_strSound", v.m_strSound},
                     {"m_strThumb", v.m_strThumb},
                     {"m_nId", v.m_nId}};
}

void from_json(const nlohmann::json& j, SlimeInfo& v) {
  // Without this test a look-up in a non-object would find no keys, and the value would pass as a
  // card of defaults.
  if (!j.is_object()) throw nlohmann::json::type_error::create(302, "a card is not an object", &j);
  read_if_present(j, "m_nTexture", v.m_nTexture);
  read_if_present(j, "m_fRestDistanceScalar", v.m_fRestDistanceScalar);
  read_if_present(j, "m_fVelocityDamping", v.m_fVelocityDamping);
  read_if_present(j, "m_fDelay", v.m_fDelay);
  read_if_present(j, "m_strMaterial", v.m_strMaterial);
  read_if_present(j, "m_strColor", v.m_strColor);
  read_if_present(j, "m_nEffect", v.m_nEffect);
  read_if_present(j, "m_strSound", v.m_strSound);
  read_if_present(j, "m_strThumb", v.m_strThumb);
  read_if_present(j, "m_nId", v.m_nId);
}

void to_json(nlohmann::json& j, const SlimeInfoList& v) {
  j = nlohmann::json{{"m_slimeList", v.m_slimeList}};
}

void from_json(const nlohmann::json& j, SlimeInfoList& v) {
  if (!j.is_object()) throw nlohmann::json::type_error::create(302, "the catalogue is not an object", &j);
  v.m_slimeList.clear();
  read_if_present(j, "m_slimeList", v.m_slimeList);
}

std::vector<SlimeInfo> Global::builtInCards() {
  SlimeInfoList file;
  // A file with any other number of cards is refused, because ids are positions and must line up
  // with the tables. Ids written in the file are overwritten.
  if (engine::load_json_record(kBuiltInCards, file) && file.m_slimeList.size() == m_consitencyType.size()) {
    for (size_t i = 0; i < file.m_slimeList.size(); ++i) file.m_slimeList[i].m_nId = int(i);
    return file.m_slimeList;
  }
  engine::Log::warning("slime", std::string(kBuiltInCards) + " does not hold the 23 built-in cards; using the tables");
  return cards_from_tables();
}

void Global::increaseRate(engine::Engine& e) {
  engine::PrefStore& p = store(e);
  p.set_int(kRateKey, p.get_int(kRateKey) + 1);
}

bool Global::canRate(engine::Engine& e) {
  // True at counts 4, 9, 14 and so on. loadData adds one before anything else it does, so the
  // count already includes the current load.
  return store(e).get_int(kRateKey) % 5 == 4;
}

void Global::loadData(engine::Engine& e) {
  increaseRate(e);
  engine::PrefStore& p = store(e);
  // With nothing stored, "{}" parses as an empty list, so a first run counts as read and the
  // built-in cards are saved below.
  const std::string text = p.get_string(kListKey, "{}");
  SlimeInfoList read;
  std::string why;
  const bool read_ok = engine::parse_json_record(text, read, why);
  if (read_ok) {
    m_slimeData = std::move(read);
  } else {
    // Shown as the built-in cards; what was stored is kept aside before a save can replace it.
    engine::Log::warning("slime", "\"slime_list\" does not read (" + why + "); showing the built-in cards");
    p.set_string(kUnreadListKey, text);
    m_slimeData = {};
  }
  // Ids given here stay in memory until the next save; until then each load works out the same
  // ones from the same list.
  give_ids(m_slimeData.m_slimeList);
  if (!m_slimeData.m_slimeList.empty()) return;
  m_slimeData.m_slimeList = builtInCards();
  if (read_ok) saveData(e);  // an unread list stays as it is until the player saves a slime
}

void Global::saveData(engine::Engine& e) {
  engine::PrefStore& p = store(e);
  p.set_string(kListKey, engine::to_json_string(m_slimeData));
  (void)p.save();
}

engine::Color Global::color_of(const std::string& text, engine::Color fallback) {
  return engine::parse_html_color(text).value_or(fallback);
}

// One above the highest id in the list, and at least 1000: cards 1000 and 1004 give 1005, and a
// list of built-in cards alone gives 1000.
int Global::nextCreatedId() {
  int next = kFirstCreatedSlimeId;
  for (const SlimeInfo& s : m_slimeData.m_slimeList) next = std::max(next, s.m_nId + 1);
  return next;
}

namespace {

// Asks provides before load, so a name the kit lacks comes back as null and the caller can keep
// what it had.
template <class T>
std::shared_ptr<T> find_resource(const std::string& path) {
  if (!engine::Resources::provides<T>(path)) return nullptr;
  return engine::Resources::load<T>(path);
}

}  // namespace

engine::SpritePtr ResMgr::GetSprite(const std::string& name) {
  return find_resource<engine::Sprite>("Sprites/" + name);
}
engine::TexturePtr ResMgr::GetTexture(const std::string& name) {
  return find_resource<engine::Texture>("Textures/" + name);
}
engine::MaterialPtr ResMgr::GetMaterial(const std::string& name) {
  return find_resource<engine::Material>("Materials/" + name);
}
engine::ClipPtr ResMgr::GetAudio(const std::string& name) {
  return find_resource<const engine::AudioClip>("Sounds/" + name);
}

}  // namespace toys
