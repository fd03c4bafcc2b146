// The string tables: every language has every key English has and no other, with the same
// pattern fields; no scene, theme or piece of code shows the player a literal; every character
// the tables use is in the font, the desktop's and the browser's cut-down copy; and the
// language follows --lang, the stored choice, the system, else English.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "RunGame.h"
#include "SceneFixture.h"
#include "platform/app/CommandLine.h"
#include "platform/core/ContentError.h"
#include "platform/render/Font.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/Store.h"
#include "platform/text/Language.h"
#include "platform/text/StringTable.h"
#include "platform/text/Strings.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Text.h"

using namespace zd;
namespace fs = std::filesystem;

namespace {

const fs::path kContent = ZDRIVE_CONTENT_DIR;

// How a translation differs from English: each problem one line, none when it matches.
std::vector<std::string> tableProblems(const StringTable& english, const StringTable& other) {
  std::vector<std::string> problems;
  for (auto& [key, text] : english.entries()) {
    const std::string* translated = other.find(key);
    if (!translated)
      problems.push_back("missing " + key);
    else if (translated->empty() && !text.empty())
      problems.push_back("empty " + key);
    else if (StringTable::fieldsOf(*translated) != StringTable::fieldsOf(text))
      problems.push_back("other fields in " + key);
  }
  for (auto& [key, text] : other.entries())
    if (!english.find(key)) problems.push_back("not in English " + key);
  return problems;
}

// A text a player would read as words: any letter at all, of any script.
bool hasWords(const std::string& text) {
  for (char32_t c : Utf8::decode(text))
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0xC0) return true;
  return false;
}

// The labels of a scene or prefab that show literal words, and the keys no table has.
std::vector<std::string> sceneProblems(const nlohmann::json& scene, const StringTable& english) {
  std::vector<std::string> problems;
  std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& j, const std::string& at) {
    if (j.is_array())
      for (auto& e : j) walk(e, at);
    if (!j.is_object()) return;
    const std::string here = j.contains("name") && j["name"].is_string() ? at + "/" + j["name"].get<std::string>() : at;
    if (j.contains("text") && j["text"].is_object()) {
      const auto& t = j["text"];
      if (t.contains("text") && t["text"].is_string() && hasWords(t["text"]))
        problems.push_back(here + " says \"" + t["text"].get<std::string>() + "\"");
      if (t.contains("key") && !english.find(t["key"].get<std::string>()))
        problems.push_back(here + " names no key \"" + t["key"].get<std::string>() + "\"");
    }
    for (auto& [k, v] : j.items())
      if (k != "text") walk(v, here);
  };
  walk(scene, "");
  return problems;
}

// Literals of the form of a key that are something else: a content file, what a run carries.
const std::set<std::string> kNotKeys{"settings.json", "game.boot", "game.character"};

// Code that puts words on a label itself, and string-table keys the code names that English lacks.
// A key is a literal "area.word" whose area is one the tables use.
std::vector<std::string> codeProblems(const std::string& source, const StringTable& english) {
  std::vector<std::string> problems;
  static const std::regex literalText(R"((\.|->)text\s*=\s*("[^"]*")\s*[;+])");
  static const std::regex literalLabel(R"(UiBuilder::label\([^,]+,\s*("[^"]*"))");
  for (const std::regex* r : {&literalText, &literalLabel})
    for (auto it = std::sregex_iterator(source.begin(), source.end(), *r); it != std::sregex_iterator(); ++it) {
      const std::string literal = (*it)[it->size() - 1].str();
      if (hasWords(literal)) problems.push_back("a label set to " + literal);
    }
  std::set<std::string> areas;
  for (auto& [key, text] : english.entries()) areas.insert(key.substr(0, key.find('.')));
  static const std::regex keyLike(R"re("([a-z]+)\.([a-z0-9_.]+)")re");
  for (auto it = std::sregex_iterator(source.begin(), source.end(), keyLike); it != std::sregex_iterator(); ++it) {
    const std::string key = (*it)[1].str() + "." + (*it)[2].str();
    if (areas.count((*it)[1].str()) && !english.find(key) && !kNotKeys.count(key))
      problems.push_back("no text for \"" + key + "\"");
  }
  return problems;
}

