#include "platform/desktop/service_bundle.h"

#include "runtime/stage.h"

namespace kh {
namespace {

// Placeholder bundle: no services yet.
class EmptyBundle : public ServiceBundle {
 public:
  PlatformServices& services() override { return services_; }
  std::vector<std::string> takeAdEvents() override { return {}; }
  bool answer(const std::string& dialog, const std::string&, std::string& error) override {
    error = "no " + dialog + " dialog on show";
    return false;
  }
  void setNetwork(bool) override {}

 private:
  PlatformServices services_;
};

}  // namespace

std::unique_ptr<ServiceBundle> makeHeadlessServices(Stage&, const ServiceOptions&) {
  return std::make_unique<EmptyBundle>();
}
std::unique_ptr<ServiceBundle> makeDesktopServices(Stage&, const ServiceOptions&) {
  return std::make_unique<EmptyBundle>();
}

}  // namespace kh
