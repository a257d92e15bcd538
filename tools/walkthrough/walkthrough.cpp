// Walkthrough videos: plays a level's playthrough script headless through the driver and encodes what the screen
// shows, with a marker where each tap and drag lands, into an H.264 video with Debian's ffmpeg. Long waits are cut
// short in the video, so it shows the solution rather than the pauses. The video is written whole or not at all.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_factory.h"
#include "platform/headless/driver.h"
#include "render/renderer.h"
#include "runtime/stage.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 800, kHeight = 480;
// Upper limit of --fps and the base of the capture step: at 15 fps the recorder keeps every 30 /
// 15 = 2nd display frame.
constexpr int kDisplayFps = 30;
// The longest stretch of one wait that the video shows; the rest of it passes unseen.
constexpr kh::Millis kLongestWaitShown = 1500;
// How long a tap's marker stays, in display frames.
constexpr std::uint64_t kMarkerFrames = 12;

// A press or a drag's end, in design coordinates; its age is the stage's frame count less `frame`.
struct Marker {
  kh::Point at;
  std::uint64_t frame;
};

// Blends a coral ring (and a dot while the finger is down) into an ARGB32 frame.
void drawRing(std::vector<std::uint32_t>& px, kh::Point at, double radius, double width, double fade) {
  // Positions scale per axis, but the radius and the ring's width both scale by sx, so the ring
  // stays round.
  const double sx = kWidth / kh::kDesignWidth, sy = kHeight / kh::kDesignHeight;
  double cx = at.x * sx, cy = at.y * sy, r = radius * sx, half = width * sx / 2;
  // The ring's bounding box, one pixel wider for its soft edge and clamped so that a mark at the
  // border writes no pixel outside px.
  int x0 = std::max(0, static_cast<int>(cx - r - half - 1)), x1 = std::min(kWidth - 1, static_cast<int>(cx + r + half + 1));
  int y0 = std::max(0, static_cast<int>(cy - r - half - 1)), y1 = std::min(kHeight - 1, static_cast<int>(cy + r + half + 1));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      // One-pixel soft edge: with half = 2, a pixel centre 1.5 off the ring's line is fully
      // covered, 2 off by half, and 2.5 off not at all.
      double cover = std::clamp(half + 0.5 - std::abs(d - r), 0.0, 1.0) * fade;
      if (cover <= 0) continue;
      std::uint32_t& p = px[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)];
      // Mixed as doubles because `to - from` would wrap in unsigned arithmetic when the channel
      // gets darker: 255 towards 81 at cover 0.5 gives 168.
      auto mix = [cover](std::uint32_t from, std::uint32_t to) {
        return static_cast<std::uint32_t>(std::lround(from + (static_cast<double>(to) - from) * cover));
      };
      std::uint32_t r8 = mix((p >> 16) & 0xff, 0xe7), g8 = mix((p >> 8) & 0xff, 0x6f), b8 = mix(p & 0xff, 0x51);
      p = 0xff000000u | (r8 << 16) | (g8 << 8) | b8;
    }
}

class Recorder {
 public:
  // The handlers registered here hold `this`, so the recorder must neither move nor outlive the
  // stage.
  Recorder(kh::Stage& stage, int fps, FILE* pipe)
      : stage_(stage), every_(std::max(1, kDisplayFps / fps)), pipe_(pipe), renderer_(kWidth, kHeight),
        frame_(static_cast<std::size_t>(kWidth) * kHeight) {
    stage_.onPress("walkthroughMarker", [this](kh::Point p, bool) { markers_.push_back({p, stage_.frameCount()}); });
    // A release gets a marker of its own when it lands more than 12 units from the newest one:
    // pressing at (100, 100) and letting go at (105, 100) leaves one ring, at (130, 100) two.
    stage_.onStageRelease("walkthroughMarker", [this](kh::Point p) {
      if (!markers_.empty() && std::hypot(p.x - markers_.back().at.x, p.y - markers_.back().at.y) > 12)
        markers_.push_back({p, stage_.frameCount()});
    });
    stage_.root().onEnterFrame("walkthroughCapture", [this] {
      if (showing && stage_.frameCount() % static_cast<std::uint64_t>(every_) == 0) capture();
    });
  }
  ~Recorder() {
    stage_.offPress("walkthroughMarker");
    stage_.offStageRelease("walkthroughMarker");
    stage_.root().offEnterFrame("walkthroughCapture");
  }

  // Main clears this for the hidden part of a long wait; the stage runs on, but no frame reaches
  // the pipe.
  bool showing = true;
  int frames() const { return frames_; }
  bool failed() const { return failed_; }

 private:
  void capture() {
    renderer_.render(stage_);
    const auto* src = renderer_.pixels();
    // The stride comes in bytes and is turned into pixels; rows are copied one by one because the
    // renderer's rows may be longer than kWidth.
    int stride = renderer_.stride() / 4;
    for (int y = 0; y < kHeight; ++y)
      std::memcpy(&frame_[static_cast<std::size_t>(y) * kWidth], src + static_cast<std::size_t>(y) * stride,
                  kWidth * sizeof(std::uint32_t));
    std::uint64_t now = stage_.frameCount();
    std::erase_if(markers_, [now](const Marker& m) { return now - m.frame > kMarkerFrames; });
    for (const Marker& m : markers_) {
      // Rings grow and fade with age: 6 frames after the press t is 0.5, so the radius is 21 and
      // the strength 0.75.
      double t = static_cast<double>(now - m.frame) / kMarkerFrames;
      drawRing(frame_, m.at, 14 + 14 * t, 4, 1 - t * t);
    }
    // Radius 6 with width 12 reaches from the centre out to 12, so this ring fills in to a dot.
    if (stage_.pointerIsDown()) drawRing(frame_, stage_.pointer(), 6, 12, 0.85);
    // A short write is only noted here; main turns it into exit code 1 once the script has ended.
    if (std::fwrite(frame_.data(), sizeof(std::uint32_t), frame_.size(), pipe_) != frame_.size()) failed_ = true;
    ++frames_;
  }

