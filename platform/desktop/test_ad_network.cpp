/*
 * Plays the part of an advertising extension on the stage's clock. A request is recorded, then its
 * outcome is scheduled through the shared Core; when that runs, it changes the object's state,
 * records the result and calls the game's handler if one is set. The network keeps the Core alive,
 * the objects it hands out hold it weakly, and scheduled work uses a plain Core pointer because it
 * is dropped with the Core. An advert needs a load before each show, and the consent form needs an
 * update, a load and then a show. Buttons and driver answers end in the same closing code.
 */
#include "platform/desktop/test_ad_network.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

#include "platform/desktop/overlay_art.h"
#include "runtime/stage.h"

namespace kh {

AdNetworkOptions::Mode adNetworkMode(const std::string& name) {
  if (name == "fail") return AdNetworkOptions::Mode::Fail;
  if (name == "none") return AdNetworkOptions::Mode::None;
  return AdNetworkOptions::Mode::Test;
}

namespace {

class TestBanner;

// A title as the house adverts compare it: its words in lower case, run together, without a leading "the", so
// "The lighthouse" and "Lighthouse" are one title.
std::string titleKey(const std::string& title) {
  // The last word is the one being built, and a separator starts a new one only if that word has
  // letters, so runs of spaces add nothing. "The Lighthouse 2" gives "the", "lighthouse", "2" and
  // then the key "lighthouse2".
  std::vector<std::string> words(1);
  // Read as unsigned because isalnum and tolower are undefined for negative values, which a plain
  // char may hold for bytes above 127.
  for (unsigned char ch : title) {
    if (std::isalnum(ch))
      words.back() += static_cast<char>(std::tolower(ch));
    else if (!words.back().empty())
      words.emplace_back();
  }
  // The size test keeps a title that is just "The" from ending up with an empty key.
  if (words.size() > 1 && words.front() == "the") words.erase(words.begin());
  std::string key;
  for (const std::string& w : words) key += w;
  return key;
}

}  // namespace

// What the network's objects share: the stage, the options, the record of events and what is on show. The
// network owns it; banners and adverts hold it weakly, so one that outlives the network does nothing.
struct TestAdNetwork::Core {
  struct OnShow {
    std::string name;
    ClipPtr clip;
    std::function<bool()> closable;
    std::function<void()> close;
  };

  Core(Stage& s, AdNetworkOptions o) : stage(s), opts(o) {}
  // The overlay holds these clips as well, so without this the form and the adverts would stay on
  // the stage after the network has gone.
  ~Core() {
    if (consentClip) consentClip->removeFromParent();
    for (auto& a : adverts) a.clip->removeFromParent();
  }

  void record(std::string e) { events.push_back(std::move(e)); }
  // Runs `fn` `ms` from now, unless the network is gone by then.
  void later(Millis ms, std::function<void()> fn) { stage.clock().after(ms, std::move(fn), life.token()); }
  // Runs `fn` at the next turn of the loop: how the extension delivers a notification that needs no wait.
  void soon(std::function<void()> fn) {
    stage.clock().post(life.guard(std::move(fn)));
  }
  bool failing() const { return opts.mode != AdNetworkOptions::Mode::Test; }
  bool promotesInPlay(const std::string& title) const {
    std::string key = titleKey(title);
    return std::any_of(inPlay.begin(), inPlay.end(), [&](const std::string& t) { return titleKey(t) == key; });
  }
  // The next house advert's title, in turn, passing over what is in play; none when nothing else is left.
  std::optional<std::string> nextTitle() {
    // With titles A, B, C, `served` at 1 and B in play, k = 0 passes over B and k = 1 returns C.
    // `served` becomes 3, so the next call starts at A. An empty list skips the loop, so the
    // remainder is never taken by zero.
    const auto& titles = opts.houseTitles;
    for (std::size_t k = 0; k < titles.size(); ++k) {
      const std::string& title = titles[(served + k) % titles.size()];
      if (promotesInPlay(title)) continue;
      served += k + 1;
      return title;
    }
    return std::nullopt;
  }
  // Also used in Test mode when no title is left to promote, which gives the same code 3 as a
  // failing network.
  ServiceError loadError() const {
    return opts.mode == AdNetworkOptions::Mode::None ? ServiceError{0, "advertising is not supported here"}
                                                     : ServiceError{3, "no advert to serve"};
  }
  // The pointer serves as a key and is compared, not followed, so a clip that has already been
  // removed is simply not found.
  void removeAdvert(const Clip* clip) {
    auto it = std::find_if(adverts.begin(), adverts.end(), [&](auto& a) { return a.clip.get() == clip; });
    if (it == adverts.end()) return;
    it->clip->removeFromParent();
    adverts.erase(it);
    stage.markDirty();
  }

