#include "platform/scene/SceneLoader.h"

#include <fstream>
#include <iterator>
#include <list>
#include <sstream>
#include <unordered_set>

#include "platform/core/ContentError.h"
#include "platform/core/DiagnosticText.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/scene/SceneCatalogue.h"

namespace zd {

namespace {

using nlohmann::json;

// Any other key on an object is looked up as a facet, a component written directly under its
// registered key, so a new object key has to be listed here as well as handled in object().
const char* const kObjectKeys[] = {"name", "tag", "active", "position", "rotation", "scale", "components", "children"};

// A prefab is a list of objects shared by several scenes: content/prefabs/NAME.json, placed
// where {"prefab": "NAME"} stands at the top of a scene. Its paths are root paths as usual.
std::filesystem::path prefabFile(const std::filesystem::path& sceneFile, const std::string& name) {
  // Two levels up from the scene file: content/scenes/a.json leads to content/prefabs/NAME.json.
  return sceneFile.parent_path().parent_path() / "prefabs" / (name + ".json");
}

bool isObjectKey(const std::string& k) {
  for (const char* known : kObjectKeys)
    if (k == known) return true;
  return false;
}

// One component's fields, waiting for the second pass. The JSON behind the fields pointer must
// outlive setFields().
struct PendingFields {
  Component* component;
  const ClassInfo* info;
  const json* fields;
  std::string where;
};

class SceneResolver : public RefResolver {
 public:
  SceneResolver(World& w, int sceneId) : world_(w), sceneId_(sceneId) {}
  // The scene being built is searched before the kept-alive objects, so where both have the path,
  // the scene's own object wins.
  GameObject* object(const std::string& path) const override {
    if (GameObject* o = world_.findByPath(path, sceneId_)) return o;
    return world_.findByPath(path, GameObject::kKeepAliveScene);
  }
  // An empty cls accepts every class name and leaves the choice to matches; the first component
  // that passes is returned. Null means that either the object or the component was not found.
  Component* component(const std::string& path, const std::string& cls, bool (*matches)(const Component*)) const override {
    GameObject* o = object(path);
    if (!o) return nullptr;
    for (auto& c : o->components())
      if ((cls.empty() || c->className() == cls) && matches(c.get())) return c.get();
    return nullptr;
  }

 private:
  World& world_;
  int sceneId_;
};

Vec3 vec3(const json& j, const std::string& where, const char* key) {
  if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
    throw ContentError(where + ": \"" + key + "\" must be [x, y, z]");
  // Rethrown with the object and key in front, so that the message names the place.
  try {
    return {detail::number(j[0]), detail::number(j[1]), detail::number(j[2])};
  } catch (const ContentError& e) {
    throw ContentError(where + ": \"" + key + "\": " + e.what());
  }
}

// Where parsing stops: the parser reports the position of every error, range errors included,
// to a SAX handler, while json::out_of_range itself carries none.
class ErrorPosition : public json::json_sax_t {
 public:
  size_t byte = 0;
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
    byte = position;
    return false;
  }
};

// Parses the text a second time just to locate the error. The reported position counts the bytes
// read, the last one included, so 5 means offset 4; 0 means no error was reported and must not
// wrap around.
size_t failingByte(const std::string& text) {
  ErrorPosition handler;
  json::sax_parse(text, &handler);
  return handler.byte == 0 ? 0 : handler.byte - 1;
}

// The parser reads the text through this, so a check that stops it knows how far it had read.
class TrackedReading {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  TrackedReading(const char* at, const char** furthest) : at_(at), furthest_(furthest) {}
  reference operator*() const { return *at_; }
  TrackedReading& operator++() {
    *furthest_ = ++at_;
    return *this;
  }
  TrackedReading operator++(int) {
    TrackedReading before = *this;
    ++*this;
    return before;
  }
  bool operator==(const TrackedReading& other) const { return at_ == other.at_; }

 private:
  const char* at_;
  const char** furthest_;
};

// Builds the tree as the parser does, and refuses what the parser alone lets through: a key
// given twice in one object (the last would win unseen) and nesting deep enough to exhaust the
// stack of whatever walks the tree afterwards.
class CheckedTreeBuilder {
 public:
  struct Refusal {
    size_t byte;
    std::string why;
  };

  CheckedTreeBuilder(json& result, const char* text, const char* const& read) : tree_(result), text_(text), read_(read) {}

