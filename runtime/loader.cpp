/*
 * Turns a document's text into a tree of clips and hands it to a holder on the stage. The text
 * passes a depth check before it is parsed; then LoadContext::build makes each node's clip and
 * applyNode sets its fields and places its children. The first build also makes the children once
 * to gather faults, while placements keep closures that build fresh copies later. A recorded fault
 * drops the whole tree. Loader::load reads and builds at once but delivers the outcome through the
 * stage's clock, after preparing first-frame art if there is some.
 */
#include "runtime/loader.h"

#include <fstream>
#include <sstream>

#include "runtime/document_fields.h"
#include "runtime/stage.h"

namespace kh {

using nlohmann::json;

// Six digits get ff as the top byte, eight spell that byte themselves: "#ff8000" gives 0xffff8000
// and "#80ff8000" gives 0x80ff8000. `out` is written only on success, so a caller keeps its
// default colour after a fault.
bool parseColor(const json& v, Color& out) {
  if (!v.is_string()) return false;
  const std::string& s = v.get_ref<const std::string&>();
  if (s.size() != 7 && s.size() != 9) return false;
  if (s[0] != '#') return false;
  Color c = 0;
  for (std::size_t i = 1; i < s.size(); ++i) {
    char ch = s[i];
    int d = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
    if (d < 0) return false;
    c = (c << 4) | static_cast<Color>(d);
  }
  out = s.size() == 7 ? (0xff000000u | c) : c;
  return true;
}

namespace {

// Walks a document's text without building it and stops at the first list or object nested too deep, keeping
// the path to it for the message.
class DepthCheck : public nlohmann::json_sax<json> {
 public:
  std::string fault;

  bool null() override { return done(); }
  bool boolean(bool) override { return done(); }
  bool number_integer(number_integer_t) override { return done(); }
  bool number_unsigned(number_unsigned_t) override { return done(); }
  bool number_float(number_float_t, const string_t&) override { return done(); }
  bool string(string_t&) override { return done(); }
  bool binary(binary_t&) override { return done(); }
  bool start_object(std::size_t) override { return open(false); }
  bool key(string_t& k) override {
    path_.back().key = k;
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(true); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t at, const std::string&, const nlohmann::detail::exception&) override {
    fault = "not a valid document (at byte " + std::to_string(at) + ")";
    return false;
  }

 private:
  struct Level {
    bool list;
    std::size_t index = 0;
    std::string key;
  };
  // A finished value moves the enclosing list on to its next index; in an object the next key
  // event marks the move instead.
  bool done() {
    if (!path_.empty() && path_.back().list) ++path_.back().index;
    return true;
  }
  // Tested before the push, so exactly kMaxDocumentDepth levels are allowed and the fault names
  // the place where the one too many begins. Returning false makes the parser stop there.
  bool open(bool list) {
    if (static_cast<int>(path_.size()) >= kMaxDocumentDepth) {
      fault = place() + ": lists and objects nested deeper than " + std::to_string(kMaxDocumentDepth);
      return false;
    }
    path_.push_back(Level{list, 0, {}});
    return true;
  }
  // Pops before counting: the closed list or object is itself one value of its parent, whose index
  // must advance.
  bool close() {
    path_.pop_back();
    return done();
  }
  // Where the value being read sits, as the loader names places ("root.children[2].settings"), cut short
  // after a few steps.
  std::string place() const {
    // Levels holding key root, key children, index 2 and key settings add root, .children, [2] and
    // .settings in turn. At most eight steps are written.
    std::string out;
    for (std::size_t i = 0; i < path_.size(); ++i) {
      if (i == 8) return out + "...";
      const Level& l = path_[i];
      out += l.list ? "[" + std::to_string(l.index) + "]" : (i ? "." : "") + l.key;
    }
    return out.empty() ? "document" : out;
  }
  std::vector<Level> path_;
};

}  // namespace

// Two passes: the first refuses bad or too deeply nested text before a tree is built, the second
// builds it with exceptions off and so signals failure by a discarded value.
std::optional<json> parseDocument(std::string_view text, std::string& error) {
  DepthCheck check;
  if (!json::sax_parse(text, &check) || !check.fault.empty()) {
    error = check.fault.empty() ? "not a valid document" : check.fault;
    return std::nullopt;
  }
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    error = "not a valid document";
    return std::nullopt;
  }
  return doc;
}

