#include "economy/hints.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "contract/hosted_level.h"
#include "economy/economy.h"
#include "economy/panel_parts.h"
#include "runtime/loader.h"
#include "runtime/stage.h"
#include "ui/kit.h"

namespace kh {

namespace fs = std::filesystem;

namespace {

// As many steps as the card's body holds.
constexpr std::size_t kMaxSteps = 5;

// Any label of a scene: "start" (where the hint button does nothing) and "end" (which closes the level) are not.
bool isSceneLabel(const std::string& s) { return !s.empty() && s != "start" && s != "end"; }

// The wide hint card: the band says "Hint"; the page sits in the body.
constexpr kit::PanelSize kCard = kit::PanelSize::Wide;

ClipPtr pageClip(const HintPage& page) {
  auto c = std::make_shared<Clip>("HintPage");
  Rect body = kit::panelBody(kCard);
  double left = body.x + 34, width = body.w - 68;
  c->addChild(kit::label("heading", {left, body.y + 14, width, 30}, page.title.empty() ? "This scene" : page.title, 22,
                         kit::color::ink, TextArt::Align::Left));
  // Steps share the rest of the body; each gets a numbered amber disc.
  double top = body.y + 58, room = body.bottom() - 18 - top;
  double step = page.steps.empty() ? 0 : std::min(66.0, room / static_cast<double>(page.steps.size()));
  for (std::size_t i = 0; i < page.steps.size(); ++i) {
    double y = top + step * static_cast<double>(i);
    std::string n = std::to_string(i + 1);
    c->addChild(kit::disc("n" + n, {left, y, 30, 30}, kit::color::amber));
    c->addChild(kit::label("k" + n, {left, y + 3, 30, 24}, n, 16, kit::color::white));
    // Text is centred in its box: the box is centred on the disc and holds two lines.
    double h = std::max(step - 6, 50.0);
    double size = page.steps.size() > 3 ? 16 : 18;
    c->addChild(kit::label("step" + n, {left + 44, y + 15 - h / 2, width - 44, h}, page.steps[i], size,
                           kit::color::outline, TextArt::Align::Left, false));
  }
  return c;
}

}  // namespace

std::vector<HintPage> readHintPages(const std::string& path, const LogFn& log) {
  std::vector<HintPage> pages;
  std::error_code ec;
  if (!fs::exists(path, ec)) return pages;
  auto say = [&](const std::string& what) {
    if (log) log("hint pages " + path + ": " + what);
  };
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string refused;
  auto parsed = parseDocument(text.str(), refused);
  if (!parsed) {
    say("not readable JSON (" + refused + ")");
    return pages;
  }
  const nlohmann::json& doc = *parsed;
  if (!doc.is_object() || !doc.contains("pages") || !doc["pages"].is_array()) {
    say("no \"pages\" list");
    return pages;
  }
  std::set<std::string> seen;
  const auto& list = doc["pages"];
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto& p = list[i];
    std::string where = "page " + std::to_string(i + 1);
    if (!p.is_object() || !p.contains("label") || !p["label"].is_string() || !isSceneLabel(p["label"])) {
      say(where + " skipped: its \"label\" must be the label of a scene, such as \"s3\"");
      continue;
    }
    HintPage page;
    page.label = p["label"];
    if (!seen.insert(page.label).second) {
      say(where + " skipped: a page for \"" + page.label + "\" comes earlier");
      continue;
    }
    if (p.contains("title") && p["title"].is_string()) page.title = p["title"];
    if (p.contains("steps") && p["steps"].is_array())
      for (const auto& s : p["steps"])
        if (s.is_string()) page.steps.push_back(s);
    if (page.steps.empty()) {
      say(where + " skipped: \"steps\" must list at least one text");
      continue;
    }
    if (page.steps.size() > kMaxSteps) {
      say(where + ": only the first " + std::to_string(kMaxSteps) + " steps fit on a page");
      page.steps.resize(kMaxSteps);
    }
    pages.push_back(std::move(page));
  }
  return pages;
}

std::string hintPathFor(const std::string& levelPath) {
  fs::path p(levelPath);
  std::string name = p.filename().string();
  if (name.rfind("level", 0) == 0) name.replace(0, 5, "hints");
  else name = "hints-" + name;
  return (p.parent_path() / name).string();
}

