#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/render/ParticleSystem.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace app {

// Sandbox demo: a button bumps a counter shown in a text and fires a particle burst.
class ShowcaseCounter : public eng::Component {
    ENG_COMPONENT(ShowcaseCounter)
  public:
    int count = 0;
    std::string format = "Taps: {}";
    eng::Ref<eng::Text> label;
    eng::Ref<eng::ParticleSystem> burst;
    static void describe(eng::TypeBuilder<ShowcaseCounter>& b);
    void start() override { show(); }
    void Add(int amount);

  private:
    void show();
};

}  // namespace app
