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
  // Where a request stands, as a replay carries it into a level: "" for nothing asked.
  virtual std::string carriedState() const { return {}; }
  virtual void restoreState(const std::string&) {}
};

}  // namespace zd