  Stage& stage;
  AdNetworkOptions opts;
  std::vector<std::string> events;
  Lifetime life;
  ClipPtr consentClip;
  // Set while the consent form is on show and null otherwise; answerConsent on the network reads
  // it to tell whether there is a form to answer.
  std::function<void(bool accept)> answerConsent;
  // Plain pointers: a banner adds itself when constructed and takes itself out when destroyed, so
  // the list holds living banners.
  std::vector<TestBanner*> banners;
  std::vector<std::string> inPlay;  // the titles the game has in play
  std::vector<OnShow> adverts;
  // Counts places passed in houseTitles, skipped ones included. It keeps growing and is reduced to
  // an index by remainder.
  std::size_t served = 0;
};

namespace {

using Core = TestAdNetwork::Core;

// Holds the consent status and the one form. The status goes from Unknown to Required or
// NotRequired on an update, and to Obtained once the form is answered. Callbacks capture `this`
// directly because the network owns this object beside the Core, so the two go together.
class TestConsent : public ConsentService {
 public:
  explicit TestConsent(std::weak_ptr<Core> core) : core_(std::move(core)) {}

  void requestUpdate() override {
    auto core = core_.lock();
    if (!core) return;
    core->record("consent update");
    // A third of the advert delay: 100 ms with the default 300.
    core->later(core->opts.delay / 3, [this, c = core.get()] {
      status_ = c->opts.consentRequired ? Status::Required : Status::NotRequired;
      c->record("consent update success");
      if (onUpdateSuccess) onUpdateSuccess();
    });
  }
  bool isFormAvailable() const override { return status_ != Status::Unknown; }
  void loadForm() override {
    auto core = core_.lock();
    if (!core) return;
    core->record("consent form load");
    core->later(core->opts.delay / 3, [this, c = core.get()] {
      // The status is read when the load completes, not when it was asked for, so an update that
      // finishes during the wait still counts.
      if (status_ == Status::Unknown) {
        c->record("consent form failed");
        if (onFormFailed) onFormFailed({1, "the consent information has not been updated"});
        return;
      }
      formLoaded_ = true;
      c->record("consent form loaded");
      if (onFormLoaded) onFormLoaded();
    });
  }
  Status status() const override { return status_; }
  void showForm() override {
    auto core = core_.lock();
    if (!core) return;
    core->record("consent form show");
    // With a form already up, a second show is recorded but draws nothing and notifies nobody.
    if (core->consentClip) return;
    if (!formLoaded_) {
      core->soon([this, c = core.get()] {
        c->record("consent form failed");
        if (onFormFailed) onFormFailed({1, "the consent form has not been loaded"});
      });
      return;
    }
    // One load pays for one show; showing the form again needs another loadForm.
    formLoaded_ = false;
    core->consentClip = overlay_art::consentForm();
    core->stage.overlay().addChild(core->consentClip);
    // Kept for the driver, so that its answer runs the same code as a click on either button.
    core->answerConsent = [this, c = core.get()](bool accept) { answer(*c, accept); };
    // Each handler keeps its own copy of `accept`, since the loop's variables are gone by the time
    // of a click.
    for (auto [button, accept] : {std::pair{"accept_btn", true}, std::pair{"decline_btn", false}})
      if (Clip* b = core->consentClip->findDeep(button))
        b->on(PointerEv::Click, "answer", [this, c = core.get(), accept = accept](PointerEvent&) { answer(*c, accept); });
  }

 private:
  void answer(Core& core, bool accept) {
    core.record(accept ? "consent form accept" : "consent form decline");
    // Held here so the button whose handler called us lives until the handler returns.
    ClipPtr clip = std::move(core.consentClip);
    // This destroys the stored function, which may be the one running now; the network's
    // answerConsent calls a copy for that reason.
    core.answerConsent = nullptr;
    clip->removeFromParent();
    core.stage.markDirty();
    // Accepting and declining both end in Obtained, and the recorded event tells them apart. The
    // status changes at once, while the dismissal is notified on the next turn.
    status_ = Status::Obtained;
    core.soon([this, c = &core] {
      c->record("consent form dismissed");
      if (onFormDismissed) onFormDismissed();
    });
  }

