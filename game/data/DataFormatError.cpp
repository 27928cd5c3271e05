/*
 * Describe composes what() as "path: problem", or the problem alone without a path.
 */
#include "game/data/DataFormatError.h"

namespace {
std::string Describe(const std::string& path, const std::string& problem) {
    return path.empty() ? problem : path + ": " + problem;
}
}  // namespace

DataFormatError::DataFormatError(std::string path, std::string problem)
    : std::runtime_error(Describe(path, problem)), path_(std::move(path)), problem_(std::move(problem)) {}

// Each enclosing reader calls this on the way out: "EnemyCount" within "[3]" becomes
// "[3].EnemyCount", then within ".WaveIndi" it becomes "WaveIndi[3].EnemyCount".
DataFormatError DataFormatError::Within(std::string_view segment) const {
    std::string inner = path_;
    // A field of the root reads "Level", not ".Level".
    if (!inner.empty() && inner.front() != '[') inner.insert(inner.begin(), '.');
    std::string outer(segment);
    if (!outer.empty() && outer.front() == '.') outer.erase(outer.begin());
    return DataFormatError(outer + inner, problem_);
}
