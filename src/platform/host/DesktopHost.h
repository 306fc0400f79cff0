#pragma once
#include <vector>

#include "platform/host/Host.h"

namespace eng {

// The host of a desktop build. Rewarded videos, the cross-promotion panel and the quit question are
// shown by the current scene's DesktopHostPanel; without one, "OutGame" quits and the other methods
// do nothing (no video to show means no answer). Every call is kept and logged as "host: METHOD ARGS".
class DesktopHost : public Host {
  public:
    void call(std::string_view method, std::span<const int> args = {}) override;

    const std::vector<HostCall>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

  private:
    std::vector<HostCall> calls_;
};

}  // namespace eng