std::optional<json> readDocumentFile(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read " + file.string();
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string refused;
  auto doc = parseDocument(text.str(), refused);
  if (!doc) error = file.string() + ": " + refused;
  return doc;
}

// Nodes looked at for the art of one first frame: a scene's worth, far short of a document's build bound.
constexpr int kArtAheadNodes = 2000;

static bool readRect(const json& v, Rect& r) {
  if (!v.is_array() || v.size() != 4) return false;
  for (auto& n : v)
    if (!n.is_number()) return false;
  r = {v[0].get<double>(), v[1].get<double>(), v[2].get<double>(), v[3].get<double>()};
  return true;
}

// The first form found wins, in the order svg, text, rect, roundrect, ellipse. Null means the
// description could not be used; after a lesser fault, such as a bad colour or an absent svg file,
// the art is still made, so one load can gather more faults.
ArtPtr LoadContext::art(const json& desc, const std::string& where) {
  if (!desc.is_object()) {
    error(where, "art must be an object");
    return nullptr;
  }
  Rect box;
  if (desc.contains("svg")) {
    if (!desc["svg"].is_string() || !desc.contains("box") || !readRect(desc["box"], box)) {
      error(where, "svg art needs a file name and a box [x, y, w, h]");
      return nullptr;
    }
    auto file = folder_ / desc["svg"].get<std::string>();
    if (!std::filesystem::exists(file)) error(where, "art file not found: " + file.string());
    return std::make_shared<SvgArt>(file.string(), box);
  }
  if (desc.contains("text")) {
    if (!desc["text"].is_string() || !desc.contains("box") || !readRect(desc["box"], box)) {
      error(where, "text art needs a text and a box [x, y, w, h]");
      return nullptr;
    }
    TextArt::Style st;
    st.size = numberField(desc, "size", st.size);
    if (desc.contains("color") && !parseColor(desc["color"], st.color)) error(where, "bad colour");
    SettingsReader fields(desc, *this, where);
    std::string align = fields.text("align", "left");
    st.align = align == "center" ? TextArt::Align::Center : align == "right" ? TextArt::Align::Right : TextArt::Align::Left;
    st.bold = fields.boolean("bold", false);
    return std::make_shared<TextArt>(box, desc["text"].get<std::string>(), st);
  }
  for (auto [key, form] : {std::pair{"rect", ShapeArt::Form::Rect}, std::pair{"roundrect", ShapeArt::Form::RoundRect},
                           std::pair{"ellipse", ShapeArt::Form::Ellipse}}) {
    if (!desc.contains(key)) continue;
    if (!readRect(desc[key], box)) {
      error(where, std::string(key) + " needs [x, y, w, h]");
      return nullptr;
    }
    ShapeArt::Style st;
    st.form = form;
    if (desc.contains("fill") && !parseColor(desc["fill"], st.fill)) error(where, "bad fill colour");
    if (desc.contains("stroke") && !parseColor(desc["stroke"], st.stroke)) error(where, "bad stroke colour");
    // Read after the stroke colour, which decides the default: width 1 when the colour is
    // non-zero, otherwise 0.
    st.strokeWidth = numberField(desc, "strokeWidth", st.stroke ? 1 : 0);
    st.radius = numberField(desc, "radius", form == ShapeArt::Form::RoundRect ? 8 : 0);
    return std::make_shared<ShapeArt>(box, st);
  }
  error(where, "unknown art (expected svg, text, rect, roundrect or ellipse)");
  return nullptr;
}