  std::weak_ptr<Core> core_;
  Status status_ = Status::Unknown;
  bool formLoaded_ = false;
};

// A banner may be shown before or after its load completes: each step sets its own flag and calls
// refresh, which draws when both are set. It must be owned by a shared_ptr, because load takes a
// weak reference to itself.
class TestBanner : public BannerView, public std::enable_shared_from_this<TestBanner> {
 public:
  explicit TestBanner(std::weak_ptr<Core> core) : core_(std::move(core)) {
    if (auto c = core_.lock()) c->banners.push_back(this);
  }
  ~TestBanner() override {
    auto core = core_.lock();
    if (!core) return;
    std::erase(core->banners, this);
    if (clip_) clip_->removeFromParent();
  }

  void setAdUnit(const std::string&) override { record("banner unit"); }
  void setStandardSizeBottomRight() override { record("banner size"); }
  void load() override {
    auto core = core_.lock();
    if (!core) return;
    core->record("banner load");
    // Held weakly so that a pending load does not keep the banner alive; if the game drops it
    // during the wait, the load ends without an event.
    std::weak_ptr<TestBanner> weak = weak_from_this();
    core->later(core->opts.delay, [weak, c = core.get()] {
      auto self = weak.lock();
      if (!self) return;
      // A failing network does not call nextTitle, so failed loads use up no title's turn. An
      // error leaves an advert from an earlier load in place.
      std::optional<std::string> title = c->failing() ? std::nullopt : c->nextTitle();
      if (!title) {
        c->record("banner error");
        if (self->onError) self->onError(c->loadError());
        return;
      }
      self->hasAd_ = true;
      // Set before refresh, which draws a new clip from title_. On a reload the clip is already
      // there, and setTitle changes its text instead.
      self->setTitle(*title);
      self->refresh(*c);
      c->record("banner loaded");
      if (self->onLoaded) self->onLoaded();
    });
  }
  void show() override {
    auto core = core_.lock();
    if (!core) return;
    core->record("banner show");
    shown_ = true;
    refresh(*core);
  }
  bool onShow() const { return clip_ != nullptr; }
  // A banner that has come to promote what is in play turns to another title, or goes when none is left.
  void retitle(Core& core) {
    if (!clip_ || !core.promotesInPlay(title_)) return;
    if (std::optional<std::string> title = core.nextTitle()) return setTitle(*title);
    clip_->removeFromParent();
    clip_.reset();
    // shown_ stays set, so the next load that succeeds draws the banner again without another
    // show().
    hasAd_ = false;
    core.stage.markDirty();
  }

 private:
  void record(const std::string& e) {
    if (auto core = core_.lock()) core->record(e);
  }
  void setTitle(const std::string& title) {
    title_ = title;
    if (clip_)
      if (Clip* t = clip_->child("title")) t->setText(title);
  }
  // The view draws once it is shown and holds an advert.
  void refresh(Core& core) {
    if (clip_ || !shown_ || !hasAd_) return;
    clip_ = overlay_art::houseBanner(title_);
    // Goes in at the bottom of the overlay, so adverts and the consent form lie above the banner.
    core.stage.overlay().addChildAt(clip_, 0);
  }

  std::weak_ptr<Core> core_;
  ClipPtr clip_;
  std::string title_;
  bool shown_ = false;
  bool hasAd_ = false;
};

// Serves both kinds of full-screen advert; a rewarded one differs by its countdown and by refusing
// to close before it has paid. What is on show lives in the Core's list and not here, so the
// advert can still be closed after the game has dropped this object. Like the banner, it must be
// owned by a shared_ptr.
class TestAdvert : public Advert, public std::enable_shared_from_this<TestAdvert> {
 public:
  TestAdvert(std::weak_ptr<Core> core, std::string kind, bool rewarded)
      : core_(std::move(core)), kind_(std::move(kind)), rewarded_(rewarded) {}

