#pragma once
#include <functional>
#include <map>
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

    // Who pays a rewarded video watched to the end, by the video's id (1 the calendar's timed reward, 2
    // the chest window's video card). A window registers when it is created; the one registered last
    // answers, and nobody once it is gone.
    static void answerVideo(int id, eng::Component& payer, std::function<void()> pay);

    void awake() override;
    void start() override;
    void update() override;

private:
    struct VideoAnswer {
        eng::Ref<eng::Component> payer;
        std::function<void()> pay;
    };
    static inline std::map<int, VideoAnswer> videoAnswers_;
};