// Lays a node's fields over a clip that may already carry a symbol's. A missing position, rotation
// or alpha keeps the clip's present value: a symbol with x 10, placed by a node without x, stays
// at 10. Frames must be set before labels and children, which are checked against totalFrames().
void LoadContext::applyNode(Clip& clip, const json& node, const std::string& where) {
  if (node.contains("name")) {
    if (node["name"].is_string())
      clip.setName(node["name"].get<std::string>());
    else
      error(where, "name must be a text");
  }
  if (node.contains("frames")) {
    if (node["frames"].is_number_integer() && node["frames"].get<int>() >= 1)
      clip.setTotalFrames(node["frames"].get<int>());
    else
      error(where, "frames must be a whole number from 1");
  }
  if (auto it = node.find("labels"); it != node.end()) {
    if (!it->is_object()) error(where, "labels must map a label to a frame");
    else
      for (auto& [label, f] : it->items()) {
        if (!f.is_number_integer() || f.get<int>() < 1 || f.get<int>() > clip.totalFrames())
          error(where, "label \"" + label + "\" is not on a frame of the clip");
        else
          clip.addLabel(f.get<int>(), label);
      }
  }
  clip.setPos(numberField(node, "x", clip.x()), numberField(node, "y", clip.y()));
  // Comes first so that scaleX or scaleY can override one axis: scale 2 with scaleX 3 ends at 3
  // across and 2 down.
  if (node.contains("scale")) clip.setScale(numberField(node, "scale", 1));
  clip.setScaleX(numberField(node, "scaleX", clip.scaleX()));
  clip.setScaleY(numberField(node, "scaleY", clip.scaleY()));
  clip.setRotation(numberField(node, "rotation", clip.rotation()));
  clip.setAlpha(numberField(node, "alpha", clip.alpha()));
  // The next three flags are set only when present, so a placing node does not reset what its
  // symbol chose. In the same way, playing can only stop the clip; true does not restart one its
  // symbol stopped.
  SettingsReader fields(node, *this, where);
  if (fields.has("visible")) clip.setVisible(fields.boolean("visible", true));
  if (fields.has("hand")) clip.setHandCursor(fields.boolean("hand", false));
  if (fields.has("input")) clip.setInputEnabled(fields.boolean("input", true));
  if (!fields.boolean("playing", true)) clip.stop();
  if (node.contains("art")) {
    if (auto a = art(node["art"], where + ".art")) clip.setArt(a);
  }
  if (auto it = node.find("children"); it != node.end()) {
    if (!it->is_array()) {
      error(where, "children must be a list");
      return;
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
      const json& kid = (*it)[i];
      std::string at = where + ".children[" + std::to_string(i) + "]";
      if (!kid.is_object()) {
        error(at, "a child must be an object");
        continue;
      }
      // Built once at load to report faults; the timeline builds fresh copies whenever it enters the span.
      if (checking_ && !build(kid, at)) continue;
      Placement p;
      // Without `to`, a child with a `from` lasts that one frame, and a child with neither stays
      // for the whole parent: under a parent of 10 frames, from 3 gives 3 to 3, and no fields give
      // 1 to 10.
      p.from = static_cast<int>(numberField(kid, "from", 1));
      p.to = static_cast<int>(numberField(kid, "to", kid.contains("from") ? p.from : clip.totalFrames()));
      if (p.from < 1 || p.to < p.from || p.to > clip.totalFrames()) error(at, "span is outside the parent's frames");
      p.name = textField(kid, "name");
      p.x = numberField(kid, "x", 0);
      p.y = numberField(kid, "y", 0);
      p.scaleX = numberField(kid, "scaleX", numberField(kid, "scale", 1));
      p.scaleY = numberField(kid, "scaleY", numberField(kid, "scale", 1));
      p.rotation = numberField(kid, "rotation", 0);
      p.alpha = numberField(kid, "alpha", 1);
      p.visible = boolField(kid, "visible", true);
      // Looked for only when first asked (a scene that may come next), then kept with the placement.
      p.art = [kinds = &kinds_, folder = folder_, symbols = symbols_, hold = symbolsHold_, kid,
               found = std::shared_ptr<std::vector<ArtPtr>>()]() mutable {
        if (!found) {
          // The context that read the document may be gone by now, so a new one is made from the
          // captured parts. `hold` shares ownership of the symbols; `kinds` is a plain pointer, so
          // the registry must outlive the placement.
          LoadContext ctx = hold ? LoadContext(*kinds, folder, hold) : LoadContext(*kinds, folder, symbols);
          found = std::make_shared<std::vector<ArtPtr>>();
          int budget = kArtAheadNodes;
          ctx.firstFrameArt(kid, *found, budget);
        }
        return *found;
      };
      // The copy is built with a context of its own; its faults were reported by the check above.
      p.make = [kinds = &kinds_, folder = folder_, symbols = symbols_, hold = symbolsHold_, kid, at] {
        LoadContext again = hold ? LoadContext(*kinds, folder, hold) : LoadContext(*kinds, folder, symbols);
        // With checking off, applyNode places this copy's children without building them; their
        // own placements make them. Left on, each rebuild would also build the subtree beneath it
        // just to check it.
        again.checking_ = false;
        return again.build(kid, at);
      };
      clip.place(std::move(p));
    }
  }
}

