// Hints: the hint panel `hintboxpanel` (frame L holds `ss`, level L's hint pages, one labelled frame per scene
// it explains), the lookup the level host's watch runs every display frame, the buy dialog `hintbox`, buying a
// hint for 10 coins once, and showing the panel for the scene on show.
//
// Hint pages are content. Level N's pages sit beside its level file, as hints-N.json for level-N.json:
//   {"pages": [{"label": "s3", "title": "The desk", "steps": ["Look at ...", "Then ..."]}, ...]}
// A page's label is the label of the scene it explains ("s3"); its steps (up to five) say what to look at and
// what to do next. A missing file means the level has no hints; a bad file or page is logged and skipped.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "economy/account.h"
#include "runtime/clip.h"
#include "runtime/services.h"

namespace kh {

class Economy;

struct HintPage {
  std::string label;
  std::string title;
  std::vector<std::string> steps;
};

// Reads a hint-page file; a missing file gives no pages and no message, anything malformed is logged.
std::vector<HintPage> readHintPages(const std::string& path, const LogFn& log);
// The hint file that goes with a level file: level-N.json gives hints-N.json in the same folder.
std::string hintPathFor(const std::string& levelPath);

class Hints {
 public:
  static constexpr int kPrice = 10;
  static constexpr int kLevels = Account::kLevels;
  static constexpr double kPanelX = 389, kShownY = 230, kParkedY = -1000;

  explicit Hints(Economy& economy);
  ~Hints();

  // The hint panel, a shell clip above the pages; starts parked.
  ClipPtr buildPanel();
  // The game page's buy dialog; hidden at first.
  ClipPtr buildHintBox();

  // The lookup for a scene label of the current level: true (and `mycheckpanel` 1) when the level's hint pages
  // hold one for it. Leaves `ss` on the matching page, or on its last page when none matches; while the panel
  // shows it moves `ss` only when the scene on show has changed since the panel last followed it.
  bool hintcheckfun(const std::string& label);
  // Press on the option bar's hint button.
  void hint_btfun();
  // The hint box's controls: buy, earn coins, close.
  void hintbtnok_btfun1();
  void hintbtnearn_btfun1();
  void hintpanelclose_btfun1();
  // Shows the hint panel on the page for the scene on show; parks it when there is none.
  void hintfuncomman();
  // Press on the hint panel's close control.
  void hintclose();

  // Whether hint page `frame` of level `level` is paid for.
  bool paid(int level, int frame) const;
  bool panelShown() const;
  Clip* panel() const { return panel_.get(); }
  Clip* hintBox() const { return hintBox_.lock().get(); }
  // The level's hint pages, read once per run.
  const std::vector<HintPage>& pages(int level);

  int mycheckpanel = 0;

 private:
  ClipPtr buildPages(int level);
  Clip* ss() const;
  // Frame of `ss` whose current label is `label`, or 0.
  int findPage(const std::string& label) const;
  void showPage(int frame);
  void parkPanel();
  std::string gameLabel() const;
  static void markPaid(Account& account, int level, int frame);

  Economy& economy_;
  ClipPtr panel_;
  std::weak_ptr<Clip> hintBox_;
  std::map<int, std::vector<HintPage>> pages_;
  // The hint page the open hint box offers.
  int boxPage_ = 0;
  // The scene label the shown panel last followed.
  std::string followed_;
};

}  // namespace kh