StringTable english() { return StringTable::load(Strings::tableFile(kContent, "en")); }

std::vector<fs::path> filesUnder(const fs::path& dir, const std::vector<std::string>& extensions) {
  std::vector<fs::path> files;
  for (auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file() && std::count(extensions.begin(), extensions.end(), e.path().extension().string()))
      files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

TEST(StringTable, PatternsTakeTheirNamedFields) {
  const struct {
    const char* pattern;
    TextFields fields;
    const char* filled;
    std::vector<std::string> names;
  } cases[] = {
      {"Total:{coins}", {{"coins", "120"}}, "Total:120", {"coins"}},
      {"{time}  {coins} COINS", {{"coins", "3"}, {"time", "1:02.5"}}, "1:02.5  3 COINS", {"coins", "time"}},
      {"{n} and {n}", {{"n", "7"}}, "7 and 7", {"n"}},
      {"%{percent}", {{"percent", "40"}}, "%40", {"percent"}},          // the field first, as Turkish writes it
      {"Reward in {seconds}", {}, "Reward in {seconds}", {"seconds"}},  // no value: left as written
      {"no fields {} { here", {{"x", "1"}}, "no fields {} { here", {}},
      {"unclosed {coins", {{"coins", "1"}}, "unclosed {coins", {}},
  };
  for (auto& c : cases) {
    EXPECT_EQ(StringTable::fill(c.pattern, c.fields), c.filled) << c.pattern;
    EXPECT_EQ(StringTable::fieldsOf(c.pattern), c.names) << c.pattern;
  }
}

TEST(StringTable, AMalformedTableIsAContentErrorNamingTheFile) {
  for (const char* text : {"[\"a\"]", "{\"a\": 1}", "{\"a\": \"b\",}", "{\"a\": {\"b\": \"c\"}}"}) {
    try {
      StringTable::parse(text, "de.json");
      ADD_FAILURE() << text << " was taken";
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find("de.json"), std::string::npos) << e.what();
    }
  }
}

// The comparison the shipped tables are held to, on small tables that each have one fault.
TEST(StringTables, ATranslationIsHeldToEnglishKeyForKey) {
  const StringTable en = StringTable::parse(R"({"a": "PLAY", "b": "Total:{coins}"})", "en.json");
  const struct {
    const char* table;
    std::vector<std::string> problems;
  } cases[] = {
      {R"({"a": "JUGAR", "b": "Total:{coins}"})", {}},
      {R"({"a": "JUGAR"})", {"missing b"}},
      {R"({"a": "JUGAR", "b": "Total:{coins}", "c": "MÁS"})", {"not in English c"}},
      {R"({"a": "JUGAR", "b": "Total:{monedas}"})", {"other fields in b"}},
      {R"({"a": "JUGAR", "b": "Total"})", {"other fields in b"}},
      {R"({"a": "", "b": "Total:{coins}"})", {"empty a"}},
  };
  for (auto& c : cases) EXPECT_EQ(tableProblems(en, StringTable::parse(c.table, "es.json")), c.problems) << c.table;
}

TEST(StringTables, EveryShippedLanguageHasEveryKeyOfEnglishAndNoOther) {
  const StringTable en = english();
  std::set<std::string> files, known(Language::known().begin(), Language::known().end());
  for (auto& f : fs::directory_iterator(kContent / "strings")) files.insert(f.path().stem().string());
  EXPECT_EQ(files, known) << "content/strings/ and Language::known() name the same languages";
  for (auto& code : Language::known()) {
    SCOPED_TRACE(code);
    const StringTable table = StringTable::load(Strings::tableFile(kContent, code));
    EXPECT_EQ(tableProblems(en, table), std::vector<std::string>{});
    ASSERT_TRUE(table.find("language.name"));
  }
}