Hints::Hints(Economy& economy) : economy_(economy) {}

Hints::~Hints() = default;

const std::vector<HintPage>& Hints::pages(int level) {
  auto it = pages_.find(level);
  if (it != pages_.end()) return it->second;
  Stage& stage = economy_.shell().stage();
  auto log = [&stage](const std::string& l) { stage.log(l); };
  auto read = readHintPages(hintPathFor(economy_.shell().levelPath(level)), log);
  return pages_.emplace(level, std::move(read)).first->second;
}

ClipPtr Hints::buildPages(int level) {
  const auto& list = pages(level);
  auto ss = std::make_shared<Clip>("HintPages", std::max<int>(1, static_cast<int>(list.size())));
  ss->stop();
  if (list.empty()) {
    Rect body = kit::panelBody(kCard);
    ss->addChild(kit::label("none", {body.x + 30, body.y + 100, body.w - 60, 40}, "No hints for this level.", 22,
                            kit::color::outline));
    return ss;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    int f = static_cast<int>(i) + 1;
    ss->addLabel(f, list[i].label);
    HintPage page = list[i];
    ss->place({.from = f, .to = f, .name = "page", .make = [page] { return pageClip(page); }});
  }
  return ss;
}

ClipPtr Hints::buildPanel() {
  auto p = std::make_shared<Clip>("HintPanel", kLevels);
  p->setName("hintboxpanel");
  p->stop();
  // Every part is a placement, so the pages of the frame on show stack between the card and its close control.
  p->place({.from = 1, .to = kLevels, .name = "card", .make = [] { return kit::panel("card", kCard, "Hint"); }});
  for (int level = 1; level <= kLevels; ++level)
    p->place({.from = level, .to = level, .name = "ss", .make = [this, level] { return buildPages(level); }});
  p->place({.from = 1, .to = kLevels, .name = "close_bt", .make = [] { return kit::closeButton("close_bt", kCard); },
            .x = 270, .y = -155, .scaleX = 0.75, .scaleY = 0.75});
  p->setPos(kPanelX, kParkedY);
  // A little under full size, so the option bar below stays in reach.
  p->setScale(0.9);
  panel_ = p;
  return p;
}

ClipPtr Hints::buildHintBox() {
  auto box = parts::buyDialog("hintbox", "Hint", economy_.wallet(),
                             "Stuck here? A hint for this scene shows what to look at and what to do next.",
                             "Hint for " + std::to_string(kPrice),
                             "A hint costs " + std::to_string(kPrice) +
                                 " coins and you have too few. Earn more for free.");
  hintBox_ = box;
  return box;
}

Clip* Hints::ss() const {
  if (!panel_) return nullptr;
  return panel_->child("ss");
}

std::string Hints::gameLabel() const {
  HostedLevel* level = economy_.shell().hostedLevel();
  return level ? level->levelLabel() : std::string{};
}

bool Hints::panelShown() const { return panel_ && panel_->y() == kShownY; }

int Hints::findPage(const std::string& label) const {
  // The first frame whose current label (its own, or the nearest before it) is the scene's label.
  Clip* s = ss();
  if (!s || label.empty()) return 0;
  std::string current;
  for (int f = 1; f <= s->totalFrames(); ++f) {
    if (std::string own = s->frameLabel(f); !own.empty()) current = own;
    if (current == label) return f;
  }
  return 0;
}

bool Hints::hintcheckfun(const std::string& label) {
  mycheckpanel = 0;
  int lev = economy_.shell().level();
  if (!panel_ || lev < 1 || lev > kLevels) return false;
  panel_->gotoAndStop(lev);
  Clip* s = ss();
  if (!s) return false;
  int f = findPage(label);
  if (f) mycheckpanel = 1;
  // Only the resting page matters, so `ss` jumps once instead of stepping through every page each frame.
  if (!panelShown() || label != followed_) {
    s->gotoAndStop(f ? f : s->totalFrames());
    if (panelShown()) followed_ = label;
  }
  return f != 0;
}

bool Hints::paid(int level, int frame) const {
  const auto& rows = economy_.wallet().account().hintarr.asList();
  const Value& row = level >= 0 && static_cast<std::size_t>(level) < rows.size() ? rows[static_cast<std::size_t>(level)]
                                                                                  : Value();
  if (!row.isList() || frame < 1 || static_cast<std::size_t>(frame) >= row.asList().size()) return false;
  const Value& v = row.asList()[static_cast<std::size_t>(frame)];
  return !v.isUndefined() && !v.isNull() && !v.isHole();
}