  kh::Stage& stage_;
  int every_;
  FILE* pipe_;
  kh::Renderer renderer_;
  std::vector<std::uint32_t> frame_;
  std::vector<Marker> markers_;
  int frames_ = 0;
  bool failed_ = false;
};

int usage() {
  std::cerr << "usage: keyhole-walkthrough SCRIPT OUT.mp4 [--fps N] [--levels DIR]\n"
               "  plays SCRIPT (driver commands) headless and writes the video of it to OUT.mp4\n";
  return 2;
}

}  // namespace

// Exits with 2 for bad arguments, an unreadable script or a failing script line, and with 1 when
// the video cannot be made or put in place.
int main(int argc, char** argv) {
  if (argc < 3) return usage();
  fs::path script = argv[1], out = argv[2];
  int fps = 15;
  std::string levelsDir;
  for (int i = 3; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--fps" && i + 1 < argc) {
      // Text that is no number comes out of atoi as 0 and is refused by the range check.
      fps = std::atoi(argv[++i]);
      if (fps < 1 || fps > kDisplayFps) return usage();
    } else if (a == "--levels" && i + 1 < argc) {
      levelsDir = argv[++i];
    } else {
      return usage();
    }
  }
  std::ifstream in(script);
  if (!in) {
    std::cerr << "walkthrough: cannot read " << script.string() << "\n";
    return 2;
  }
  std::error_code ec;
  fs::create_directories(out.parent_path().empty() ? fs::path(".") : out.parent_path(), ec);
  // Lies beside the final file, so the closing rename stays in one folder, and ends in .mp4, from
  // which ffmpeg picks the container.
  fs::path partial = out;
  partial += ".part.mp4";
  fs::path data = out;
  data += ".data";
  fs::remove_all(data, ec);

  std::ostringstream cmd;
  // Raw video has no header: size, pixel format and rate must match what Recorder writes.
  cmd << "ffmpeg -loglevel error -y -f rawvideo -pix_fmt bgra -s " << kWidth << "x" << kHeight << " -r " << fps
      << " -i - -an -c:v libx264 -preset veryfast -crf 26 -pix_fmt yuv420p -movflags +faststart '"
      << partial.string() << "'";
  FILE* pipe = popen(cmd.str().c_str(), "w");
  if (!pipe) {
    std::cerr << "walkthrough: cannot start ffmpeg\n";
    return 1;
  }
  int rc = 0, frames = 0;
  {
    std::ostringstream dumps;
    kh::AppOptions opts;
    opts.dataDir = data.string();
    opts.levelsDir = levelsDir;
    kh::Driver driver(kh::gameFactory(), opts, dumps);
    Recorder recorder(driver.stage(), fps, pipe);
    int n = 0;
    for (std::string line; std::getline(in, line);) {
      ++n;
      std::istringstream words(line);
      std::string command;
      long ms = 0;
      bool ok = true;
      // "wait 5000" runs as a shown wait of 1500 and a hidden one of 3500, so the game still gets
      // its full time.
      if ((words >> command) && command == "wait" && (words >> ms) && ms > kLongestWaitShown) {
        ok = driver.runLine("wait " + std::to_string(kLongestWaitShown));
        recorder.showing = false;
        ok = ok && driver.runLine("wait " + std::to_string(ms - kLongestWaitShown));
        recorder.showing = true;
      } else {
        ok = driver.runLine(line);
      }
      // A false result alone does not end the run; the driver's exit code must be nonzero too.
      if (!ok && driver.exitCode() != 0) {
        std::string said = dumps.str();
        std::cerr << "walkthrough: " << script.string() << ":" << n << ": " << line << ": "
                  << said.substr(said.rfind("error:") == std::string::npos ? 0 : said.rfind("error:"));
        rc = 2;
        break;
      }
      // Emptied after each line, so an error message quotes just the output of the line that
      // failed.
      dumps.str("");
    }
    frames = recorder.frames();
    if (recorder.failed()) rc = rc ? rc : 1;
  }
  // Closing the pipe ends ffmpeg's input and waits for it to finish the file, which must come
  // before the rename.
  int encoded = pclose(pipe);
  fs::remove_all(data, ec);
  if (rc == 0 && (encoded != 0 || frames == 0)) {
    std::cerr << "walkthrough: ffmpeg could not encode " << out.string() << "\n";
    rc = 1;
  }
  if (rc != 0) {
    fs::remove(partial, ec);
    return rc;
  }
  fs::rename(partial, out, ec);
  if (ec) {
    std::cerr << "walkthrough: cannot write " << out.string() << ": " << ec.message() << "\n";
    return 1;
  }
  std::cout << "walkthrough: " << script.string() << " -> " << out.string() << " (" << frames << " frames, "
            << frames / fps << " s)\n";
  return 0;
}
