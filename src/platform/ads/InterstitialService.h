#pragma once
#include <string>

namespace zd {

// A full-screen interstitial advertisement: request one, ask whether it is ready, show it.
class InterstitialService {
 public:
  virtual ~InterstitialService() = default;
  virtual void request(const std::string& adUnitId) = 0;  // returns at once
  virtual bool isReady() = 0;
  virtual void display() = 0;  // shows the loaded one and uses it up
};

}  // namespace zd