void Hints::markPaid(Account& account, int level, int frame) {
  // Rows keep "" at 0 and holes where nothing was bought; a row of the wrong shape starts afresh.
  auto& rows = account.hintarr.list();
  if (rows.empty()) rows.push_back(Value(""));
  while (rows.size() <= static_cast<std::size_t>(level)) rows.push_back(Value(std::vector<Value>{Value("")}));
  Value& row = rows[static_cast<std::size_t>(level)];
  if (!row.isList() || row.asList().empty()) row = Value(std::vector<Value>{Value("")});
  auto& items = row.list();
  while (items.size() <= static_cast<std::size_t>(frame)) items.push_back(Value::hole());
  items[static_cast<std::size_t>(frame)] = Value(1);
}

void Hints::hint_btfun() {
  std::string label = gameLabel();
  if (label == "start") return;
  if (!hintcheckfun(label)) return;
  Wallet& wallet = economy_.wallet();
  wallet.Updatefun();
  Clip* box = hintBox();
  Clip* s = ss();
  if (!box || !s) return;
  box->setVisible(true);
  if (Clip* close = box->child("close_bt"))
    close->on(PointerEv::Press, "hintpanelclose_btfun1", [this](PointerEvent&) { hintpanelclose_btfun1(); });
  // The page for the scene on show, wherever a shown panel has left `ss`.
  boxPage_ = findPage(label);
  if (paid(economy_.shell().level(), boxPage_)) {
    box->setVisible(false);
    hintfuncomman();
    return;
  }
  // The box lies on the game page, below a shown panel: the panel makes way for it.
  parkPanel();
  parts::showOffer(box, wallet.covers(kPrice), {"hintbtnok_btfun1", [this] { hintbtnok_btfun1(); }},
                   {"hintbtnearn_btfun1", [this] { hintbtnearn_btfun1(); }});
}

void Hints::hintbtnok_btfun1() {
  // The page the box offered, even when the scene has changed since it opened.
  int lev = economy_.shell().level(), page = boxPage_;
  bool bought = economy_.wallet().spend(kPrice, [lev, page](Account& account) {
    if (lev >= 1 && lev <= kLevels && page >= 1) markPaid(account, lev, page);
  });
  if (!bought) return;
  if (Clip* box = hintBox()) box->setVisible(false);
  showPage(boxPage_);
}

void Hints::hintbtnearn_btfun1() {
  if (Clip* box = hintBox()) box->setVisible(false);
  economy_.openEarn();
}

void Hints::hintpanelclose_btfun1() {
  if (Clip* box = hintBox()) box->setVisible(false);
}

void Hints::hintfuncomman() {
  int lev = economy_.shell().level();
  if (!panel_ || lev < 1 || lev > kLevels) return;
  panel_->setPos(kPanelX, kShownY);
  panel_->gotoAndStop(lev);
  std::string label = gameLabel();
  int f = findPage(label);
  if (!f) {
    parkPanel();
    return;
  }
  showPage(f);
}

void Hints::showPage(int frame) {
  int lev = economy_.shell().level();
  if (!panel_ || lev < 1 || lev > kLevels) return;
  panel_->setPos(kPanelX, kShownY);
  panel_->gotoAndStop(lev);
  Clip* s = ss();
  if (!s || frame < 1 || frame > s->totalFrames()) {
    parkPanel();
    return;
  }
  s->gotoAndStop(frame);
  followed_ = gameLabel();
  if (Clip* close = panel_->child("close_bt"))
    close->on(PointerEv::Press, "hintclose", [this](PointerEvent&) { hintclose(); });
  // A level left while its hint shows takes the hint with it.
  panel_->onEnterFrame("leftGame", [this] {
    ShellView& shell = economy_.shell();
    if (shell.pageOnShow() != ShellView::Page::Game || !shell.hostedLevel()) parkPanel();
  });
}

void Hints::hintclose() { parkPanel(); }

void Hints::parkPanel() {
  if (!panel_) return;
  panel_->setPos(kPanelX, kParkedY);
  panel_->offEnterFrame("leftGame");
}

}  // namespace kh
