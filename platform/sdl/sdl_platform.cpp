// The windowed game's platform services (see sdl_platform.h). Depends on SDL2 for SDL_OpenURL only.
#include "platform/sdl/sdl_platform.h"

#include <SDL.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <filesystem>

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

std::string fileAddress(const std::string& absolutePath) {
  static const char* hex = "0123456789ABCDEF";
  std::string out = "file://";
  for (unsigned char c : absolutePath) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

bool SdlPlatform::canOpenFile(const std::string& path) const {
  std::error_code ec;
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return false;
  // SDL hands files to xdg-open and reports success once it has started, whatever xdg-open then finds; so ask
  // the desktop first whether a program takes videos at all.
  FILE* p = ::popen("xdg-mime query default video/mp4 2>/dev/null", "r");
  if (!p) return false;
  char buf[256];
  std::string handler;
  while (std::fgets(buf, sizeof buf, p)) handler += buf;
  int rc = ::pclose(p);
  return rc == 0 && handler.find(".desktop") != std::string::npos;
}

bool SdlPlatform::openFile(const std::string& path) {
  if (!canOpenFile(path)) {
    if (log_) log_("openFile: cannot open " + path);
    return false;
  }
  std::error_code ec;
  std::string absolute = std::filesystem::absolute(path, ec).string();
  if (SDL_OpenURL(fileAddress(ec ? path : absolute).c_str()) != 0) {
    if (log_) log_("openFile: " + path + " failed: " + SDL_GetError());
    return false;
  }
  return true;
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
