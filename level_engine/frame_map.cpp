/*
 * Answers questions about the shared timeline from one constant table of frame runs, kMap.
 * frameSpan finds a frame's run, and holdsSceneLabel and setsClues read only that run's script, so
 * changing a row changes their answers too. The scene-number rules stand apart from the table:
 * sceneKindOf and innerWindowFrame carry their own ranges, which have to agree with the inner
 * window rows 79 to 91. frameMapTable prints the rows, then works out each furniture part's frames
 * by asking Furniture::on.
 */
#include "level_engine/frame_map.h"

#include "level_engine/furniture.h"
#include "runtime/clip.h"

namespace kh {

namespace {

using S = Section;
using F = FrameScript;

// The frames keep the numbers of the one timeline every level shares, so a level's document names the same frames
// whichever level it is; the frames without a script between the scene runs are part of that numbering.
const std::vector<FrameSpan> kMap = {
    {kStartFrame, kStartFrame, S::Start, F::StartPage, false, "\"start\": the start page; a new level state"},
    {2, 2, S::Start, F::None, false, "the start page's second frame"},
    {kInstFrame, kInstFrame, S::Instructions, F::Instructions, false, "\"inst\": the instructions"},
    {4, 6, S::Instructions, F::None, false, "the rest of the instructions"},
    {kInitFrame, kInitFrame, S::Play, F::Init, false, "\"init\": play starts here and goes on to \"s1\""},
    {8, 15, S::Play, F::None, false, "no scene"},
    {16, 25, S::Play, F::Scene, false, "scenes: rooms, zoom scenes, back-only scenes"},
    {26, 26, S::Play, F::None, false, "no scene"},
    {27, 28, S::Play, F::Scene, false, "scenes"},
    {29, 30, S::Play, F::Still, false, "frames that only stop; no scene"},
    {31, 31, S::Play, F::Scene, false, "scenes"},
    {32, 33, S::Play, F::None, false, "no scene"},
    {34, 67, S::Play, F::Scene, false, "scenes"},
    {68, 70, S::Play, F::None, false, "no scene"},
    {71, 75, S::Play, F::Scene, false, "scenes"},
    {76, 76, S::Play, F::None, false, "no scene"},
    {kSettingsFrame, kSettingsFrame, S::Play, F::Settings, true, "\"s92\": the settings page, reached from every scene"},
    {78, 78, S::Play, F::None, false, "no scene"},
    {79, 89, S::Play, F::InnerWindow, false, "inner windows s44 to s54, one a frame in order: the close button stands here"},
    {90, 90, S::Play, F::InnerWindow, true, "inner window s55, which also shows the sound and pause controls"},
    {91, 91, S::Play, F::InnerWindow, false, "inner window s56"},
    {92, 97, S::Play, F::None, false, "no scene"},
    {98, 107, S::Play, F::Playing, false, "scenes that play on (animated) instead of stopping"},
    {108, 109, S::Play, F::None, false, "no scene"},
    {kCongFrame, kCongFrame, S::End, F::Completion, false, "\"cong\": the level is complete; on to the win page"},
    {111, 112, S::End, F::None, false, "the way to the win page"},
    {kGoverFrame, kGoverFrame, S::End, F::WinPage, false, "\"gover\": the win page"},
};

const char* sectionName(Section s) {
  switch (s) {
    case S::Start: return "start";
    case S::Instructions: return "instructions";
    case S::Play: return "play";
    case S::End: return "end";
  }
  return "";
}

const char* scriptName(FrameScript f) {
  switch (f) {
    case F::None: return "none";
    case F::StartPage: return "start page";
    case F::Instructions: return "instructions";
    case F::Init: return "start of play";
    case F::Scene: return "scene";
    case F::Still: return "stop";
    case F::Settings: return "settings";
    case F::InnerWindow: return "inner window";
    case F::Playing: return "scene, playing on";
    case F::Completion: return "completion";
    case F::WinPage: return "win page";
  }
  return "";
}

}  // namespace

const std::vector<FrameSpan>& frameMap() { return kMap; }

// Returns the first row that matches; the rows neither overlap nor leave gaps from 1 to 113, so it
// is the only match. Frame 40 falls in the row 34 to 67 and reads as Scene.
const FrameSpan& frameSpan(int frame) {
  // Static because the caller gets a reference. Its section still reads Play, so a caller that
  // looks at the section has to check the range first, as Furniture::on does.
  static const FrameSpan none{0, 0, S::Play, F::None};
  for (const FrameSpan& s : kMap)
    if (frame >= s.first && frame <= s.last) return s;
  return none;
}

const std::vector<std::pair<const char*, int>>& fixedLabels() {
  static const std::vector<std::pair<const char*, int>> labels = {
      {"start", kStartFrame}, {"inst", kInstFrame},           {"init", kInitFrame},
      {kSettingsLabel, kSettingsFrame}, {"cong", kCongFrame}, {"gover", kGoverFrame}};
  return labels;
}

// "s50" falls in 44 to 56 and is an inner window; "s92" lies past the last back-only number, 91,
// so the settings page counts as a zoom scene.
SceneKind sceneKindOf(std::string_view label) {
  int n = numberAfter(label, "s");
  if (n >= 1 && n <= 10) return SceneKind::Room;
  if (n >= 44 && n <= 56) return SceneKind::InnerWindow;
  if (n >= 64 && n <= 91) return SceneKind::BackOnly;
  return SceneKind::Zoom;
}

// Scene 50 gives 79 + 6 = 85. 0 can stand for no frame because frames start at 1.
int innerWindowFrame(int sceneNumber) {
  if (sceneNumber < 44 || sceneNumber > 56) return 0;
  return 79 + (sceneNumber - 44);
}

// Inner window frames pass as well, and so do the playing frames 98 to 107. The settings frame
// fails; its label comes from fixedLabels.
bool holdsSceneLabel(int frame) {
  FrameScript f = frameSpan(frame).script;
  return f == F::Scene || f == F::InnerWindow || f == F::Playing;
}

// Has to match the cases of GameClip::enterScripted that call setClues: playing frames take a
// scene label but set no clues.
bool setsClues(int frame) {
  FrameScript f = frameSpan(frame).script;
  return f == F::Scene || f == F::InnerWindow;
}

std::string frameMapTable() {
  std::string out = "| frames | part | script | what |\n|---|---|---|---|\n";
  auto frames = [](int a, int b) { return a == b ? std::to_string(a) : std::to_string(a) + "-" + std::to_string(b); };
  for (const FrameSpan& s : kMap)
    out += "| " + frames(s.first, s.last) + " | " + sectionName(s.section) + " | " + scriptName(s.script) + " | " +
           s.why + " |\n";
  out += "\n| furniture | frames |\n|---|---|\n";
  for (const Furniture& f : furnitureList()) {
    std::string runs;
    // Joins neighbouring frames into runs whatever rows they come from: close_btn stands on three
    // inner window rows but prints as 79-91, while settingsPanel prints as 77, 90.
    for (int a = 1; a <= kFrames; ++a) {
      if (!f.on(a)) continue;
      int b = a;
      while (b < kFrames && f.on(b + 1)) ++b;
      runs += (runs.empty() ? "" : ", ") + frames(a, b);
      // Frame b + 1 is already known to be off or past the end, so the loop's own step may skip
      // it.
      a = b;
    }
    out += "| `" + f.name + "` | " + runs + " |\n";
  }
  return out;
}

}  // namespace kh
