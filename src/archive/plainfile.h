// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reading a file the player named (a draw file, a file of columns, a filter
// profile) whole, where nothing may wait for ever: only a regular file is
// read. Opening a named pipe waits for a writer and reading a device may
// never end, so the file is opened without waiting, checked on the open
// file itself, and only then read.

#include <cstddef>
#include <string>

namespace trelivo {

// Reads the file at `path` (bytes, followed through links) into `bytes`:
// 0 when it was read whole; EISDIR for a folder; EINVAL for anything that is
// not a regular file (a pipe, a device, a socket), never read; EFBIG when it
// holds more than `limit` bytes (`bytes` then holds the first limit + 1);
// otherwise the errno of the failure (ENOENT: nothing there).
int readPlainFile(const std::string& path, std::size_t limit, std::string& bytes);

} // namespace trelivo