  bool null() { return tree_.null(); }
  bool boolean(bool v) { return tree_.boolean(v); }
  bool number_integer(json::number_integer_t v) { return tree_.number_integer(v); }
  bool number_unsigned(json::number_unsigned_t v) { return tree_.number_unsigned(v); }
  bool number_float(json::number_float_t v, const json::string_t& text) { return tree_.number_float(v, text); }
  bool string(json::string_t& v) { return tree_.string(v); }
  bool binary(json::binary_t& v) { return tree_.binary(v); }
  bool start_object(size_t size) {
    open(true);
    return tree_.start_object(size);
  }
  bool key(json::string_t& name) {
    Level& object = levels_.back();
    if (!object.keys.insert(name).second) throw Refusal{keyStart(), "duplicate key " + DiagnosticText::quoted(name)};
    object.lastKey = name;
    return tree_.key(name);
  }
  bool end_object() {
    close();
    return tree_.end_object();
  }
  bool start_array(size_t size) {
    open(false);
    return tree_.start_array(size);
  }
  bool end_array() {
    close();
    return tree_.end_array();
  }
  template <class Exception>
  bool parse_error(size_t byte, const std::string& token, const Exception& e) {
    return tree_.parse_error(byte, token, e);
  }

 private:
  struct Level {
    bool isObject;
    bool isChildren;  // the "children" list of a scene object
    std::unordered_set<std::string> keys;
    std::string lastKey;
  };

  size_t readSoFar() const { return static_cast<size_t>(read_ - text_); }

  void open(bool isObject) {
    size_t bracket = readSoFar() - 1;
    if (levels_.size() >= SceneLoader::kMaxNesting)
      throw Refusal{bracket, "nested deeper than " + std::to_string(SceneLoader::kMaxNesting) + " levels"};
    if (isObject && childrenLists_ >= SceneLoader::kMaxObjectDepth)
      throw Refusal{bracket, "objects nested deeper than " + std::to_string(SceneLoader::kMaxObjectDepth) + " levels"};
    bool isChildren = !isObject && !levels_.empty() && levels_.back().isObject && levels_.back().lastKey == "children";
    childrenLists_ += isChildren;
    levels_.push_back({isObject, isChildren, {}, {}});
  }

  void close() {
    childrenLists_ -= levels_.back().isChildren;
    levels_.pop_back();
  }

  // The parser has just read the key's closing quote: its opening one is the first quote before
  // that which no backslash escapes.
  size_t keyStart() const {
    size_t i = readSoFar() - 1;
    while (i > 0) {
      --i;
      if (text_[i] != '"') continue;
      size_t backslashes = 0;
      while (backslashes < i && text_[i - 1 - backslashes] == '\\') ++backslashes;
      if (backslashes % 2 == 0) return i;
    }
    return i;
  }

