// The balance: where each item lies is kept in the game clip's flags (h + N: on a pan; the mark family's
// flag + N: on the right pan rather than the left), so the beam, the pans and what lies in them are rebuilt
// from the flags on every visit and after a resume. The beam swings to its new tilt on a damped spring.
#include "widgets/balance.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "level_engine/game_clip.h"

namespace kh {

using nlohmann::json;

namespace {

struct BalanceConfig {
  std::map<int, int> weights;  // item -> weight
  bool totals = false;         // goal: these totals on the pans; else a difference left minus right
  int left = 0, right = 0, difference = 0;
  std::string solved;
  std::string mark = "r";
  std::string sound = "button2";
  double arm = 110, tilt = 4, maxTilt = 20, seatX = 0, seatY = 50, spread = 34;
  bool view = false;  // a room's picture of the balance: shows what its flags hold, takes no taps nor drops
  Animation anim;
  Effects effects;
};

// Families of spare flags a level may give a balance for its right-pan marks, and the highest number the save
// keeps of them all: a mark above it would be lost on resume.
constexpr const char* kMarkFamilies[] = {"j", "k", "o", "p", "r"};
constexpr int markLast() {
  int last = flagFamily(kMarkFamilies[0])->last;
  for (const char* f : kMarkFamilies) last = std::min({last, flagFamily(f)->last, flagFamily(f)->savedLast});
  return last;
}
constexpr int kMarkLast = markLast();

class Balance : public Widget, public DropReceiver {
 public:
  Balance(SettingsReader& r, BalanceConfig config) : Widget("balance", r), c_(std::move(config)) {
    onFrame(1, [this] { first(); });
    blockInput(c_.anim);
    onFrame(c_.anim.rest, [this] {
      stop();
      apply(c_.effects);
    });
  }

  bool acceptsDrop(int item, Clip&, Clip&) override { return !c_.view && !solved() && c_.weights.count(item); }

  void dropped(int item, Clip& dragged, Clip& target) override {
    GameClip* g = game();
    if (!g) return;
    g->setFlag(c_.mark, item, sideOf(dragged, target) == 2);
    layout();
    swing();
    check();
  }

 private:
  bool solved() {
    GameClip* g = game();
    return g && g->flag(c_.solved);
  }
  // 0: not on the balance, 1: the left pan, 2: the right pan.
  int panOf(int item) {
    GameClip* g = game();
    if (!g || !g->flag("h", item)) return 0;
    return g->flag(c_.mark, item) ? 2 : 1;
  }
  int load(int pan) {
    int sum = 0;
    for (auto& [n, w] : c_.weights)
      if (panOf(n) == pan) sum += w;
    return sum;
  }
  // The pan a drop target is or stands in; a drop on the balance as a whole goes to the side of the pivot the
  // item was let go on.
  int sideOf(Clip& dragged, Clip& target) {
    for (Clip* c = &target; c && c != this; c = c->parent()) {
      if (c->name() == "pan1") return 1;
      if (c->name() == "pan2") return 2;
    }
    Rect b = dragged.boundsIn(this);
    return b.x + b.w / 2 < pivot_.x ? 1 : 2;
  }
  // Degrees: heavier on the left tips the left end down (a turn anticlockwise).
  double targetAngle() {
    double a = c_.tilt * (load(2) - load(1));
    return std::clamp(a, -c_.maxTilt, c_.maxTilt);
  }

  void first() {
    stop();
    Clip* beam = child("beam");
    if (beam) pivot_ = {beam->x(), beam->y()};
    angle_ = targetAngle();
    speed_ = 0;
    layout();
    bool done = solved();
    if (c_.view) {
      if (done) goEnd("end", c_.anim.rest);
      return;
    }
    for (auto& [n, w] : c_.weights) {
      Clip* piece = child("wt" + std::to_string(n));
      if (!piece) continue;
      piece->setHandCursor(!done);
      int item = n;
      piece->on(PointerEv::Press, "balance_take", [this, item](PointerEvent&) { giveBack(item); });
    }
    for (const char* part : {"pan1", "pan2", "beam"})
      if (Clip* p = child(part)) p->on(PointerEv::Press, "balance_nudge", [this](PointerEvent&) { nudge(); });
    if (done) goEnd("end", c_.anim.rest);
  }

  // Beam turned, pans hung from its ends, and what lies in each pan seated in a row across it.
  void layout() {
    const double rad = angle_ * std::numbers::pi / 180;
    if (Clip* beam = child("beam")) beam->setRotation(angle_);
    for (int pan = 1; pan <= 2; ++pan) {
      Clip* p = child("pan" + std::to_string(pan));
      if (!p) continue;
      double side = pan == 1 ? -1 : 1;
      p->setPos(pivot_.x + side * c_.arm * std::cos(rad), pivot_.y + side * c_.arm * std::sin(rad));
      std::vector<Clip*> pieces;
      for (auto& [n, w] : c_.weights) {
        Clip* piece = child("wt" + std::to_string(n));
        if (!piece) continue;
        if (panOf(n) == pan) pieces.push_back(piece);
        else if (panOf(n) == 0) piece->setVisible(false);
      }
      for (std::size_t i = 0; i < pieces.size(); ++i) {
        double dx = (double(i) - double(pieces.size() - 1) / 2) * c_.spread;
        pieces[i]->setPos(p->x() + c_.seatX + dx, p->y() + c_.seatY);
        pieces[i]->setVisible(true);
      }
    }
  }

