#pragma once

#include <string>
#include <vector>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace orbelin::test {

std::wstring wide(const std::string& utf8);
std::string utf8(const std::wstring& wide);

// Files by UTF-8 names, through the wide calls (never the ANSI code page).
void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);
bool exists(const std::string& path);
void makeFolder(const std::string& path);
// Removes a folder and everything in it, however long its paths.
void removeTree(const std::string& path);
// A path of the temporary folder, in UTF-8, with Windows separators.
std::string join(const std::string& folder, const std::string& name);
std::string utf8Path(const std::wstring& path);

struct ProcessOutcome
{
    DWORD status = ~0u;
    std::string out;
    std::string err;
};

// Runs a command line as CreateProcessW gets it, in `folder` (the current one when empty).
ProcessOutcome runProcess(const std::wstring& commandLine, const std::wstring& folder = {});
// `"orbelin-convert.exe" ARGS...`, each argument quoted.
std::wstring convertCommand(const std::vector<std::string>& args);

// Another program holding a file open without sharing it, until destroyed.
class OtherProgramHolds
{
public:
    explicit OtherProgramHolds(const std::string& path);
    ~OtherProgramHolds();
    OtherProgramHolds(const OtherProgramHolds&) = delete;
    OtherProgramHolds& operator=(const OtherProgramHolds&) = delete;

    bool holding() const { return m_holding; }

private:
    PROCESS_INFORMATION m_process{};
    HANDLE m_input = nullptr;
    bool m_holding = false;
};

} // namespace orbelin::test