// Gathers svg art from the node itself, then from the symbol it names, then from children whose
// span starts at frame 1. An invisible node is skipped with all beneath it. `budget` is shared by
// the whole walk, and `depth` stops a symbol that contains itself; reaching a limit is no error,
// it only leaves art out.
void LoadContext::firstFrameArt(const json& node, std::vector<ArtPtr>& out, int& budget, int depth) {
  if (!node.is_object() || depth > 64 || --budget < 0 || !boolField(node, "visible", true)) return;
  // Faults of the art are the build's to report; here art that does not read is left out.
  Rect box;
  if (auto it = node.find("art"); it != node.end() && it->is_object() && it->contains("svg") &&
                                  (*it)["svg"].is_string() && it->contains("box") && readRect((*it)["box"], box))
    out.push_back(std::make_shared<SvgArt>((folder_ / (*it)["svg"].get<std::string>()).string(), box));
  std::string kind = textField(node, "kind", "Clip");
  if (symbols_ && symbols_->contains(kind)) firstFrameArt((*symbols_)[kind], out, budget, depth + 1);
  if (auto it = node.find("children"); it != node.end() && it->is_array())
    for (auto& kid : *it)
      if (kid.is_object() && intField(kid, "from", 1) == 1) firstFrameArt(kid, out, budget, depth + 1);
}

ClipPtr LoadContext::build(const json& node, const std::string& where) {
  if (!node.is_object()) {
    error(where, "a node must be an object");
    return nullptr;
  }
  // Once enough errors are gathered the rest of the tree is left unbuilt, without adding another.
  if (errors_.size() >= kMaxErrors) return nullptr;
  if (++built_ > kMaxDocumentNodes) {
    // Reports once: the first node over finds built_ at the limit plus 1. The reset to plus 2
    // makes later calls count to plus 3, so they miss this test and the counter cannot overflow.
    if (built_ == kMaxDocumentNodes + 1)
      error(where, "the document builds more than " + std::to_string(kMaxDocumentNodes) +
                       " nodes (symbols that place each other many times?)");
    built_ = kMaxDocumentNodes + 2;
    return nullptr;
  }
  if (++depth_ > 64) {
    // Undone here because this return skips the decrement at the end; later siblings would
    // otherwise start a level too deep.
    --depth_;
    error(where, "nodes nested too deep (a symbol that contains itself?)");
    return nullptr;
  }
  // A kind that is not a text throws: the level check ends with that message.
  std::string kind = node.value("kind", "Clip");
  ClipPtr clip;
  // A registered kind wins over a symbol of the same name, and a symbol named Clip wins over the
  // plain clip.
  if (const auto* factory = kinds_.find(kind)) {
    clip = (*factory)(node, *this);
    if (!clip) error(where, "kind \"" + kind + "\" refused its settings");
  } else if (symbols_ && symbols_->contains(kind)) {
    // The symbol's body is a node of its own: its fields are applied in this inner call, and the
    // placing node's go on top below. Places inside it read like root.children[0]<door>.
    clip = build((*symbols_)[kind], where + "<" + kind + ">");
  } else if (kind == "Clip") {
    clip = std::make_shared<Clip>("Clip");
  } else {
    error(where, "unknown kind \"" + kind + "\"");
  }
  if (clip) applyNode(*clip, node, where);
  --depth_;
  return clip;
}