  // The beam swings towards its tilt; overshoots a little and settles.
  void swing() {
    onEnterFrame("balance_swing", [this] {
      double to = targetAngle();
      speed_ = (speed_ + (to - angle_) * 0.14) * 0.8;
      angle_ += speed_;
      if (std::abs(to - angle_) < 0.05 && std::abs(speed_) < 0.05) {
        angle_ = to;
        speed_ = 0;
        offEnterFrame("balance_swing");
      }
      layout();
    });
  }

  // A tap on the beam or a pan rocks it and lets it settle again.
  void nudge() {
    GameClip* g = game();
    if (!g) return;
    g->playSound(c_.sound);
    speed_ += angle_ > 0 ? -2.5 : 2.5;
    swing();
  }

  void giveBack(int item) {
    GameClip* g = game();
    if (!g) return;
    if (solved() || !g->inputEnabled() || panOf(item) == 0) {
      nudge();
      return;
    }
    g->playSound(c_.sound);
    Clip* panelItem = g->panelItem(item);
    if (!panelItem) {
      log("no panel item obj" + std::to_string(item) + " to give back");
      return;
    }
    g->setFlag("h", item, false);
    g->setFlag(c_.mark, item, false);
    g->return_inv_fun(*panelItem);
    layout();
    swing();
    check();
  }

  void check() {
    GameClip* g = game();
    if (!g || solved()) return;
    int l = load(1), r = load(2);
    bool met = c_.totals ? l == c_.left && r == c_.right : l - r == c_.difference && l > 0 && r > 0;
    if (!met) return;
    g->setFlag(c_.solved, true);
    for (auto& [n, w] : c_.weights)
      if (Clip* piece = child("wt" + std::to_string(n))) piece->setHandCursor(false);
    gotoAndPlay(2);
  }

  BalanceConfig c_;
  Point pivot_{0, 0};
  double angle_ = 0, speed_ = 0;
};

}  // namespace

void registerBalanceKind(KindRegistry& kinds) {
  kinds.add("balance", [](const json& node, LoadContext& ctx) -> ClipPtr {
    SettingsReader r = widgetSettings(node, ctx, "balance");
    BalanceConfig c;
    const json& listed = objectField(r.settings(), "weights");
    if (listed.empty()) r.fail("weights must map items to their weights ({\"5\": 3, ...})");
    for (auto& [key, v] : listed.items()) {
      int n = 0;
      const std::string named = "i" + key;  // the split's parts point into it
      auto split = splitNumberedName(named, 3);
      if (split && split->prefix == "i") n = split->number;
      if (n < 1 || n > kMarkLast || !v.is_number_integer() || v.get<long long>() < 1 || v.get<long long>() > 1000) {
        r.fail("weights must map items 1 to " + std::to_string(kMarkLast) + " to whole weights from 1 to 1000 (\"" +
               key + "\")");
        continue;
      }
      c.weights[n] = v.get<int>();
      if (!nodeHasChild(node, "wt" + key, false)) r.fail("weighs item " + key + " but holds no picture wt" + key);
    }
    const json& goal = objectField(r.settings(), "goal");
    auto whole = [&](const char* k, bool negative) {
      return goal.contains(k) && goal[k].is_number_integer() && (negative || goal[k].get<long long>() >= 0) &&
             std::abs(goal[k].get<long long>()) <= 100000;
    };
    if (goal.size() == 2 && whole("left", false) && whole("right", false)) {
      c.totals = true;
      c.left = goal["left"].get<int>();
      c.right = goal["right"].get<int>();
    } else if (goal.size() == 1 && whole("difference", true)) {
      c.difference = goal["difference"].get<int>();
    } else {
      r.fail("goal must be {\"left\": L, \"right\": R} (the pans' totals) or {\"difference\": D} (left minus right)");
    }
    c.solved = flagSetting(r, "solved");
    if (c.solved.empty()) r.fail("needs its solved flag (\"solved\": \"code_cN\")");
    c.mark = r.text("mark", c.mark);
    if (std::none_of(std::begin(kMarkFamilies), std::end(kMarkFamilies), [&](const char* f) { return c.mark == f; }))
      r.fail("mark must be one of the spare flag families j, k, o, p, r");
    c.sound = r.text("sound", c.sound);
    c.view = r.boolean("view", false);
    c.arm = r.number("arm", c.arm, 10, 400);
    c.tilt = r.number("tilt", c.tilt, 0.1, 45);
    c.maxTilt = r.number("maxTilt", c.maxTilt, 1, 45);
    c.spread = r.number("spread", c.spread, 0, 200);
    if (auto seat = r.place("seat", "seat must be the place [dx, dy] of the items in a pan, from the pan's origin")) {
      c.seatX = seat->x;
      c.seatY = seat->y;
    }
    for (const char* part : {"beam", "pan1", "pan2"})
      if (!nodeHasChild(node, part, false)) r.fail(std::string("needs its part ") + part);
    c.anim = Animation::read(r, node, "end", false);
    c.effects = Effects::read(r, node);
    if (!r.ok()) return nullptr;
    return std::make_shared<Balance>(r, std::move(c));
  });
}

}  // namespace kh
