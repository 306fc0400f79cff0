/*
 * Holds the texts of each language in nested maps and answers lookups by key, falling back from
 * the current language to the reference and then to the key itself. Loading, putting a text and
 * switching language raise `version_`, which lets callers that cached a text notice that it may be
 * stale.
 */
#include "platform/ui/TextCatalog.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/core/ContentError.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Utf8.h"

namespace eng {

void TextCatalog::load(const std::filesystem::path& dir) {
    std::error_code ec;
    // With `ec`, a directory that cannot be opened gives an empty loop instead of an exception.
    // Texts already held stay, and entries with the same key are replaced.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (entry.path().extension() != ".json") continue;
        const std::string file = entry.path().string();
        const auto& doc = SceneLoader::readJson(entry.path());
        if (!doc.is_object()) throw ContentError(file, "", "", "expected an object of key to text");
        auto& texts = texts_[entry.path().stem().string()];
        for (const auto& [key, value] : doc.items()) {
            if (!value.is_string()) throw ContentError(file, "", key, "expected a text");
            const auto& s = value.get_ref<const std::string&>();
            if (!isValidUtf8(s)) throw ContentError(file, "", key, "the text is not UTF-8");
            texts[key] = s;
        }
    }
    ++version_;
}

void TextCatalog::put(const std::string& language, const std::string& key, std::string text) {
    texts_[language][key] = std::move(text);
    ++version_;
}

std::vector<std::string> TextCatalog::languages() const {
    std::vector<std::string> out;
    for (const auto& [code, texts] : texts_) out.push_back(code);
    return out;
}

bool TextCatalog::setLanguage(std::string_view code) {
    if (texts_.find(code) == texts_.end()) return false;
    // Choosing the current language again keeps the version, so cached texts are not looked up
    // anew.
    if (language_ != code) {
        language_ = std::string(code);
        ++version_;
    }
    return true;
}

// Asks the reference language alone: a key found only in another language counts as absent.
bool TextCatalog::has(std::string_view key) const {
    auto ref = texts_.find(std::string_view(kReference));
    return ref != texts_.end() && ref->second.find(key) != ref->second.end();
}

// The returned reference points into a map node, which later insertions do not move.
const std::string& TextCatalog::text(std::string_view key) const {
    for (std::string_view code : {std::string_view(language_), std::string_view(kReference)}) {
        auto lang = texts_.find(code);
        if (lang == texts_.end()) continue;
        if (auto it = lang->second.find(key); it != lang->second.end()) return it->second;
    }
    // Unknown keys show themselves; kept so the reference stays valid.
    auto it = unknown_.find(key);
    if (it == unknown_.end()) it = unknown_.emplace(std::string(key), std::string(key)).first;
    return it->second;
}

const std::map<std::string, std::string, std::less<>>* TextCatalog::entries(std::string_view language) const {
    auto it = texts_.find(language);
    return it == texts_.end() ? nullptr : &it->second;
}

// The cut comes before the comparison, so "C.UTF-8" also counts as naming no language. A hyphen
// does not cut: "pt-BR" becomes "pt-br".
std::string TextCatalog::languageOfLocale(std::string_view locale) {
    auto end = locale.find_first_of("_.@:");
    std::string code(locale.substr(0, end));
    if (code == "C" || code == "POSIX") return "";
    for (auto& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return code;
}

std::string TextCatalog::systemLanguage() const {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        // An empty variable counts as unset and passes the choice on to the next one.
        if (!value || !*value) continue;
        // The first setting that names a locale decides, as the C library does.
        std::string code = languageOfLocale(value);
        if (texts_.count(code)) return code;
        // No further variable is tried: with LC_ALL=fr and LANG=de, and only "de" and "en" loaded,
        // the answer is "en".
        return kReference;
    }
    return kReference;
}

const std::string& tr(std::string_view key) {
    return engine().texts().text(key);
}

}  // namespace eng
