#pragma once
#include <stdexcept>
#include <string>

namespace eng {

// Bad content (a scene or template file a designer can fix). The game reports it and exits with code 3.
class ContentError : public std::runtime_error {
  public:
    ContentError(std::string file, std::string objectPath, std::string field, std::string problem)
        : std::runtime_error(compose(file, objectPath, field, problem)),
          file_(std::move(file)),
          objectPath_(std::move(objectPath)),
          field_(std::move(field)) {}

    const std::string& file() const { return file_; }
    const std::string& objectPath() const { return objectPath_; }
    const std::string& field() const { return field_; }

  private:
    static std::string compose(const std::string& file, const std::string& path, const std::string& field,
                               const std::string& problem) {
        std::string s = file.empty() ? std::string("content") : file;
        if (!path.empty()) s += ": object \"" + path + "\"";
        if (!field.empty()) s += ": field \"" + field + "\"";
        return s + ": " + problem;
    }
    std::string file_, objectPath_, field_;
};

}  // namespace eng
