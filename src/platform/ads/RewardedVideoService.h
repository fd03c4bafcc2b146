#pragma once
#include <functional>
#include <string>

#include "platform/ads/ShowResult.h"

namespace zd {

// A rewarded video: the player watches it for a reward, which the receiver grants when the
// result says so. Results arrive on the game thread.
class RewardedVideoService {
 public:
  using Receiver = std::function<void(const std::string& placementId, ShowResult result)>;

  virtual ~RewardedVideoService() = default;
  virtual bool isSupported() const = 0;  // whether it works on this platform at all
  virtual bool isInitialised() const = 0;
  virtual void initialise(const std::string& gameId, bool testMode) = 0;
  // Shows the video of `placementId`; when it ends, `receiver` is called once with its result.
  // A request while a video is showing is ignored: no video, no result.
  virtual void show(const std::string& placementId, Receiver receiver) = 0;
  virtual bool isShowing() const = 0;
};

}  // namespace zd