  void setAdUnit(const std::string&) override { record(kind_ + " unit"); }
  void load() override {
    auto core = core_.lock();
    if (!core) return;
    core->record(kind_ + " load");
    std::weak_ptr<TestAdvert> weak = weak_from_this();
    core->later(core->opts.delay, [weak, c = core.get()] {
      auto self = weak.lock();
      if (!self) return;
      std::optional<std::string> title = c->failing() ? std::nullopt : c->nextTitle();
      if (!title) {
        c->record(self->kind_ + " error");
        if (self->onError) self->onError(c->loadError());
        return;
      }
      self->title_ = *title;
      self->loaded_ = true;
      c->record(self->kind_ + " loaded");
      if (self->onLoaded) self->onLoaded();
    });
  }
  bool isLoaded() const override { return loaded_; }
  void show() override {
    auto core = core_.lock();
    if (!core) return;
    core->record(kind_ + " show");
    std::weak_ptr<TestAdvert> weak = weak_from_this();
    if (!loaded_) {
      // Reported on the next turn, so the game's handler does not run inside its own call to
      // show().
      core->soon([weak, c = core.get()] {
        auto self = weak.lock();
        if (!self) return;
        c->record(self->kind_ + " failed to show");
        if (self->onFailedToShow) self->onFailedToShow({1, "the advert has not loaded"});
      });
      return;
    }
    // An advert shows once.
    loaded_ = false;
    ClipPtr clip = overlay_art::houseAdvert(kind_, rewarded_, title_);
    core->stage.overlay().addChild(clip);
    Clip* raw = clip.get();
    // Whether the advert may close: true from the start for an interstitial, false for a rewarded
    // one until the countdown ends. It is shared because the list entry reads it and the timer
    // sets it.
    auto done = std::make_shared<bool>(!rewarded_);
    // Holds the clip as a plain pointer because the clip's own button keeps a copy of this
    // function; a ClipPtr here would make the clip own itself. The dismissal is recorded even if
    // the advert object has gone, and only the handler needs it alive.
    auto close = [weak, c = core.get(), raw, kind = kind_] {
      c->removeAdvert(raw);
      c->soon([weak, c, kind] {
        c->record(kind + " dismissed");
        if (auto self = weak.lock(); self && self->onDismissed) self->onDismissed();
      });
    };
    core->adverts.push_back({kind_, clip, [done] { return *done; }, close});
    if (Clip* b = clip->findDeep("close_btn")) b->on(PointerEv::Click, "close", [close](PointerEvent&) { close(); });
    core->soon([weak, c = core.get(), kind = kind_] {
      c->record(kind + " shown");
      if (auto self = weak.lock(); self && self->onShown) self->onShown();
    });
    if (rewarded_) countDown(*core, *raw, done);
  }

 private:
  void record(const std::string& e) {
    if (auto core = core_.lock()) core->record(e);
  }
  // The video plays for a few seconds, then pays and offers its close control. The ticks are the clip's
  // timers: they stop when the advert is closed.
  void countDown(Core& core, Clip& clip, std::shared_ptr<bool> done) {
    // With 5 seconds the text starts at "Reward in 5 s", four ticks bring it down to 1, and the
    // fifth, 5000 ms after the start, pays. A setting of zero or less pays on the first tick.
    auto left = std::make_shared<int>(core.opts.rewardSeconds);
    Clip* text = clip.findDeep("countdown");
    auto show = [text, left] {
      if (text) text->setText("Reward in " + std::to_string(*left) + " s");
    };
    show();
    std::weak_ptr<TestAdvert> weak = weak_from_this();
    // The callback must clear its own timer, but the id is known only after setInterval returns,
    // so both share this box.
    auto timer = std::make_shared<TimerId>(0);
    *timer = clip.setInterval(1000, [weak, c = &core, raw = &clip, text, left, show, timer, done] {
      if (--*left > 0) return show();
      raw->clearTimer(*timer);
      *done = true;
      if (text) text->setText("Reward earned: " + std::to_string(TestAdNetwork::kRewardAmount) + " " + TestAdNetwork::kRewardType);
      if (Clip* b = raw->findDeep("close_btn")) b->setVisible(true);
      c->stage.markDirty();
      c->record(std::string("rewarded reward ") + std::to_string(TestAdNetwork::kRewardAmount) + " " + TestAdNetwork::kRewardType);
      // The reward reaches the game only if it still holds the advert; the advert becomes closable
      // either way.
      if (auto self = weak.lock(); self && self->onReward) self->onReward(TestAdNetwork::kRewardAmount, TestAdNetwork::kRewardType);
    });
  }

