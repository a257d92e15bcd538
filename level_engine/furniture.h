// The engine's own pages and controls, drawn in the house style: start page, instructions, inventory column,
// back/settings/close buttons, settings controls, pause overlay, win page and the fade cover. Each is a clip the
// game clip keeps above the level's own art on the frames it belongs to.
#pragma once

#include <string>
#include <vector>

#include "level_engine/frame_map.h"
#include "runtime/clip.h"

namespace kh {

struct LevelRules;

// One part of the furniture and where it stands, read from the frame map.
struct Furniture {
  enum class Place { Everywhere, Part, Script, SoundControls };
  std::string name;
  Place place = Place::Everywhere;
  Section part = Section::Play;            // for Place::Part
  FrameScript script = FrameScript::None;  // for Place::Script
  bool on(int frame) const;
};

// In stacking order, lowest first.
const std::vector<Furniture>& furnitureList();
// Whether a child of the game clip is a part of the furniture rather than of the level's own scenes.
bool isFurniture(const Clip& c);
ClipPtr buildFurniture(const std::string& name, const LevelRules& rules);

// Inventory geometry, in the panel's coordinates.
// The inventory column's left edge on the game clip: a scene's art is the 710 x 480 left of it.
inline constexpr double kColumnX = 710;
inline constexpr double kPanelX = kColumnX + 4;  // the panel's place on the game clip; its column art starts at the edge
inline constexpr double kSlotX = 45;          // start_x
inline constexpr double kSlotY = 122.5;       // start_y
inline constexpr double kSlotStep = 65;       // start_heig + start_gap
inline constexpr double kPageStep = 270;      // panel_gap
inline constexpr double kLastPage = -2430;    // -total_gap
inline constexpr double kWindowTop = 88;      // the column shows slots whose centre lies in [top, bottom)
inline constexpr double kWindowBottom = 354;
inline constexpr double kRestX = 160;         // resting place of panel items: right of the screen
inline constexpr double kRestY = 40;
// The start page's buttons: Play and Resume side by side, Play alone in the middle.
inline constexpr double kStartPlayX = 278, kStartResumeX = 522, kStartButtonsY = 354;

}  // namespace kh
