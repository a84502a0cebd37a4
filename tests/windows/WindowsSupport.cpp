#include "WindowsSupport.h"

#include <stdexcept>
#include <thread>

namespace orbelin::test {

std::wstring wide(const std::string& utf8)
{
    if (utf8.empty()) {
        return {};
    }
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), size);
    return out;
}

std::string utf8(const std::wstring& wide)
{
    if (wide.empty()) {
        return {};
    }
    const int size =
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), size, nullptr, nullptr);
    return out;
}

namespace {

// The "\\?\" form reaches paths of any length.
std::wstring longForm(const std::string& path)
{
    std::wstring w = wide(path);
    return w.starts_with(L"\\\\?\\") ? w : L"\\\\?\\" + w;
}

} // namespace

void writeFile(const std::string& path, const std::string& bytes)
{
    HANDLE h =
        ::CreateFileW(longForm(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        throw std::runtime_error("cannot create " + path + ": " + std::to_string(::GetLastError()));
    }
    DWORD put = 0;
    const BOOL ok = ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr);
    ::CloseHandle(h);
    if (!ok || put != bytes.size()) {
        throw std::runtime_error("cannot write " + path);
    }
}

std::string readFile(const std::string& path)
{
    HANDLE h = ::CreateFileW(longForm(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        throw std::runtime_error("cannot read " + path + ": " + std::to_string(::GetLastError()));
    }
    std::string bytes;
    char chunk[65536];
    DWORD got = 0;
    while (::ReadFile(h, chunk, sizeof chunk, &got, nullptr) && got > 0) {
        bytes.append(chunk, got);
    }
    ::CloseHandle(h);
    return bytes;
}

bool exists(const std::string& path)
{
    return ::GetFileAttributesW(longForm(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void makeFolder(const std::string& path)
{
    if (!::CreateDirectoryW(longForm(path).c_str(), nullptr)) {
        throw std::runtime_error("cannot make folder " + path + ": " + std::to_string(::GetLastError()));
    }
}

void removeTree(const std::string& path)
{
    WIN32_FIND_DATAW found{};
    HANDLE search = ::FindFirstFileW((longForm(path) + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..") {
                continue;
            }
            const std::string child = join(path, utf8(name));
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                removeTree(child);
            } else {
                ::SetFileAttributesW(longForm(child).c_str(), FILE_ATTRIBUTE_NORMAL);
                ::DeleteFileW(longForm(child).c_str());
            }
        } while (::FindNextFileW(search, &found));
        ::FindClose(search);
    }
    ::RemoveDirectoryW(longForm(path).c_str());
}

std::string join(const std::string& folder, const std::string& name)
{
    return folder + "\\" + name;
}

std::string utf8Path(const std::wstring& path)
{
    return utf8(path);
}

namespace {

std::string drain(HANDLE pipe)
{
    std::string bytes;
    char chunk[4096];
    DWORD got = 0;
    while (::ReadFile(pipe, chunk, sizeof chunk, &got, nullptr) && got > 0) {
        bytes.append(chunk, got);
    }
    return bytes;
}

} // namespace

ProcessOutcome runProcess(const std::wstring& commandLine, const std::wstring& folder)
{
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE outRead, outWrite, errRead, errWrite;
    ::CreatePipe(&outRead, &outWrite, &inherit, 0);
    ::CreatePipe(&errRead, &errWrite, &inherit, 0);
    ::SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
    ::SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = outWrite;
    startup.hStdError = errWrite;
    PROCESS_INFORMATION process{};
    std::wstring line = commandLine;
    const BOOL started = ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                          folder.empty() ? nullptr : folder.c_str(), &startup, &process);
    ::CloseHandle(outWrite);
    ::CloseHandle(errWrite);
    ProcessOutcome outcome;
    if (started) {
        std::thread errReader([&] { outcome.err = drain(errRead); });
        outcome.out = drain(outRead);
        errReader.join();
        ::WaitForSingleObject(process.hProcess, INFINITE);
        ::GetExitCodeProcess(process.hProcess, &outcome.status);
        ::CloseHandle(process.hProcess);
        ::CloseHandle(process.hThread);
    }
    ::CloseHandle(outRead);
    ::CloseHandle(errRead);
    return outcome;
}

std::wstring convertCommand(const std::vector<std::string>& args)
{
    std::wstring line = L"\"" + wide(ORBELIN_CONVERT_EXE) + L"\"";
    for (const std::string& arg : args) {
        line += L" \"" + wide(arg) + L"\"";
    }
    return line;
}

OtherProgramHolds::OtherProgramHolds(const std::string& path)
{
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE inRead, outRead, outWrite;
    ::CreatePipe(&inRead, &m_input, &inherit, 0);
    ::CreatePipe(&outRead, &outWrite, &inherit, 0);
    ::SetHandleInformation(m_input, HANDLE_FLAG_INHERIT, 0);
    ::SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inRead;
    startup.hStdOutput = outWrite;
    startup.hStdError = outWrite;
    std::wstring line = L"\"" + wide(ORBELIN_HOLD_FILE_EXE) + L"\" \"" + wide(path) + L"\"";
    const BOOL started =
        ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &m_process);
    ::CloseHandle(inRead);
    ::CloseHandle(outWrite);
    if (started) {
        char answer[5] = {};
        DWORD got = 0;
        m_holding = ::ReadFile(outRead, answer, 4, &got, nullptr) && got == 4 && std::string(answer) == "held";
    }
    ::CloseHandle(outRead);
}

OtherProgramHolds::~OtherProgramHolds()
{
    ::CloseHandle(m_input); // its input ends: it lets go of the file and exits
    if (m_process.hProcess) {
        ::WaitForSingleObject(m_process.hProcess, INFINITE);
        ::CloseHandle(m_process.hProcess);
        ::CloseHandle(m_process.hThread);
    }
}

} // namespace orbelin::test