  std::weak_ptr<Core> core_;
  std::string kind_;
  bool rewarded_;
  bool loaded_ = false;
  std::string title_;  // what the loaded advert promotes
};

}  // namespace

// consent_ is built from core_, which works because the header declares core_ first.
TestAdNetwork::TestAdNetwork(Stage& stage, AdNetworkOptions opts)
    : core_(std::make_shared<Core>(stage, opts)), consent_(std::make_unique<TestConsent>(core_)) {}

TestAdNetwork::~TestAdNetwork() = default;

bool TestAdNetwork::isSupported() const { return core_->opts.mode != AdNetworkOptions::Mode::None; }
bool TestAdNetwork::supportsAdMob() const { return isSupported(); }
bool TestAdNetwork::supportsRewardedVideo() const { return isSupported(); }

void TestAdNetwork::setupAdMob() { core_->record("setup admob"); }

void TestAdNetwork::initialise() {
  core_->record("initialise");
  // An unsupported extension records the call and never notifies. Fail mode initialises as usual,
  // and its advert loads are what fail.
  if (!isSupported()) return;
  core_->later(core_->opts.delay, [this] {
    core_->record("initialised");
    if (onInitialised) onInitialised();
  });
}

ConsentService& TestAdNetwork::consent() { return *consent_; }

// The callback gets a null view when the extension is unsupported, so callers must check it. Until
// then the scheduled function holds the view and keeps it alive.
void TestAdNetwork::createBannerView(std::function<void(std::shared_ptr<BannerView>)> done) {
  core_->record("banner create");
  std::shared_ptr<BannerView> view;
  if (isSupported()) view = std::make_shared<TestBanner>(core_);
  core_->soon([done = std::move(done), view] {
    if (done) done(view);
  });
}

// Unlike the banner, this is never null: on an unsupported network the advert exists and its load
// reports the error.
std::shared_ptr<Advert> TestAdNetwork::createInterstitial() {
  core_->record("interstitial create");
  return std::make_shared<TestAdvert>(core_, "interstitial", false);
}

std::shared_ptr<Advert> TestAdNetwork::createRewarded() {
  core_->record("rewarded create");
  return std::make_shared<TestAdvert>(core_, "rewarded", true);
}

void TestAdNetwork::setTitlesInPlay(const std::vector<std::string>& titles) {
  // Stored first, since retitle asks the Core what is in play. Full-screen adverts already on show
  // keep their titles.
  core_->inPlay = titles;
  for (TestBanner* banner : std::vector(core_->banners)) banner->retitle(*core_);
}

void TestAdNetwork::requestAdvertisingId() {
  core_->record("advertising id request");
  core_->soon([this] {
    core_->record("advertising id error");
    if (onError) onError({1, "no advertising identifier on this platform"});
  });
}

// Leaves an empty list behind, so each event is handed out once.
std::vector<std::string> TestAdNetwork::takeEvents() { return std::exchange(core_->events, {}); }

std::vector<std::string> TestAdNetwork::shown() const {
  std::vector<std::string> out;
  // Any number of drawn banners gives a single "banner", while each advert on show has its own
  // entry.
  if (std::any_of(core_->banners.begin(), core_->banners.end(), [](TestBanner* b) { return b->onShow(); }))
    out.push_back("banner");
  for (auto& a : core_->adverts) out.push_back(a.name);
  if (core_->consentClip) out.push_back("consentForm");
  return out;
}

bool TestAdNetwork::answerConsent(bool accept, std::string& error) {
  if (!core_->answerConsent) {
    error = "no consent form on show";
    return false;
  }
  // Copied because answering clears the stored function while it runs.
  auto answer = core_->answerConsent;
  answer(accept);
  return true;
}

bool TestAdNetwork::closeAdvert(std::string& error) {
  if (core_->adverts.empty()) {
    error = "no advert on show";
    return false;
  }
  // Copied because close() erases this entry from the list, and with it the function being called.
  auto top = core_->adverts.back();
  if (!top.closable()) {
    error = "the rewarded advert can be closed once it has rewarded";
    return false;
  }
  top.close();
  return true;
}

}  // namespace kh
