#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace eng {

// Every word the player reads, one file per language (`assets/data/text/<code>.json`, an object of
// key to UTF-8 text). English ("en") is the reference: a key missing from the current language shows
// its English text, and a key missing from both shows the key itself, so a slip stays visible.
class TextCatalog {
  public:
    static constexpr const char* kReference = "en";

    // Reads every language file in `dir`; a file that is not an object of texts is bad content.
    void load(const std::filesystem::path& dir);
    bool loaded() const { return !texts_.empty(); }
    // Adds or replaces one text (tests and tools).
    void put(const std::string& language, const std::string& key, std::string text);

    std::vector<std::string> languages() const;
    const std::string& language() const { return language_; }
    // False (and nothing changes) for a language without a file.
    bool setLanguage(std::string_view code);
    // Grows whenever what `text` answers may have changed.
    uint64_t version() const { return version_; }

    bool has(std::string_view key) const;
    const std::string& text(std::string_view key) const;
    const std::map<std::string, std::string, std::less<>>* entries(std::string_view language) const;

    // The language the system asks for (LC_ALL, then LC_MESSAGES, then LANG), among those loaded;
    // English when none of them names one.
    std::string systemLanguage() const;
    // "zh_CN.UTF-8" -> "zh"; "C" or "" -> "".
    static std::string languageOfLocale(std::string_view locale);

  private:
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> texts_;
    mutable std::map<std::string, std::string, std::less<>> unknown_;
    std::string language_ = kReference;
    uint64_t version_ = 1;
};

// The text of `key` in the player's language, from the engine's catalogue.
const std::string& tr(std::string_view key);

// The text of `key` with its {} fields filled in; a text whose fields do not match shows unfilled.
template <class... Args>
std::string trf(std::string_view key, Args&&... args) {
    const std::string& pattern = tr(key);
    try {
        return fmt::format(fmt::runtime(pattern), std::forward<Args>(args)...);
    } catch (const fmt::format_error&) {
        return pattern;
    }
}

}  // namespace eng
