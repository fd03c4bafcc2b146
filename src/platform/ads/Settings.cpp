#include "platform/ads/Settings.h"

#include <cmath>

#include "platform/core/ContentError.h"
#include "platform/core/DiagnosticText.h"
#include "platform/os/AddressOpener.h"
#include "platform/scene/SceneLoader.h"

namespace zd {

namespace {

using nlohmann::json;

// An identifier is handed to an outside service: printable, no spaces.
bool isIdentifier(const std::string& s) {
  // The size counts bytes, so a character outside ASCII uses up more than one of the 256.
  if (s.empty() || s.size() > 256) return false;
  // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there,
  // compare below 0x20 and be refused.
  for (char c : s)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  return true;
}

}  // namespace

Settings Settings::load(const std::filesystem::path& file) {
  if (!std::filesystem::exists(file)) throw ContentError(file.string() + ": no settings file");
  return parse(SceneLoader::readFile(file), file.string());
}

Settings Settings::parse(const json& j, const std::string& fileName) {
  auto fail = [&](const std::string& why) { throw ContentError(fileName + ": " + why); };
  if (!j.is_object()) fail("settings must be a JSON object");
  static const char* const known[] = {"adService",           "interstitialAdUnitId", "developerPageAddress",
                                      "rewardedVideoGameId", "houseAdLoadSeconds",   "webGameAddress"};
  for (auto& [key, value] : j.items()) {
    bool ok = false;
    for (const char* k : known) ok = ok || key == k;
    if (!ok) fail("unknown key " + DiagnosticText::quoted(key));
  }
  auto text = [&](const char* key) -> std::string {
    if (!j.contains(key)) fail("\"" + std::string(key) + "\" is missing");
    if (!j[key].is_string()) fail("\"" + std::string(key) + "\" must be a string");
    return j[key].get<std::string>();
  };

  Settings s;
  s.adService = text("adService");
  if (s.adService != "house" && s.adService != "unavailable")
    fail("\"adService\" must be \"house\" or \"unavailable\", not " + DiagnosticText::quoted(s.adService));
  s.interstitialAdUnitId = text("interstitialAdUnitId");
  if (!isIdentifier(s.interstitialAdUnitId)) fail("\"interstitialAdUnitId\" must be a non-empty identifier without spaces");
  s.developerPageAddress = text("developerPageAddress");
  if (!AddressOpener::isOpenable(s.developerPageAddress))
    fail("\"developerPageAddress\" must be an http or https address, not " +
         DiagnosticText::quoted(s.developerPageAddress, DiagnosticText::kPathBytes));
  s.rewardedVideoGameId = text("rewardedVideoGameId");
  if (!isIdentifier(s.rewardedVideoGameId)) fail("\"rewardedVideoGameId\" must be a non-empty identifier without spaces");
  if (j.contains("webGameAddress")) {
    s.webGameAddress = text("webGameAddress");
    if (!AddressOpener::isOpenable(s.webGameAddress) || s.webGameAddress.find('#') != std::string::npos)
      fail("\"webGameAddress\" must be an http or https address without a fragment, not " +
           DiagnosticText::quoted(s.webGameAddress, DiagnosticText::kPathBytes));
  }
  if (j.contains("houseAdLoadSeconds")) {
    const json& v = j["houseAdLoadSeconds"];
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0 || v.get<double>() > kMaxHouseAdLoadSeconds)
      fail("\"houseAdLoadSeconds\" must be a number of seconds from 0 to " + std::to_string(int(kMaxHouseAdLoadSeconds)));
    s.houseAdLoadSeconds = v.get<float>();
  }
  return s;
}

}  // namespace zd
