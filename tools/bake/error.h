// The one failure of the baker: a source that cannot be baked, with the file to blame.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace bake {

class BakeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// Names `source` in front of the message, so that a stopped build says which file to mend.
[[noreturn]] inline void Fail(const std::filesystem::path& source, const std::string& what) {
  throw BakeError(source.string() + ": " + what);
}

}  // namespace bake