// The scans themselves, on a line each of what they must and must not catch.
TEST(StringTables, TheLiteralScansCatchWordsAndUnknownKeys) {
  const StringTable en = english();
  const struct {
    const char* scene;
    size_t problems;
  } scenes[] = {
      {R"({"name": "Go", "text": {"key": "menu.play"}})", 0},
      {R"({"name": "Figure", "text": {"text": "+10"}})", 0},
      {R"({"name": "Go", "text": {"text": "GO"}})", 1},
      {R"({"name": "Go", "text": {"text": "ПУСК"}})", 1},
      {R"({"name": "Go", "text": {"key": "menu.plya"}})", 1},
      {R"([{"name": "A", "children": [{"name": "B", "text": {"text": "Total:0"}}]}])", 1},
  };
  for (auto& c : scenes) EXPECT_EQ(sceneProblems(nlohmann::json::parse(c.scene), en).size(), c.problems) << c.scene;
  const struct {
    const char* code;
    size_t problems;
  } code[] = {
      {R"(label->show("menu.play");)", 0},
      {R"(pop.getComponent<Text>()->text = "+10";)", 0},
      {R"(Status->text = "NO RUN YET";)", 1},
      {R"(Totalcoins->text = "Total:" + std::to_string(n);)", 1},
      {R"(UiBuilder::label(skip, "SKIP", 40, white);)", 1},
      {R"(label->show("menu.plya");)", 1},
      {R"(Log::write("menu.open");)", 1},  // an area the tables use: it must be a key
      {R"(Input::getAxis("Mouse Y");)", 0},
  };
  for (auto& c : code) EXPECT_EQ(codeProblems(c.code, en).size(), c.problems) << c.code;
}

TEST(StringTables, NoSceneThemeOrCodeShowsTheTextItself) {
  const StringTable en = english();
  for (auto& file : filesUnder(kContent / "scenes", {".json"}))
    EXPECT_EQ(sceneProblems(SceneLoader::readFile(file), en), std::vector<std::string>{}) << file;
  for (auto& file : filesUnder(kContent / "prefabs", {".json"}))
    EXPECT_EQ(sceneProblems(SceneLoader::readFile(file), en), std::vector<std::string>{}) << file;
  for (auto& file : filesUnder(kContent / "themes", {".json"})) {
    const nlohmann::json theme = nlohmann::json::parse(slurp(file));
    for (const char* field : {"title", "hint"}) EXPECT_TRUE(en.find(theme.at(field).get<std::string>())) << file << " " << field;
  }
  for (auto& file : filesUnder(fs::path(ZDRIVE_TEST_DIR) / ".." / "src", {".cpp", ".h"}))
    EXPECT_EQ(codeProblems(slurp(file), en), std::vector<std::string>{}) << file;
}

