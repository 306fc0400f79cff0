#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace eng {
template <class T>
class TypeBuilder;
}

// The game's side of the host application: asks it for rewarded videos, the cross-promotion panel and
// leaving, and takes its answers (named operations with one text, sent to this bridge's object).
class AndroidAdsBridge : public eng::Component {
    ENG_COMPONENT(AndroidAdsBridge)
public:
    static void describe(eng::TypeBuilder<AndroidAdsBridge>& b);

    static eng::Ref<AndroidAdsBridge> m_AndroidAdsBridge;
    static inline int ShiPin_Id = 0;
    int HuiTuiID = 0;

    void ShiPinShow();
    void SetHuTui();
    void HuTui();
    void Quit();

    // Host answers.
    void VideoHandleAds(std::string text);
    void VideoHandleAds1(std::string text);

    void awake() override;
    void start() override;
    void update() override;
};
