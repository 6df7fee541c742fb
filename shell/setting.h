#pragma once
// The settings panel's switches (music, sound, vibration), the privacy-policy
// link and quitting. Each switch shows image 0 while its key reads 0 (on) and
// image 1 otherwise.
#include <array>
#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace shell {

// Where the privacy policy lives (a setting of the game).
inline constexpr std::string_view privacy_policy_url = "https://fidgetbox.example/privacy";

class Setting : public engine::Behaviour {
 public:
  using SwitchImages = std::array<engine::Handle<engine::Object>, 2>;
  // Editor-set.
  SwitchImages music_img, sound_img, vibration_img;
  std::string privacyPolicyUrl = std::string(privacy_policy_url);

  void MusicFx();
  void SoundFx();
  void Vibration();
  // Opens the privacy-policy page in the system browser.
  void pp();
  void ExitTheGame();

 protected:
  void start() override;

 private:
  void flip(std::string_view key, const SwitchImages& images);
  void show(std::string_view key, const SwitchImages& images);
};

}  // namespace shell
