// The program's files in the user's local application data.
#include "platform/storage.h"

#include <windows.h>
#include <shlobj.h>

#include "platform/win32/guids.h"
#include "platform/win32/text.h"

namespace {

class OwnedFile {
public:
    explicit OwnedFile(HANDLE handle) : handle_(handle) {}
    ~OwnedFile() {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    }
    OwnedFile(const OwnedFile&) = delete;
    OwnedFile& operator=(const OwnedFile&) = delete;
    HANDLE get() const { return handle_; }
    explicit operator bool() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

}  // namespace

std::string localDataFolder(const std::string& folderName) {
    PWSTR root = nullptr;
    std::wstring folder;
    if (SUCCEEDED(SHGetKnownFolderPath(localAppDataFolderId, 0, nullptr, &root)))
        folder = std::wstring(root) + L"\\" + widen(folderName);
    CoTaskMemFree(root);
    return narrow(folder);
}

FileContents readWholeFile(const std::string& path) {
    FileContents contents;
    contents.state = FileContents::State::unreadable;
    const std::wstring widePath = widen(path);
    OwnedFile file(CreateFileW(widePath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            contents.state = FileContents::State::absent;
        } else {
            // A folder cannot be opened as a file (access denied): told apart
            // from a file held by another program, which may be free later.
            const DWORD attributes = GetFileAttributesW(widePath.c_str());
            if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
                contents.state = FileContents::State::folder;
        }
        return contents;
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size)) return contents;
    if (static_cast<unsigned long long>(size.QuadPart) > largestOwnFile) {
        contents.state = FileContents::State::tooLarge;
        return contents;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size.QuadPart));
    DWORD read = 0;
    if (!bytes.empty() && (!ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
                           read != bytes.size()))
        return contents;
    contents.state = FileContents::State::read;
    contents.bytes = std::move(bytes);
    return contents;
}

bool replaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const std::wstring target = widen(path);
    const std::wstring temporary = target + L".new";
    // Made only when something is stored: a run that never adjusts leaves no trace.
    const std::wstring folder = target.substr(0, target.find_last_of(L"\\/"));
    if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
    bool written = false;
    {
        OwnedFile file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) return false;
        DWORD count = 0;
        written = WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &count, nullptr) &&
                  count == bytes.size() && FlushFileBuffers(file.get());
    }
    // One step from the old file to the new one, also across a power cut.
    if (written &&
        MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    DeleteFileW(temporary.c_str());
    return false;
}

void removeFile(const std::string& path) {
    DeleteFileW(widen(path).c_str());
}
