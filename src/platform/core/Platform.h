#pragma once

namespace eng {

// Whether this is the browser build. A browser page has one thread and a frame loop driven by the
// browser, so what the desktop does on threads of its own (parsing the first scene ahead, opening the
// sound device, folding the store's log) runs inline there, and nothing may block.
#ifdef __EMSCRIPTEN__
inline constexpr bool kBrowser = true;
#else
inline constexpr bool kBrowser = false;
#endif

}  // namespace eng