// Replaces `errors` with the faults found, except that a missing root is appended. The symbols are
// copied into shared ownership because the placements' closures use them after `doc` is gone.
ClipPtr Loader::build(const json& doc, const std::filesystem::path& folder, std::vector<std::string>& errors) const {
  if (!doc.is_object() || !doc.contains("root")) {
    errors.push_back("document: no root");
    return nullptr;
  }
  auto symbols = doc.contains("symbols") && doc["symbols"].is_object() ? std::make_shared<const json>(doc["symbols"])
                                                                       : std::shared_ptr<const json>();
  LoadContext ctx(kinds_, folder, symbols);
  ClipPtr root = ctx.build(doc["root"], "root");
  errors = ctx.errors();
  return errors.empty() ? root : nullptr;
}

void Loader::load(const std::string& path, Clip& holder, std::function<void(Clip&)> done,
                  std::function<void(const std::string&)> failed) {
  std::string error;
  ClipPtr root;
  std::vector<ArtPtr> ahead;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
  } else {
    std::stringstream text;
    text << in.rdbuf();
    std::string refused;
    auto doc = parseDocument(text.str(), refused);
    if (!doc) {
      error = path + ": " + refused;
    } else {
      std::vector<std::string> errors;
      std::filesystem::path folder = std::filesystem::path(path).parent_path();
      if (check_) errors = check_(*doc, folder);
      if (errors.empty()) root = build(*doc, folder, errors);
      for (std::size_t i = 0; i < errors.size() && i < 20; ++i) error += (i ? "; " : "") + errors[i];
      // A missing root thus leaves a non-empty message, which lets the report read an empty one as
      // the holder being gone.
      if (!root) error = path + ": " + error;
      if (root && stage_.preparesArt()) {
        // The art of the root's first frame is made before the root goes on display.
        const json* symbols = doc->contains("symbols") && (*doc)["symbols"].is_object() ? &(*doc)["symbols"] : nullptr;
        // A plain pointer into `doc` is enough: this context only walks the nodes and leaves no
        // closures behind.
        LoadContext ctx(kinds_, folder, symbols);
        int budget = kArtAheadNodes;
        ctx.firstFrameArt((*doc)["root"], ahead, budget);
      }
    }
  }
  // The holder may go before the report runs, and a weak pointer shows that. The holder must be
  // owned by a shared_ptr; otherwise this starts out expired and the load fails as "holder gone".
  std::weak_ptr<Clip> weakHolder = holder.weak_from_this();
  // The report needs only the stage, so the loader itself may be gone by the time it runs.
  Stage& stage = stage_;
  auto report = [&stage, weakHolder, root, error, done = std::move(done), failed = std::move(failed)] {
    auto h = weakHolder.lock();
    if (!root || !h) {
      stage.log("load failed: " + (error.empty() ? std::string("holder gone") : error));
      if (failed) failed(error.empty() ? "holder gone" : error);
      return;
    }
    h->addChild(root);
    if (done) done(*root);
  };
  // With nothing to prepare the report still goes through the clock, as it does on the other path.
  if (ahead.empty()) {
    stage.clock().post(std::move(report));
    return;
  }
  // The art may be ready after the stage has gone. The stage's root tells: once it has expired,
  // `stage` is not touched and neither callback runs.
  std::weak_ptr<Clip> stageRoot = stage.root().weak_from_this();
  stage.prepareArt(std::move(ahead), [&stage, stageRoot, report = std::move(report)]() mutable {
    if (!stageRoot.expired()) stage.clock().post(std::move(report));
  });
}

// Empties the holder from its last child back and leaves the holder itself. `c` keeps each clip
// alive through both steps, and the shutdown comes while the clip is still among the children.
void Loader::unload(Clip& holder) {
  while (!holder.children().empty()) {
    ClipPtr c = holder.children().back();
    stage_.shutDown(*c);
    holder.removeChild(c.get());
  }
  stage_.sound().stopAll();
}

}  // namespace kh
