// The one map of the shared game clip's timeline: what each of its 113 frames is, the script its entry runs, which
// furniture (the engine's own pages and controls) it shows, and where scene labels may stand. The game clip's
// frame scripts, the furniture, levelcheck and the table in docs/levels.md (checked by a test) all read it.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kh {

// The four parts of the timeline; most furniture stands on one part.
enum class Section { Start, Instructions, Play, End };

// What the entry into a frame runs.
enum class FrameScript {
  None,         // nothing: the frame keeps the frame numbers of the shared timeline and holds no scene
  StartPage,    // stop; clear the level state; open the save; arm play and resume
  Instructions, // stop; arm the next button
  Init,         // stop; reset navigation; start the save timer and music, build the inventory; "s1" after 101 ms
  Scene,        // stop; the scene script (back button, where navigation stands); the frame's clue flags
  Still,        // stop, nothing more: no scene may stand here
  Settings,     // stop; the scene script; the sound and pause controls
  InnerWindow,  // stop; the scene script; arm the close button; the frame's clue flags
  Playing,      // the scene script without stopping: scenes that play on
  Completion,   // the last save, then cleared; on to "gover"
  WinPage,      // stop; stop all sound; arm play again
};

// One run of frames that share their section, script and controls.
struct FrameSpan {
  int first, last;
  Section section;
  FrameScript script;
  bool soundControls = false;  // the settings panel with mute and pause shows here
  const char* why = "";
};

// The whole timeline, frames 1 to kFrames in order.
const std::vector<FrameSpan>& frameMap();
inline constexpr int kFrames = 113;
// The span of a frame; frames outside 1..kFrames read as a span of no script.
const FrameSpan& frameSpan(int frame);

// The engine's own frames, each with its label: "start", "inst", "init", "s92", "cong", "gover".
inline constexpr int kStartFrame = 1, kInstFrame = 3, kInitFrame = 7, kSettingsFrame = 77, kCongFrame = 110,
                     kGoverFrame = kFrames;
// The settings page: scene number 92 (a zoom scene by its number) on frame kSettingsFrame.
inline constexpr int kSettingsScene = 92;
inline constexpr const char* kSettingsLabel = "s92";
// The labels the engine puts on its own frames, with their frames.
const std::vector<std::pair<const char*, int>>& fixedLabels();

// Scene kinds by scene number: rooms 1 to 10, inner windows 44 to 56, back-only scenes 64 to 91, zoom scenes
// every other number.
enum class SceneKind { Room, InnerWindow, BackOnly, Zoom };
// From a label: "s" and a number; anything else is a zoom scene.
SceneKind sceneKindOf(std::string_view label);
// The frame an inner window's label must stand on: s44 on 79, s45 on 80, ... s56 on 91; 0 for other numbers.
int innerWindowFrame(int sceneNumber);
// Whether a label of a room, zoom or back-only scene may stand on the frame (its script is a scene's).
bool holdsSceneLabel(int frame);
// Whether the frame sets clue flags on entry (a level's `clues`).
bool setsClues(int frame);

// The frame map as the Markdown table docs/levels.md shows.
std::string frameMapTable();

}  // namespace kh
