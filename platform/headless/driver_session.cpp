/*
 * Runs the game on a stage whose time moves only when wait or frames advances it. start builds
 * sound, platform, stage and services, then has the factory make the application on top of them;
 * stop takes the application, services and stage down again. A restart is one after the other, so
 * the options, log sink, unread addresses and elapsed time live in the session itself and carry
 * over.
 */
#include "platform/headless/driver_session.h"

#include "runtime/store.h"

namespace kh {

HeadlessSession::HeadlessSession(AppFactory factory, AppOptions opts, LogFn sink)
    : factory_(std::move(factory)), opts_(std::move(opts)), sink_(std::move(sink)) {
  start();
}

HeadlessSession::~HeadlessSession() { finish(); }

void HeadlessSession::setLogSink(LogFn sink) { sink_ = std::move(sink); }

void HeadlessSession::start() {
  sound_ = std::make_unique<RecordingSound>();
  platform_ = std::make_unique<HeadlessPlatform>(opts_.dataDir, opts_.today);
  stage_ = std::make_unique<Stage>();
  stage_->setSound(sound_.get());
  stage_->setPlatform(platform_.get());
  ServiceOptions so;
  so.netUp = opts_.netUp;
  so.ads = opts_.ads;
  so.consentRequired = opts_.consentRequired;
  so.houseTitles = opts_.houseTitles;
  services_ = makeHeadlessServices(*stage_, so);
  stage_->setServices(&services_->services());
  // Set before the factory runs, so lines logged while the application is being made arrive too.
  // The lambda reads sink_ on each call, so a later setLogSink takes effect at once.
  stage_->setLogSink([this](const std::string& line) {
    if (sink_) sink_(line);
  });
  app_ = factory_(*stage_, opts_);
  settle();
}

void HeadlessSession::stop(bool orderly) {
  if (orderly && app_) {
    app_->exitWork();
    app_->stores().drain();
  }
  // Must be read before the stage goes. Stopping at 1500 ms makes time() continue as 1500 plus the
  // new stage's own time.
  offset_ += stage_->now();
  for (auto& u : platform_->urls) urls_.push_back(u);
  // The reverse of the order in start: application and services were both made from the stage.
  app_.reset();
  services_.reset();
  stage_.reset();
}

void HeadlessSession::finish() {
  // stop clears app_, so the destructor does nothing after an explicit finish.
  if (app_) stop(true);
}

void HeadlessSession::pointer(Pointer what, Point p) {
  switch (what) {
    case Pointer::Down: stage_->pointerDown(p); break;
    case Pointer::Move: stage_->pointerMove(p); break;
    case Pointer::Up: stage_->pointerUp(p); break;
  }
}

bool HeadlessSession::setNetwork(bool up, std::string&) {
  // Kept in the options as well, so a restart comes up with the same network state.
  opts_.netUp = up;
  services_->setNetwork(up);
  return true;
}

bool HeadlessSession::restart(bool orderly, std::string&) {
  stop(orderly);
  start();
  return true;
}

// Headless runs commit each command's flushes before the next command, so what a crash loses is exactly what
// the game had not yet flushed.
void HeadlessSession::settle() {
  stage_->clock().drainPosted();
  if (app_) {
    app_->stores().drain();
    app_->stores().deliverLog();
  }
}

nlohmann::json HeadlessSession::takeEvents() {
  for (auto& u : platform_->urls) urls_.push_back(u);
  platform_->urls.clear();
  nlohmann::json j = {{"sounds", sound_->sounds}, {"music", sound_->music}, {"urls", urls_}};
  sound_->sounds.clear();
  sound_->music.clear();
  urls_.clear();
  return j;
}

}  // namespace kh
