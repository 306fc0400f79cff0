/*
 * Reads the listed bots' positions once per frame and shares that table among callers, so a list
 * changed within the frame goes unnoticed while taken_ stays set.
 */
#include "match/BotPositions.h"

#include "platform/core/Engine.h"

const std::vector<BotPositions::Entry>& BotPositions::take(const std::vector<eng::Ref<eng::Object>>& bots) {
    const uint64_t frame = eng::gameTime().frame;
    if (taken_ && frame_ == frame) return entries_;
    entries_.clear();
    entries_.reserve(bots.size());
    for (const auto& b : bots) {
        eng::Object* o = b.get();
        // An empty reference keeps its place, so indexes match the list.
        entries_.push_back({o, o ? o->position().xy() : eng::Vec2{}});
    }
    frame_ = frame;
    taken_ = true;
    return entries_;
}

bool BotPositions::listed(const eng::Object* bot) const {
    for (const Entry& e : entries_)
        if (e.bot == bot) return true;
    return false;
}
