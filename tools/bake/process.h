// Running the outside tools (festival, sox, abc2midi, fluidsynth, pocketsphinx) without a shell.
//
// Arguments go to the program as they are, so that a word or a file name from a source can never
// change what runs. Many of these tools exit 0 on failure, so callers check what they produced too.
#pragma once

#include <string>
#include <vector>

namespace bake {

struct ProcessResult {
  int status = -1;     // exit status; -1 when the program could not be started or was killed
  std::string output;  // standard output and standard error, interleaved
};

/// Runs `argv[0]` (searched on PATH) with the arguments and waits for it.
ProcessResult Run(const std::vector<std::string>& argv);

/// Like Run, but throws a BakeError for `source` unless the program exits 0.
std::string RunChecked(const std::string& source, const std::vector<std::string>& argv);

/// Runs `argv` and returns its standard output as bytes (standard error is kept apart).
ProcessResult RunCapture(const std::vector<std::string>& argv);

}  // namespace bake
