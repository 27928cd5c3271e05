#pragma once
// A value in a data file that has the wrong shape, with the path to it inside the file
// (e.g. "Level[2].WaveInfors[0].WaveIndi[3].EnemyCount").
#include <stdexcept>
#include <string>
#include <string_view>

class DataFormatError : public std::runtime_error {
public:
    DataFormatError(std::string path, std::string problem);

    const std::string& Path() const { return path_; }
    const std::string& Problem() const { return problem_; }

    // The same error seen from the enclosing value: segment is ".Field", "[3]" or a key.
    DataFormatError Within(std::string_view segment) const;

private:
    std::string path_;
    std::string problem_;
};
