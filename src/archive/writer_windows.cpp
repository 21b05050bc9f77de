// SPDX-License-Identifier: GPL-3.0-or-later
// The archive writer's file system calls on Windows.
#include "archive/writer_platform.h"

#include <cerrno>
#include <thread>
#include <vector>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace trelivo::writer_detail {

namespace {

// The nearest errno value of a Windows error, for the writer's texts.
int errnoOf(DWORD error)
{
    switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return EACCES;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return ENOENT;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_DIRECTORY: return ENOTDIR;
    case ERROR_NOT_SAME_DEVICE: return EXDEV;
    default: return EIO;
    }
}

int lastErrno() { return errnoOf(::GetLastError()); }

class Handle {
public:
    explicit Handle(HANDLE h = INVALID_HANDLE_VALUE) : h_(h) {}
    ~Handle() { close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return h_; }
    bool valid() const { return h_ != INVALID_HANDLE_VALUE; }
    // 0, or the error of closing.
    int close()
    {
        if (!valid())
            return 0;
        const BOOL ok = ::CloseHandle(h_);
        h_ = INVALID_HANDLE_VALUE;
        return ok ? 0 : lastErrno();
    }

private:
    HANDLE h_;
};

int writeAll(HANDLE h, const char* data, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size - done, 1u << 20));
        DWORD wrote = 0;
        if (!::WriteFile(h, data + done, want, &wrote, nullptr))
            return lastErrno();
        if (wrote == 0)
            return EIO;
        done += wrote;
    }
    return 0;
}

int copyAll(const fs::path& from, HANDLE to)
{
    Handle in(::CreateFileW(from.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!in.valid())
        return lastErrno();
    std::vector<char> chunk(1 << 16);
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(in.get(), chunk.data(), static_cast<DWORD>(chunk.size()), &got, nullptr))
            return lastErrno();
        if (got == 0)
            return 0;
        if (const int err = writeAll(to, chunk.data(), got))
            return err;
    }
}

} // namespace

int examine(const fs::path& target, OldFile& old)
{
    old = OldFile{};
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? 0 : errnoOf(error);
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        old.kind = OldFile::Kind::Folder;
    else if (attributes & FILE_ATTRIBUTE_DEVICE)
        old.kind = OldFile::Kind::Other;
    else
        old.kind = OldFile::Kind::Regular;
    old.readOnly = old.kind == OldFile::Kind::Regular && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    return 0;
}

// LockFileEx() on the lock file, opened to be deleted when the last handle
// on it closes. While it waits for that, the file can no longer be opened:
// a writer that comes then waits too, and creates a new one once it is gone.
int WriterLock::acquire(const fs::path& lockFile, std::chrono::milliseconds wait)
{
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const HANDLE h = ::CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            const DWORD error = ::GetLastError();
            // A lock file on its way out answers "access denied".
            if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION)
                return errnoOf(error);
        } else {
            for (;;) {
                OVERLAPPED at{};
                if (::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
                    path_ = lockFile;
                    handle_ = reinterpret_cast<std::intptr_t>(h);
                    return 0;
                }
                if (::GetLastError() != ERROR_LOCK_VIOLATION) {
                    const int err = lastErrno();
                    ::CloseHandle(h);
                    return err;
                }
                if (std::chrono::steady_clock::now() >= deadline)
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            ::CloseHandle(h);
        }
        if (std::chrono::steady_clock::now() >= deadline)
            return EBUSY;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

WriterLock::~WriterLock()
{
    if (handle_ == -1)
        return;
    const HANDLE h = reinterpret_cast<HANDLE>(handle_);
    OVERLAPPED at{};
    ::UnlockFileEx(h, 0, 1, 0, &at);
    ::CloseHandle(h);
}

int writeTemporary(const fs::path& dir, const std::string& base, std::string_view text, const fs::path& copyOf,
                   const OldFile& /*old: the folder's permissions serve*/, ArchiveWriteStep flush, fs::path& made)
{
    HANDLE h = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && h == INVALID_HANDLE_VALUE; ++attempt) {
        made = dir / temporaryName(base);
        h = ::CreateFileW(made.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS)
            return lastErrno();
    }
    if (h == INVALID_HANDLE_VALUE)
        return EEXIST;
    Handle out(h);
    int err = copyOf.empty() ? writeAll(out.get(), text.data(), text.size()) : copyAll(copyOf, out.get());
    if (err == 0)
        err = fault(flush);
    if (err == 0 && !::FlushFileBuffers(out.get()))
        err = lastErrno();
    if (const int closed = out.close(); err == 0)
        err = closed;
    if (err != 0)
        ::DeleteFileW(made.c_str());
    return err;
}

int secondName(const fs::path& target, const fs::path& dir, const std::string& base, const OldFile& old,
               fs::path& made)
{
    // Always a copy: a second name of a file that another program holds
    // open without letting it be deleted cannot be renamed, nor removed,
    // so the backup could not be made while the archive itself could be
    // read and copied.
    return writeTemporary(dir, base, {}, target, old, ArchiveWriteStep::FlushBackup, made);
}

int renameOver(const fs::path& from, const fs::path& to)
{
    // A program reading the file at `to` (another window listing the
    // archive) keeps it from being replaced while it has it open, which
    // is a moment: the rename is tried again for up to a second.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    for (;;) {
        if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return 0;
        const DWORD error = ::GetLastError();
        // A folder in the way answers "access denied" too.
        const DWORD attributes = ::GetFileAttributesW(to.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return EISDIR;
        if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION)
            || std::chrono::steady_clock::now() >= deadline)
            return errnoOf(error);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void removeFile(const fs::path& path) { ::DeleteFileW(path.c_str()); }

// MOVEFILE_WRITE_THROUGH has already made each rename last.
void syncFolder(const fs::path&) {}

} // namespace trelivo::writer_detail
