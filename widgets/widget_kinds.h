// The widget kinds a level document places in its scenes. Each kind is code; a node's "settings" give its
// per-instance values. A widget finds the game clip through its ancestors, keeps no state of its own beyond a
// visit, and rebuilds its look from the game clip's flags each time its scene is shown.
//
// Settings every widget kind reads:
//   "symbol"   the widget's table name, shown as its kind by the driver's inspect (e.g. "A_lock_c1")
//   "motion"   {PART: [[FRAME, {"x", "y", "rotation", "scaleX", "scaleY", "alpha"}], ...]}: keyframes of the
//              child at path PART (dots for nesting), eased between keys and held before the first and after
//              the last; applied on every frame entry before the frame's behaviour
// Settings of the widgets with an opening animation (locks, boards, doors):
//   "rest"     rest frame (default: the frame of the label "end"); "off" frame that switches the game clip's
//              input off (default 2; 0: none); "on" frame that switches it back on (default rest - 1; 0: none)
//   "reveal"   [N, ...] world items obj_mcN registered on the rest frame; "sets" [N, ...] seen_cN set there;
//              "cong" true: the rest frame sends the game clip to "cong"
//
// Kinds and their own settings:
//   item_holder   "item" N (default: every child obj_mcN) registered on frame 1
//   link_button   "url": the address a press opens
//   code_lock     "targets" [frame of b1, ...], "gates" ["seen_cN", ...], "solved" "code_cN", "usesUp" N,
//                 "sound" (played on every press, e.g. "button2"); buttons b1..bN come from the document, or
//                 are built from "symbols" [TEXT or ART, ...] (face k on frame k) placed by
//                 "layout" {"x", "y", "dx", "dy", "perRow", "size"}; a reset control (child "reset", built with
//                 the kit's round arrow unless the document places one) turns every button back to frame 1:
//                 "reset" [x, y] places it in the lock's coordinates (default: right of the lock, or left of
//                 it when the right would reach the inventory column), "reset" false leaves it out
//   count_lock    "targets" [4 tap counts], "gates", "solved", "usesUp"; pads c1..c4 (blink_pad) come from the
//                 document, or are built when "layout" is given
//   item_board    "item" N (done when hN) or "done" ["flag", ...]; also serves as a nested reveal (done flag
//                 a seen_c flag)
//   still_board   as item_board, resting on frame 2 with no animation of its own; "nested" {"clip": NAME,
//                 "done": [...], "from": F}: on the rest frame the child NAME goes to its "end" when its done
//                 flags hold, else plays from F (default 2)
//   group_board   "items" [N, ...] members, parts objN hidden while missing; "returns" N gives panel item N
//                 back on the input-on frame
//   part_clip     "item" N (default: the number ending its name); rests at "end" once hN is true
//   phased_board  "phases" [{"item" | "done", "label" (default "end", "end1", "end2"), "off", "on", "rest",
//                 "still", "trigger" (a child whose click starts this phase, from "start"), "reveal", "sets",
//                 "cong"}, ...]: two or three phases, each resting on its label
//   film_clip     "item" N or "done", "from" F, "stopAt" S: plays F..S on every creation once done
//   door_clip     "door" N: door_open_fun arms the press and keeps the flag doorN
//   arrow_spot    "dir" left/right/up/down for the kit arrow when the node draws nothing; arms goto_next_room
//   zoom_spot     an invisible tap area (opacity 0) arming goto_zoom_fun
//   hidden_mark   hides itself
//   blink_pad     "size" of the built pad when the node draws nothing; frame 2 lights for 250 ms
//   balance       "weights" {"N": W}, "goal" {"left", "right"} or {"difference"}, "solved", "mark" (the flag
//                 family of right-pan marks, default r), "arm", "tilt", "maxTilt", "seat", "spread", "sound";
//                 parts beam, pan1, pan2 and a picture wtN per weighed item
//   slide_board   "cols", "rows" (2..6), "tile", "spacing", "grid" [x, y], "start" [tile per cell, 0 the gap],
//                 "tiles" [TEXT or ART, ...] (one more: the gap's piece), "solved", "gates", "usesUp", "sound",
//                 "wrongSound", "view" (shows only); tiles t1..tN built; its arrangement kept in the level's state (GameClip::tiles)
//   gate_prompt   "gate" flag, "target" scene label, "message", "clip" (default "nest"); text field hintbox
//   tile_board    "grid" [columns, rows], "tiles" (a letter a tile, row by row: I L T X or .), "turns" [quarter
//                 turns each starts at], "start"/"end" [column, row, side], "state" "gN" (two g flags a tile keep
//                 its turns), "solved", "gates", "usesUp", "sound", "layout" {"x", "y", "size"}, "colors"
//                 {"tile", "pipe", "lit"}; tiles tile1..tileN, the terminals source and sink
#pragma once

#include "runtime/loader.h"

namespace kh {

void registerWidgetKinds(KindRegistry& kinds);

}  // namespace kh
