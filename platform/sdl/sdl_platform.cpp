// The windowed game's platform services (see sdl_platform.h). Depends on SDL2 for SDL_OpenURL only.
#include "platform/sdl/sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <ctime>

namespace kh {

bool isWebAddress(const std::string& url) {
  auto startsWith = [&](const char* scheme) {
    std::string s(scheme);
    if (url.size() <= s.size()) return false;
    return std::equal(s.begin(), s.end(), url.begin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
  };
  if (!startsWith("http://") && !startsWith("https://")) return false;
  // No spaces or control characters: the address goes to another program whole.
  return std::none_of(url.begin(), url.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f;
  });
}

void SdlPlatform::openUrl(const std::string& url) {
  if (!isWebAddress(url)) {
    if (log_) log_("openUrl: refused, not a web address: " + url);
    return;
  }
  if (SDL_OpenURL(url.c_str()) != 0 && log_) log_("openUrl: " + url + " failed: " + SDL_GetError());
}

int SdlPlatform::today() const {
  if (fixedToday_ >= 1 && fixedToday_ <= 31) return fixedToday_;
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  return local.tm_mday;
}

}  // namespace kh
