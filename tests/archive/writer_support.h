// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the writer's tests share: the names in a folder, and the writer's
// seam set for one scope.

#include "archive/writer.h"
#include "test_files.h"

#include <filesystem>
#include <functional>
#include <set>
#include <string>

namespace trelivo::testing {

inline std::set<std::string> namesIn(const std::filesystem::path& dir)
{
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        names.insert(e.path().filename().string());
    return names;
}

// While it lives, `fault` answers the writer's seam; the seam is as it was
// afterwards, the lock's wait included.
class WriterSeam {
public:
    explicit WriterSeam(std::function<int(ArchiveWriteStep)> fault) : saved_(archiveWriterCalls())
    {
        archiveWriterCalls().fault = std::move(fault);
    }
    ~WriterSeam() { archiveWriterCalls() = saved_; }
    WriterSeam(const WriterSeam&) = delete;
    WriterSeam& operator=(const WriterSeam&) = delete;

private:
    ArchiveWriterCalls saved_;
};

} // namespace trelivo::testing
