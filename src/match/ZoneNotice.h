#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace eng {
class Object;
class Text;
}  // namespace eng
class Qel_GameManager;

// The zone's words under the match clock: which areas close next and in how long while a wave is
// announced, and, above that, a warning while the player stands in an area that is closing or
// closed. The chip hides when there is nothing to say.
class ZoneNotice : public eng::Component {
    ENG_COMPONENT(ZoneNotice)
public:
    static void describe(eng::TypeBuilder<ZoneNotice>& b);

    eng::Ref<eng::Object> Panel;  // the chip, shown while it has words
    eng::Ref<eng::Text> Label;

    // What the chip says for this state of the zone ("" for nothing).
    static std::string Words(const Qel_GameManager& gm);

    void start() override;
    void update() override;

private:
    // What Words reads, as it stood when the words were last made: the same state says the same.
    struct Reading {
        bool dead = false, winner = false, closing = false;
        long seconds = 0;
        uint64_t texts = 0;
        std::string here;
        std::vector<std::string> closed;
        std::vector<const eng::Object*> next;
        bool operator==(const Reading&) const = default;
    };
    // Fills `r` from the manager; false when it reads as `r` did already.
    static bool read(const Qel_GameManager& gm, Reading& r);

    eng::Ref<Qel_GameManager> gm_;
    std::string shown_;
    Reading read_;
    bool readOnce_ = false;
};
