/*
 * Turns timed input events into script lines, holding back the latest press or move until the next
 * event shows how to write it. At most one of the two is held at a time. Every other input event
 * and the end of the session flush it first, which keeps the lines in the order of the events.
 */
#include "platform/headless/script_recorder.h"

#include <charconv>

namespace kh {

std::string ScriptRecorder::number(double v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

namespace {

std::string at(Point p) { return ScriptRecorder::number(p.x) + "," + ScriptRecorder::number(p.y); }

}  // namespace

// The wait is the gap since the last written time: with last_ at 100, an event at 250 writes "wait
// 150". An earlier time writes no wait and leaves last_ alone.
void ScriptRecorder::line(Millis t, const std::string& command) {
  if (t > last_) out_ << "wait " << (t - last_) << "\n";
  if (t > last_) last_ = t;
  out_ << command << "\n";
  out_.flush();
}

void ScriptRecorder::flushPress() {
  if (move_) {
    auto [p, t] = *move_;
    move_.reset();
    line(t, "move " + at(p));
  }
  if (press_) {
    auto [p, t] = *press_;
    press_.reset();
    line(t, "press " + at(p));
  }
}

void ScriptRecorder::pointer(Pointer what, Point p, Millis t) {
  if (what == Pointer::Move) {
    // Moves within one clock millisecond reach the game one after another with nothing in between; the last
    // stands for them all.
    if (move_ && move_->second != t) flushPress();
    // The press has to be written before the move that follows it.
    if (press_) flushPress();
    move_ = {p, t};
    return;
  }
  if (move_) flushPress();
  if (what == Pointer::Press) {
    flushPress();
    press_ = {p, t};
    return;
  }
  // A press and release at 10,20 both at 500 become "tap 10,20". With the release at 580 the lines
  // are "press 10,20", "wait 80", "release 10,20".
  if (press_ && press_->second == t && press_->first.x == p.x && press_->first.y == p.y) {
    press_.reset();
    line(t, "tap " + at(p));
    return;
  }
  flushPress();
  line(t, "release " + at(p));
}

void ScriptRecorder::backKey(Millis t) {
  flushPress();
  line(t, "key back");
}

void ScriptRecorder::lifecycle(Lifecycle ev, Millis t) {
  flushPress();
  const char* name = ev == Lifecycle::Activate     ? "activate"
                     : ev == Lifecycle::Deactivate ? "deactivate"
                     : ev == Lifecycle::Idle       ? "idle"
                                                   : "present";
  line(t, std::string("app ") + name);
}

void ScriptRecorder::command(const std::string& text, Millis t) {
  flushPress();
  line(t, text);
}

void ScriptRecorder::finish(Millis t) {
  flushPress();
  if (t > last_) out_ << "wait " << (t - last_) << "\n";
  last_ = std::max(last_, t);
  out_.flush();
}

void ScriptRecorder::comment(const std::string& text) {
  out_ << "# " << text << "\n";
  out_.flush();
}

}  // namespace kh
