#include "platform/text/StringTable.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/ContentError.h"
#include "platform/core/DiagnosticText.h"

namespace zd {

namespace {

// Calls `each(name, begin, end)` for every "{name}" in the pattern, `end` one past the brace.
template <class F>
void forEachField(std::string_view pattern, F each) {
  for (size_t open = pattern.find('{'); open != std::string_view::npos; open = pattern.find('{', open + 1)) {
    size_t close = pattern.find('}', open + 1);
    if (close == std::string_view::npos) return;
    std::string_view name = pattern.substr(open + 1, close - open - 1);
    if (name.empty() || name.find('{') != std::string_view::npos) continue;
    each(name, open, close + 1);
  }
}

}  // namespace

StringTable StringTable::load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ContentError(file.string() + ": cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  return parse(text.str(), file.string());
}

StringTable StringTable::parse(const std::string& text, const std::string& fileName) {
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    throw ContentError(fileName + ": " + e.what());
  }
  if (!j.is_object()) throw ContentError(fileName + ": a string table is one object of key and text");
  StringTable table;
  for (auto& [key, value] : j.items()) {
    if (!value.is_string()) throw ContentError(fileName + ": " + DiagnosticText::quoted(key) + " is not a text");
    table.entries_.emplace(key, value.get<std::string>());
  }
  return table;
}

const std::string* StringTable::find(std::string_view key) const {
  auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : &it->second;
}

std::vector<std::string> StringTable::fieldsOf(std::string_view pattern) {
  std::vector<std::string> names;
  forEachField(pattern, [&](std::string_view name, size_t, size_t) { names.emplace_back(name); });
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

std::string StringTable::fill(std::string_view pattern, const TextFields& fields) {
  std::string out;
  size_t done = 0;
  forEachField(pattern, [&](std::string_view name, size_t begin, size_t end) {
    auto it = std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f.first == name; });
    if (it == fields.end() || begin < done) return;
    out.append(pattern.substr(done, begin - done));
    out.append(it->second);
    done = end;
  });
  out.append(pattern.substr(done));
  return out;
}

}  // namespace zd
