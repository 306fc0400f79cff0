/*
 * Converts values between JSON, component fields and operation arguments. Reading JSON is strict:
 * a number or colour of the wrong shape throws an error made by the load context. Operation
 * arguments are lenient: each function tries the alternatives it can convert and otherwise falls
 * back to zero, false or an empty value.
 */
#include "platform/core/Fields.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/core/NumberText.h"

namespace eng {

// Goes through the float's shortest text, so 0.1f is dumped as 0.1 and not as 0.10000000149;
// infinities and NaN, which JSON cannot hold, become 0.
double dumpNumber(float v) {
    if (!std::isfinite(v)) return 0;
    return readReal<double>(shortestText(v));
}

float jsonNumber(const nlohmann::json& j, LoadContext& ctx, const char* what) {
    const std::string in = what ? std::string(" in ") + what : std::string();
    if (!j.is_number()) throw ctx.error(what ? "expected numbers" + in : "expected a number");
    const double d = j.get<double>();
    // Converting a double beyond the float range is undefined, and an infinity breaks physics and layout.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        throw ctx.error("expected a number within the float range" + in);
    return static_cast<float>(d);
}

// Needs two hex digits at `at`, which the caller has checked; "80" gives 128 / 255, about 0.502.
static float hexByte(const std::string& s, size_t at) {
    int v = 0;
    std::from_chars(s.data() + at, s.data() + at + 2, v, 16);
    return v / 255.f;
}

Color parseColor(const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_string()) {
        auto s = j.get<std::string>();
        bool hex = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                   s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!hex) throw ctx.error("expected a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a]");
        // "#ff8000" gives 1, 0.502 and 0, with alpha 1 because there is no fourth pair.
        return {hexByte(s, 1), hexByte(s, 3), hexByte(s, 5), s.size() == 9 ? hexByte(s, 7) : 1.f};
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        const char* what = "[r, g, b, a]";
        // Channels given as numbers are kept as they are, without clamping to 0..1.
        return {jsonNumber(j[0], ctx, what), jsonNumber(j[1], ctx, what), jsonNumber(j[2], ctx, what),
                j.size() == 4 ? jsonNumber(j[3], ctx, what) : 1.f};
    }
    throw ctx.error("expected a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a]");
}

namespace detail {

int opArgInt(const OpArg& a) {
    if (auto* i = std::get_if<int>(&a)) return *i;
    if (auto* f = std::get_if<float>(&a)) return static_cast<int>(*f);
    if (auto* b = std::get_if<bool>(&a)) return *b ? 1 : 0;
    if (auto* s = std::get_if<std::string>(&a)) {
        int v = 0;
        // Reads leading digits only, so "12px" gives 12; with none, v stays 0.
        std::from_chars(s->data(), s->data() + s->size(), v);
        return v;
    }
    return 0;
}

float opArgFloat(const OpArg& a) {
    if (auto* f = std::get_if<float>(&a)) return *f;
    if (auto* i = std::get_if<int>(&a)) return static_cast<float>(*i);
    if (auto* s = std::get_if<std::string>(&a)) {
        return readReal<float>(*s);
    }
    return 0;
}

bool opArgBool(const OpArg& a) {
    if (auto* b = std::get_if<bool>(&a)) return *b;
    if (auto* s = std::get_if<std::string>(&a)) return *s == "true" || *s == "1";
    // A float is truncated on the way, so 0.5 counts as false and 1.5 as true.
    return opArgInt(a) != 0;
}

std::string opArgText(const OpArg& a) {
    if (auto* s = std::get_if<std::string>(&a)) return *s;
    if (auto* i = std::get_if<int>(&a)) return std::to_string(*i);
    if (auto* b = std::get_if<bool>(&a)) return *b ? "true" : "false";
    return {};
}

Ref<Object> opArgObject(const OpArg& a) {
    if (auto* o = std::get_if<Ref<Object>>(&a)) return *o;
    return {};
}

}  // namespace detail
}  // namespace eng
