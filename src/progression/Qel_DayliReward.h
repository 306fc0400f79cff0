#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/ui/Text.h"

namespace eng {
template <class T>
class TypeBuilder;
}

// The menu's free rewards: a seven-day calendar (one reward a day on consecutive days) and a timed
// video reward whose countdown runs on the main page and grows longer with every reward taken.
class Qel_DayliReward : public eng::Component {
    ENG_COMPONENT(Qel_DayliReward)
public:
    static void describe(eng::TypeBuilder<Qel_DayliReward>& b);

    static eng::Ref<Qel_DayliReward> ins;
    // Waiting time of the timed reward by the number of rewards already counted (the last repeats).
    static constexpr std::array<int, 5> kWaitSeconds{5, 5 * 60, 30 * 60, 2 * 3600, 20 * 3600};

    std::array<int, 3> savedDate{};  // day, month, year of the calendar start
    eng::Ref<eng::Object> obj;
    std::array<int, 7> OpenedDays{};
    std::vector<eng::Ref<eng::Object>> Particles;
    eng::Ref<eng::Object> RewardWindow;
    eng::Ref<eng::Object> ButtonEffect;
    int64_t currentDate = 0;
    int countDay = 0;
    eng::Ref<eng::Object> MainWindow;
    eng::Ref<eng::Object> RewardedVideoWindow;
    eng::Ref<eng::Object> RewardedWindow;
    eng::Ref<eng::Animator> RewardAnim;
    eng::Ref<eng::Text> TimeText;
    int64_t newRewardedTime = 0;
    std::array<int, 4> savedTime{};  // hour, minute, second, day of month at which the countdown ends
    int countHour = 0;
    int countMinute = 0;
    int countSecond = 0;
    int countReward = 0;
    int isAddTime = 0;
    int isWaitRewarded = 0;
    bool isReadyOpenChest = false;
    // The point that stands for the menu's centre, where the reward's sparkles go (none: the origin).
    eng::Ref<eng::Object> MenuOrigin;

    void ShowReward();
    void GetReward();
    void OpenVideoReward();
    void ShiPing();
    void GetRewarded();
    void CloseVideoReward();
    void VideoEndReward();
    // The calendar's close button: the window folds away and the day stays on offer.
    void CloseRewardWindow();

    // The countdown text for a span of whole seconds: "1:05:09".
    static std::string CountdownText(int hours, int minutes, int seconds);
    // When a countdown stored as day of month and time ends, seen from `now`: the latest such moment
    // no later than the longest wait after now (the end was written at most that long before it).
    static int64_t CountdownEnd(int day, int hour, int minute, int second, int64_t now);

    void awake() override;
    void start() override;
    void update() override;

private:
    void SaveDate();
    void SaveStart(int64_t midnight);
    void RestartCalendar();
    void StartCountdown(int64_t now);
    int WaitSeconds() const;
    void RefreshDayCards();
    void TimedRewardStep();
    eng::Routine CloseCalendarCorountine(float delay, bool taken);
    eng::Routine HideObjCorountine();
    eng::Routine RewardedCorountine();
    eng::Routine CloseVideoCorountine();
    static eng::Animator* animatorOf(eng::Object* window);
    bool closing_ = false;
};