// The page's cards and messages take their words from the tables too (scripts/build-web puts the
// page.* texts of every table into it); the English each element holds until then is the table's.
TEST(StringTables, ThePageSaysItsWordsByKeyAndItsEnglishIsTheTables) {
  const StringTable en = english();
  std::string page = slurp(fs::path(ZDRIVE_TEST_DIR) / ".." / "web" / "index.html");
  for (const char* tag : {"script", "style"})  // code, not cards (no regex: std::regex recurses per character)
    for (size_t open; (open = page.find(std::string("<") + tag)) != std::string::npos;) {
      const size_t close = page.find(std::string("</") + tag + ">", open);
      ASSERT_NE(close, std::string::npos) << tag;
      page.erase(open, close - open + std::string(tag).size() + 3);
    }
  size_t keyed = 0;
  static const std::regex element(R"re(<[a-z0-9]+[^>]*>([^<]*[A-Za-z][^<]*)<)re"), dataText(R"re(data-text="([^"]+)")re");
  for (auto it = std::sregex_iterator(page.begin(), page.end(), element); it != std::sregex_iterator(); ++it) {
    const std::string tag = (*it)[0].str(), words = (*it)[1].str();
    std::smatch k;
    const std::string key = std::regex_search(tag, k, dataText) ? k[1].str() : "";
    if (tag.rfind("<title", 0) == 0 || tag.rfind("<h1", 0) == 0) continue;  // the game's name
    if (key.empty()) {
      ADD_FAILURE() << "the page shows words without a key: " << tag;
      continue;
    }
    ++keyed;
    ASSERT_TRUE(en.find(key)) << key;
    EXPECT_EQ(*en.find(key), words) << key;
  }
  EXPECT_GE(keyed, 5u);
  const std::string script = slurp(fs::path(ZDRIVE_TEST_DIR) / ".." / "web" / "index.html");
  static const std::regex said(R"re(say\('([^']+)', '([^']*)'\))re");
  for (auto it = std::sregex_iterator(script.begin(), script.end(), said); it != std::sregex_iterator(); ++it) {
    ASSERT_TRUE(en.find((*it)[1].str())) << (*it)[1].str();
    EXPECT_EQ(*en.find((*it)[1].str()), (*it)[2].str());
  }
}

TEST(StringTables, EveryCharacterTheyUseIsInTheFontAndInTheBrowsersCopy) {
  std::string error;
  auto desktop = Font::load((kContent / "fonts" / "DejaVuSans-Bold.ttf").string(), error);
  ASSERT_TRUE(desktop) << error;
  // The browser build's font, cut down as cmake/Web.cmake cuts it.
  const fs::path dir = freshDir("font-subset");
  const fs::path subsetFile = dir / "DejaVuSans-Bold.ttf";
  const std::string command =
      shellQuote(ZDRIVE_CMAKE) +
      " -DPYFTSUBSET=pyftsubset -DFONT=" + shellQuote((kContent / "fonts" / "DejaVuSans-Bold.ttf").string()) +
      " -DSTRINGS_DIR=" + shellQuote((kContent / "strings").string()) + " -DOUT=" + shellQuote(subsetFile.string()) + " -P " +
      shellQuote((fs::path(ZDRIVE_TEST_DIR) / ".." / "cmake" / "FontSubset.cmake").string()) + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  auto subset = Font::load(subsetFile.string(), error);
  ASSERT_TRUE(subset) << error;
  const std::vector<char32_t> used = Strings::shippedCharacters(kContent);
  ASSERT_TRUE(std::count(used.begin(), used.end(), U'Ж') &&
              std::count(used.begin(), used.end(), U'ğ'));  // Russian and Turkish are in
  for (char32_t c : used) {
    if (c == '\n') continue;
    EXPECT_TRUE(Font::bakes(c)) << "U+" << std::hex << uint32_t(c) << " is not baked";
    EXPECT_TRUE(desktop->hasGlyph(c)) << "U+" << std::hex << uint32_t(c) << " is not in the font";
    EXPECT_TRUE(subset->hasGlyph(c)) << "U+" << std::hex << uint32_t(c) << " is not in the browser's font";
  }
  fs::remove_all(dir);
}

TEST(Language, ALocaleFindsTheShippedLanguageThatSuitsIt) {
  const struct {
    const char* locale;
    const char* code;
  } cases[] = {
      {"de", "de"},       {"de-AT", "de"},    {"de_CH.UTF-8", "de"}, {"es-MX", "es"},    {"pt", "pt-BR"},
      {"pt-PT", "pt-BR"}, {"pt_BR", "pt-BR"}, {"EN-us", "en"},       {"in", "id"},       {"id-ID", "id"},
      {"ru-RU", "ru"},    {"tr", "tr"},       {"pl_PL@euro", "pl"},  {"zh-Hans-CN", ""}, {"", ""},
      {"C", ""},
  };
  for (auto& c : cases) EXPECT_EQ(Language::match(c.locale), c.code) << c.locale;
  EXPECT_EQ(Language::choose({"zh-CN", "fr-CA", "de"}), "fr");
  EXPECT_EQ(Language::choose({"ja", "ko"}), "en");
  EXPECT_EQ(Language::choose({}), "en");
  EXPECT_EQ(Language::next("en"), "es");
  EXPECT_EQ(Language::next("id"), "en");
  EXPECT_EQ(Language::next("xx"), "en");
}

TEST(Language, TheCommandLineTakesAShippedCodeOnly) {
  EXPECT_EQ(CommandLine::parse({"--headless", "--lang", "pt-BR"}).lang, "pt-BR");
  EXPECT_FALSE(CommandLine::parse({"--headless"}).lang);
  try {
    CommandLine::parse({"--headless", "--lang", "klingon"});
    ADD_FAILURE() << "an unknown language was taken";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("\"klingon\""), std::string::npos) << e.what();
  }
  GameRun run = runGame({"--headless", "--seconds", "0", "--lang", "xx"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_EQ(runGame({"--headless", "--seconds", "0.5", "--lang", "ru", "--data-dir", freshDir("lang").string()}).exitCode, 0);
}

class LanguageChoice : public SceneFixture {
 protected:
  void start(const std::string& language, std::vector<std::string> system, const std::string& stored = "") {
    engine.reset();
    EngineConfig config;
    config.contentDir = kContent;
    config.language = language;
    config.systemLanguages = std::move(system);
    config.store = ProgressStore::inMemory();
    if (!stored.empty()) config.store->setString("Language", stored);
    engine = std::make_unique<Engine>(std::move(config));
    engine->fps = 60;
  }
  void TearDown() override {
    SceneFixture::TearDown();
    Strings::use(kContent, "en");  // the next test's English
  }
};

TEST_F(LanguageChoice, TheRunsLanguageBeatsTheStoredOneWhichBeatsTheSystems) {
  const struct {
    const char* given;
    std::vector<std::string> system;
    const char* stored;
    const char* used;
  } cases[] = {
      {"", {}, "", "en"},                  // headless: no system's languages
      {"", {"fr-FR", "en-GB"}, "", "fr"},  // a window follows the system
      {"", {"ja-JP"}, "", "en"},
      {"", {"fr-FR"}, "it", "it"},    // chosen in Settings
      {"", {"fr-FR"}, "xx", "fr"},    // a stored value no table has is passed over
      {"de", {"fr-FR"}, "it", "de"},  // --lang, lang=
  };
  for (auto& c : cases) {
    start(c.given, c.system, c.stored);
    EXPECT_EQ(Strings::language(), c.used) << c.given << " / " << c.stored;
  }
}

TEST_F(LanguageChoice, ALabelSaysItsKeyInTheLanguageAndAnUnknownKeyIsAContentError) {
  start("de", {});
  build(R"({"objects": [{"name": "Play", "text": {"key": "menu.play"}},
                         {"name": "Total", "text": {"key": "common.total", "fields": {"coins": 120}}},
                         {"name": "Old", "text": {"text": "As written"}}]})");
  EXPECT_EQ(named("Play").getComponent<Text>()->text, "SPIELEN");
  EXPECT_EQ(named("Total").getComponent<Text>()->text, "Gesamt:120");
  EXPECT_EQ(named("Old").getComponent<Text>()->text, "As written");  // files from before the tables still load
  EXPECT_THROW(build(R"({"objects": [{"name": "Bad", "text": {"key": "menu.plya"}}]})"), ContentError);
  EXPECT_THROW(build(R"({"objects": [{"name": "Bad", "text": {"key": "menu.play", "fields": {"coins": [1]}}}]})"), ContentError);
}

TEST_F(LanguageChoice, TheSettingsSwitchTakesTheNextLanguageStoresItAndRelabelsTheScreen) {
  start("", {});
  engine->start("Menu");
  frames(10);
  ASSERT_TRUE(engine->callMethod("MenuPanels", "Settings"));
  frames(10);
  Text* play = named("Canvas/Play/Label").getComponent<Text>();
  Text* choice = named("Canvas/SettingsPanel/LanguageButton/Label").getComponent<Text>();
  Text* vibration = named("Canvas/SettingsPanel/Switches/VibrationButton/Label").getComponent<Text>();
  EXPECT_EQ(play->text, "PLAY");
  EXPECT_EQ(choice->text, "LANGUAGE: ENGLISH");
  const struct {
    const char *code, *play, *choice, *vibration;
  } steps[] = {
      {"es", "JUGAR", "IDIOMA: ESPAÑOL", "VIBRACIÓN: SÍ"},
      {"pt-BR", "JOGAR", "IDIOMA: PORTUGUÊS", "VIBRAÇÃO: LIGADA"},
      {"fr", "JOUER", "LANGUE : FRANÇAIS", "VIBRATION : OUI"},
      {"de", "SPIELEN", "SPRACHE: DEUTSCH", "VIBRATION: AN"},
  };
  for (auto& s : steps) {
    ASSERT_TRUE(engine->callMethod("LanguageSwitch", "Cycle"));
    EXPECT_EQ(Strings::language(), s.code);
    EXPECT_EQ(Store::getString("Language"), s.code);
    EXPECT_EQ(play->text, s.play);
    EXPECT_EQ(choice->text, s.choice);
    EXPECT_EQ(vibration->text, s.vibration);
  }
}
