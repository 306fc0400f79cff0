#pragma once
#include "platform/core/Component.h"

namespace eng {
template <class T>
class TypeBuilder;
}

// While the guided first match is not part of the build, a new player reaches a real match through
// this small "Skip tutorial" button of the main page: it marks the tutorial done. The button shows
// only while the tutorial is unfinished.
class TutorialSkip : public eng::Component {
    ENG_COMPONENT(TutorialSkip)
public:
    static void describe(eng::TypeBuilder<TutorialSkip>& b);

    void start() override;
    void SkipTutorial();
};