  nlohmann::detail::json_sax_dom_parser<json> tree_;
  const char* text_;
  const char* const& read_;
  std::vector<Level> levels_;
  size_t childrenLists_ = 0;
};

std::string lineAndColumn(const std::string& s, size_t offset) {
  size_t line = 1, col = 1;
  for (size_t i = 0; i < std::min(offset, s.size()); ++i) {
    if (s[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return std::to_string(line) + ":" + std::to_string(col);
}

class Builder {
 public:
  Builder(World& w, int sceneId, std::string file) : world_(w), sceneId_(sceneId), file_(std::move(file)) {}

  void topLevel(const json& entry) {
    if (entry.is_object() && entry.contains("prefab")) {
      if (!entry["prefab"].is_string() || !SceneCatalogue::isValidName(entry["prefab"].get<std::string>()))
        throw ContentError(file_ + ": \"prefab\" must name a prefab");
      std::filesystem::path file = prefabFile(file_, entry["prefab"].get<std::string>());
      if (!std::filesystem::exists(file)) throw ContentError(file_ + ": no prefab file " + file.string());
      const json& prefab = prefabs_.emplace_back(SceneLoader::readFile(file));  // fields point into it
      if (!prefab.is_object() || !prefab.contains("objects") || !prefab["objects"].is_array())
        throw ContentError(file.string() + ": a prefab needs an \"objects\" list");
      std::string outer = file_;
      file_ = file.string();
      for (auto& o : prefab["objects"]) object(o, nullptr, "");
      file_ = outer;
      return;
    }
    object(entry, nullptr, "");
  }

  // The path comes down from the parent: asking each object for its own would walk the chain
  // above it again.
  void object(const json& entry, GameObject* parent, const std::string& parentPath) {
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string())
      throw ContentError(file_ + ": an object under " + DiagnosticText::quoted(parentPath, DiagnosticText::kPathBytes) +
                         " has no \"name\"");
    std::string name = entry["name"].get<std::string>();
    std::string path = parent ? parentPath + "/" + name : name;
    std::string where = file_ + ": object " + DiagnosticText::quoted(path, DiagnosticText::kPathBytes);
    GameObject& o = world_.create(name, parent, sceneId_);
    if (!parent) roots_.push_back(&o);
    if (entry.contains("tag")) {
      if (!entry["tag"].is_string()) throw ContentError(where + ": \"tag\" must be a string");
      o.tag = entry["tag"].get<std::string>();
    }
    if (entry.contains("active")) {
      if (!entry["active"].is_boolean()) throw ContentError(where + ": \"active\" must be true or false");
      o.setActive(entry["active"].get<bool>());
    }
    if (entry.contains("position")) o.transform().setLocalPosition(vec3(entry["position"], where, "position"));
    if (entry.contains("rotation")) o.transform().setLocalEulerAngles(vec3(entry["rotation"], where, "rotation"));
    if (entry.contains("scale")) o.transform().setLocalScale(vec3(entry["scale"], where, "scale"));
    for (auto& [key, value] : entry.items()) {
      if (isObjectKey(key)) continue;
      const std::string* cls = Registry::get().facet(key);
      if (!cls) throw ContentError(where + ": unknown key " + DiagnosticText::quoted(key));
      component(o, *cls, value, where, true);
    }
    if (entry.contains("components")) {
      if (!entry["components"].is_array()) throw ContentError(where + ": \"components\" must be a list");
      for (auto& c : entry["components"]) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
          throw ContentError(where + ": a component has no \"type\"");
        component(o, c["type"].get<std::string>(), c, where, false);
      }
    }
    if (entry.contains("children")) {
      if (!entry["children"].is_array()) throw ContentError(where + ": \"children\" must be a list");
      for (auto& child : entry["children"]) object(child, &o, path);
    }
  }

  void component(GameObject& o, const std::string& cls, const json& entry, const std::string& where, bool facet) {
    std::string at = where + ", component " + DiagnosticText::quoted(cls);
    const ClassInfo* info = Registry::get().find(cls);
    if (!info) throw ContentError(at + ": unknown component class");
    auto c = info->create();
    if (!facet && entry.contains("enabled")) {
      if (!entry["enabled"].is_boolean()) throw ContentError(at + ": \"enabled\" must be true or false");
      c->setEnabled(entry["enabled"].get<bool>());
    }
    const json* fields = facet ? &entry : (entry.contains("fields") ? &entry["fields"] : nullptr);
    if (fields && !fields->is_object()) throw ContentError(at + ": fields must be an object");
    if (!facet)
      for (auto& [key, v] : entry.items())
        if (key != "type" && key != "fields" && key != "enabled")
          throw ContentError(at + ": unknown key " + DiagnosticText::quoted(key));
    Component& attached = o.attach(std::move(c));
    if (fields) pending_.push_back({&attached, info, fields, at});
  }

  void setFields() {
    SceneResolver resolver(world_, sceneId_);
    for (auto& p : pending_) {
      for (auto& [key, value] : p.fields->items()) {
        const FieldInfo* f = p.info->field(key);
        std::string at = p.where + ", field " + DiagnosticText::quoted(key);
        if (!f) throw ContentError(at + ": unknown field");
        try {
          f->set(*p.component, value, resolver);
        } catch (const ContentError& e) {
          throw ContentError(at + ": " + e.what());
        } catch (const json::exception& e) {
          throw ContentError(at + ": " + e.what());
        }
      }
    }
  }

  // Destroying a root takes its children with it, so only the roots are held.
  void discard() {
    for (GameObject* o : roots_) world_.destroyNow(*o);
  }

 private:
  World& world_;
  int sceneId_;
  std::string file_;
  std::vector<GameObject*> roots_;
  std::vector<PendingFields> pending_;
  // Keeps each prefab's JSON alive and at a fixed address for as long as pending_ points into it.
  std::list<json> prefabs_;
};

}  // namespace

nlohmann::json SceneLoader::readFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw ContentError(file.string() + ": cannot be read");
  std::stringstream text;
  // An empty file gives an empty string, which parse() rejects as malformed.
  text << in.rdbuf();
  return parse(text.str(), file.string());
}

nlohmann::json SceneLoader::parse(const std::string& s, const std::string& fileName) {
  json result;
  const char* read = s.data();
  CheckedTreeBuilder builder(result, s.data(), read);
  try {
    json::sax_parse(TrackedReading(s.data(), &read), TrackedReading(s.data() + s.size(), &read), &builder);
    return result;
  } catch (const CheckedTreeBuilder::Refusal& refusal) {
    throw ContentError(fileName + ":" + lineAndColumn(s, refusal.byte) + ": " + refusal.why);
  } catch (const json::exception& e) {
    // A syntax error or a number no double holds (1e309): the line and column a person can find.
    const char* what = dynamic_cast<const json::out_of_range*>(&e) ? "number out of range" : "malformed JSON";
    throw ContentError(fileName + ":" + lineAndColumn(s, failingByte(s)) + ": " + what);
  }
}

// The where argument is more than a label: prefab files are located relative to it, so it must be
// the scene file's path. The scene JSON must stay unchanged until this returns.
void SceneLoader::build(const nlohmann::json& scene, int sceneId, const std::string& where) {
  if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array())
    throw ContentError(where + ": a scene needs an \"objects\" list");
  Builder builder(world_, sceneId, where);
  world_.beginBatch();
  try {
    for (auto& entry : scene["objects"]) builder.topLevel(entry);
    builder.setFields();
  } catch (...) {
    // Discarding comes before the batch ends, so that no half-built object is left in the world
    // when it closes.
    builder.discard();
    world_.endBatch();
    throw;
  }
  world_.endBatch();
}

}  // namespace zd
