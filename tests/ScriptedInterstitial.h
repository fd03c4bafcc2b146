#pragma once
#include <string>
#include <vector>

#include "platform/ads/InterstitialService.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Clock.h"

// An interstitial service the test makes ready by hand; it notes every call with the game
// time, and whether a scene load was already requested when an ad was displayed.
class ScriptedInterstitial : public zd::InterstitialService {
 public:
  bool ready = false;
  std::vector<double> requests;  // game times
  std::vector<double> displays;  // game times
  int readyQuestions = 0;
  bool loadRequestedBeforeDisplay = false;
  const zd::SceneManager* scenes = nullptr;

  void request(const std::string& adUnitId) override {
    requests.push_back(zd::Time::clock().time());
    lastAdUnit = adUnitId;
  }
  bool isReady() override {
    ++readyQuestions;
    return ready;
  }
  void display() override {
    displays.push_back(zd::Time::clock().time());
    if (scenes && scenes->hasPendingLoad()) loadRequestedBeforeDisplay = true;
    ready = false;  // used up
  }
  std::string lastAdUnit;
};
