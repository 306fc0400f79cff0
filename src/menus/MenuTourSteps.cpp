// The tour of the menu after the guided match, and before it the pointer to Play: what closing the
// tutorial box does at each step. It runs in every scene but the guided match's; only the menu has
// the box's partners it needs.
#include "menus/Qel_Main_Game.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/ui/TextCatalog.h"
#include "profile/Qel_GlobalData.h"
#include "progression/Qel_DayliReward.h"
#include "tutorial/Qel_TutorialManager.h"
#include "tutorial/TutorialGate.h"
#include "tutorial/TutorialScript.h"

namespace {

constexpr const char* kIntroduceYourself = "tutorial.introduce";

void show(eng::Object* o) {
    if (o && !o->activeSelf()) o->setActive(true);
}

class MenuTourSteps : public TutorialScript {
public:
    void start(Qel_TutorialManager& box) override {
        menu_ = box.scene().findComponent<Qel_Main_Game>();
        calendar_ = box.scene().findComponent<Qel_DayliReward>();
    }

    bool keepsBoxOpen(const Qel_TutorialManager& box) const override {
        using namespace tutorial;
        return touringMenu() && (box.step <= Improve || box.step == Shop);
    }

    void onClose(Qel_TutorialManager& box) override {
        using namespace tutorial;
        if (!guidedMatch()) return;
        // Before the guided match the menu only points the way to Play.
        if (Qel_GlobalData::Tutorial_step == 0) {
            show(box.other(0));
            return;
        }
        if (!touringMenu()) return;
        switch (box.step) {
            case LevelReached:
                box.ShowMessage(eng::tr("tutorial.status"), 0.05f);
                box.step = Improve;
                break;
            case Improve:
                box.ShowMessage(eng::tr("tutorial.rewards"), 0.05f);
                box.step = OpenRewards;
                break;
            case OpenRewards:
                Highlight(box, 1);
                break;
            case ShowTasks:
                Highlight(box, 2);
                box.step = OpenTasks;
                break;
            case Shop:
                box.ShowMessage(eng::tr("tutorial.every_day"), 0.05f);
                box.step = Calendar;
                break;
            case Calendar: {
                auto* daily = calendar_.get();
                if (daily) show(daily->RewardWindow.get());
                box.step = Introduce;
                // The calendar introduces the nickname when its first day's reward is taken. A player who
                // took that reward on an earlier visit, or comes back on a later day, would wait for it in
                // vain: the introduction follows at once instead.
                const bool calendarSpeaks = daily && daily->countDay == 0 && daily->OpenedDays[0] == 0;
                if (!calendarSpeaks) box.ShowMessage(eng::tr(kIntroduceYourself), 0.5f);
                break;
            }
            case Introduce:
                if (auto* menu = menu_.get()) menu->OpenEditorCharaters("setting_screen");
                box.step = Ready;
                break;
            case Ready:
                Qel_GlobalData::Write(Qel_GlobalData::TutorialStage, 3);
                box.step = Ready + 1;
                break;
            default:
                break;  // step 4 waits for the player; 9 is past the end
        }
    }

private:
    // The dimming layer goes over its siblings, then the button goes over the layer.
    static void Highlight(Qel_TutorialManager& box, size_t button) {
        if (eng::Object* layer = box.other(0)) {
            show(layer);
            layer->setAsLastSibling();
        }
        if (eng::Object* b = box.other(button)) b->setAsLastSibling();
    }

    eng::Ref<Qel_Main_Game> menu_;
    eng::Ref<Qel_DayliReward> calendar_;
};

const bool registered = tutorial::registerScript("", [] { return std::make_unique<MenuTourSteps>(); });

}  // namespace
