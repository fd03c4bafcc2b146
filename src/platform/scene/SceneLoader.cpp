/*
 * Turns a scene's JSON into game objects in two passes. Builder first creates the object tree,
 * attaching components and queuing their fields as pointers into the JSON; setFields then assigns
 * them, so a field may refer to an object that stands later in the file. build wraps both passes
 * in one world batch and, when either throws, destroys the roots made so far before passing the
 * exception on. Scenes and prefabs are both read through readFile and parse.
 */
#include "platform/scene/SceneLoader.h"

#include <fstream>
#include <list>
#include <sstream>

#include "platform/core/ContentError.h"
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

// Serves one build: topLevel() for each entry, then setFields() once, or discard() if either
// threw.
class Builder {
 public:
  Builder(World& w, int sceneId, std::string file) : world_(w), sceneId_(sceneId), file_(std::move(file)) {}

  void topLevel(const json& entry) {
    if (entry.is_object() && entry.contains("prefab")) {
      // The name is checked before it becomes part of a path, which keeps it inside the prefabs
      // folder.
      if (!entry["prefab"].is_string() || !SceneCatalogue::isValidName(entry["prefab"].get<std::string>()))
        throw ContentError(file_ + ": \"prefab\" must name a prefab");
      std::filesystem::path file = prefabFile(file_, entry["prefab"].get<std::string>());
      if (!std::filesystem::exists(file)) throw ContentError(file_ + ": no prefab file " + file.string());
      const json& prefab = prefabs_.emplace_back(SceneLoader::readFile(file));  // fields point into it
      if (!prefab.is_object() || !prefab.contains("objects") || !prefab["objects"].is_array())
        throw ContentError(file.string() + ": a prefab needs an \"objects\" list");
      // Errors in the prefab's objects should name the prefab's file. An exception skips the
      // restore, but after one only discard() runs, which does not use file_.
      std::string outer = file_;
      file_ = file.string();
      // These go to object() and not topLevel(), so a prefab cannot include another; its objects
      // become roots of the scene.
      for (auto& o : prefab["objects"]) object(o, nullptr);
      file_ = outer;
      return;
    }
    object(entry, nullptr);
  }

  void object(const json& entry, GameObject* parent) {
    std::string parentPath = parent ? parent->path() : "";
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string())
      throw ContentError(file_ + ": an object under \"" + parentPath + "\" has no \"name\"");
    std::string name = entry["name"].get<std::string>();
    std::string where = file_ + ": object \"" + (parent ? parentPath + "/" : "") + name + "\"";
    GameObject& o = world_.create(name, parent, sceneId_);
    // Recorded right after creation, so that discard() also reaches an object whose remaining keys
    // turn out to be wrong.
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
    // nlohmann::json iterates keys in sorted order, so facets are attached alphabetically and
    // ahead of the "components" list, whatever the order in the file.
    for (auto& [key, value] : entry.items()) {
      if (isObjectKey(key)) continue;
      const std::string* cls = Registry::get().facet(key);
      if (!cls) throw ContentError(where + ": unknown key \"" + key + "\"");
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
      for (auto& child : entry["children"]) object(child, &o);
    }
  }

  void component(GameObject& o, const std::string& cls, const json& entry, const std::string& where, bool facet) {
    std::string at = where + ", component \"" + cls + "\"";
    const ClassInfo* info = Registry::get().find(cls);
    if (!info) throw ContentError(at + ": unknown component class");
    auto c = info->create();
    // Only a list entry has this switch; in a facet, "enabled" is treated as a field of the
    // component.
    if (!facet && entry.contains("enabled")) {
      if (!entry["enabled"].is_boolean()) throw ContentError(at + ": \"enabled\" must be true or false");
      c->setEnabled(entry["enabled"].get<bool>());
    }
    // A facet's value is itself the field object, as in {"speed": 3}, while a list entry wraps it:
    // {"type": "T", "fields": {"speed": 3}}. A list entry without "fields" queues nothing.
    const json* fields = facet ? &entry : (entry.contains("fields") ? &entry["fields"] : nullptr);
    if (fields && !fields->is_object()) throw ContentError(at + ": fields must be an object");
    // A misspelt key such as "feilds" stops the load here instead of leaving the fields silently
    // unset.
    if (!facet)
      for (auto& [key, v] : entry.items())
        if (key != "type" && key != "fields" && key != "enabled") throw ContentError(at + ": unknown key \"" + key + "\"");
    Component& attached = o.attach(std::move(c));
    if (fields) pending_.push_back({&attached, info, fields, at});
  }

  // Must follow the last topLevel() call, since only then does every object a path may name exist.
  void setFields() {
    SceneResolver resolver(world_, sceneId_);
    for (auto& p : pending_) {
      for (auto& [key, value] : p.fields->items()) {
        const FieldInfo* f = p.info->field(key);
        if (!f) throw ContentError(p.where + ", field \"" + key + "\": unknown field");
        try {
          // A setter can fail with a ContentError or with the JSON library's own exception; both
          // leave here as a ContentError naming object, component and field.
          f->set(*p.component, value, resolver);
        } catch (const ContentError& e) {
          throw ContentError(p.where + ", field \"" + key + "\": " + e.what());
        } catch (const json::exception& e) {
          throw ContentError(p.where + ", field \"" + key + "\": " + e.what());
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
  try {
    return json::parse(s);
  } catch (const json::exception& e) {
    // A syntax error or a number no double holds (1e309): the line and column a person can find.
    size_t offset = std::min<size_t>(failingByte(s), s.size());
    size_t line = 1, col = 1;
    for (size_t i = 0; i < offset; ++i) {
      if (s[i] == '\n') {
        ++line;
        col = 1;
      } else {
        ++col;
      }
    }
    const char* what = dynamic_cast<const json::out_of_range*>(&e) ? "number out of range" : "malformed JSON";
    throw ContentError(fileName + ":" + std::to_string(line) + ":" + std::to_string(col) + ": " + what);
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
