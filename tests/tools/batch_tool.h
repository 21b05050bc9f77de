// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The built trelivo-batch tool run through the shell in a fresh temporary
// folder, with its exit code, standard output and standard error.

#include "test_files.h"

#include "archive/lines.h"
#include "common/numbers.h"
#include "system/settings.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace trelivo::testing {

class BatchToolTest : public ::testing::Test {
protected:
    struct Outcome {
        int code;
        std::string out;
        std::string err;
    };

    // Writes `text` as the file `name` in the folder and gives its path.
    std::filesystem::path writeArchive(const std::string& name, const std::string& text) const
    {
        const std::filesystem::path p = dir_ / name;
        writeBytes(p.string(), text);
        return p;
    }

    // The text of the archive file that holds `coupons`, in their order.
    static std::string archiveOf(const std::vector<Column>& coupons)
    {
        std::vector<std::string> lines;
        for (const Column& c : coupons)
            lines.push_back(couponLine(c));
        return archiveText(lines);
    }

    // Writes `coupons` as the archive ARCHIVIO in the folder and gives its path.
    std::filesystem::path writeCoupons(const std::vector<Column>& coupons) const
    {
        return writeArchive("ARCHIVIO", archiveOf(coupons));
    }

    // `args` go to the shell as they are written: quote paths in them.
    Outcome run(const std::string& args) const
    {
        const std::filesystem::path out = dir_ / "out";
        const std::filesystem::path err = dir_ / "err";
        const std::string command = std::string("'") + TRELIVO_BATCH + "' " + args + " >'" + out.string() + "' 2>'"
                                    + err.string() + "'";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readBytes(out.string()), readBytes(err.string())};
    }

private:
    TempFolder folder_; // made before dir_, which names it

protected:
    const std::filesystem::path dir_ = folder_.path();
};

// A filter file as SALVA FILTRI writes it.
inline std::string profileOf(const trelivo::FilterSettings& s)
{
    std::string text = "{\"formato\": \"trelivo-filtri\", \"versione\": 1, \"limiti\": [";
    for (int i = 0; i < trelivo::kBounds; ++i)
        text += std::string(i ? ", " : "") + "{\"indice\": " + std::to_string(i) + ", \"nome\": \""
                + trelivo::boundName(i) + "\", \"valore\": " + std::to_string(s.limitifiltri[std::size_t(i)]) + "}";
    text += "], \"forme\": [";
    for (int j = 0; j < trelivo::kShapes; ++j)
        text += std::string(j ? ", " : "") + "{\"indice\": " + std::to_string(j) + ", \"nome\": \""
                + trelivo::shapeName(j) + "\", \"ammessa\": " + (s.formeammesse[std::size_t(j)] ? "true" : "false")
                + "}";
    return text + "]}\n";
}

} // namespace trelivo::testing
