#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace app {

// Sandbox demo: a trigger zone that takes another colour while something stands in it.
class ShowcaseTint : public eng::Component {
    ENG_COMPONENT(ShowcaseTint)
  public:
    eng::Color idleColor{0.3f, 0.6f, 1.f, 0.35f};
    eng::Color occupiedColor{1.f, 0.45f, 0.2f, 0.55f};
    int inside = 0;
    int entered = 0;
    static void describe(eng::TypeBuilder<ShowcaseTint>& b);
    void start() override { paint(); }
    void onTriggerEnter(eng::Collider&) override;
    void onTriggerExit(eng::Collider&) override;

  private:
    void paint();
};

}  // namespace app
