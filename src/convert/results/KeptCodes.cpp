/*
 * Merges newly given codes into a class's kept ones, and reads and writes such lists as text
 * files. A missing kept file counts as an empty class, while a failed read gives no value, so
 * callers can tell a new class from an unreadable one.
 */
#include "convert/results/KeptCodes.h"

#include <map>
#include <set>

namespace orbelin {

// `markedGiven` must come from marking `given` itself, since refused codes are matched by line
// number.
ClassUpdate updateClass(const ClassCodes& kept, const ClassCodes& given, const MarkedClass& markedGiven)
{
    ClassUpdate update;
    std::vector<PupilCode>& whole = update.whole.pupils;
    whole = kept.pupils;
    // The keys are views into the names in `whole`, so it must not grow during the loop; new
    // pupils wait in `added`.
    std::map<std::string_view, std::size_t> place;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        place.emplace(whole[i].name, i);
    }
    std::set<std::uint64_t> refused;
    for (const RefusedCode& code : markedGiven.refused) {
        refused.insert(code.line);
    }
    std::vector<PupilCode> added;
    for (const PupilCode& pupil : given.pupils) {
        if (refused.contains(pupil.line)) {
            continue;
        }
        const auto found = place.find(pupil.name);
        if (found == place.end()) {
            added.push_back(pupil);
            ++update.added;
        } else if (whole[found->second].code != pupil.code) {
            // Replaced in place, so the pupil keeps their position.
            whole[found->second].code = pupil.code;
            ++update.replaced;
        } else {
            ++update.unchanged;
        }
    }
    whole.insert(whole.end(), added.begin(), added.end());
    // Numbers the lines as `writeClassCodes` will write them, from 1.
    for (std::size_t i = 0; i < whole.size(); ++i) {
        whole[i].line = i + 1;
    }
    return update;
}

void writeClassCodes(TextFile& out, const ClassCodes& codes)
{
    out.write("\xEF\xBB\xBF");
    for (const PupilCode& pupil : codes.pupils) {
        // The reader splits at the last tab, or else the last colon: a code holds neither.
        const bool tab = pupil.name.find('\t') != std::string::npos;
        out.writeLine(pupil.name + (tab ? "\t" : ": ") + pupil.code);
    }
}

std::optional<ClassCodes> readCodesFile(const std::string& path, FileSystem& fs)
{
    std::string bytes;
    TextFile file = TextFile::openRead(path, fs);
    if (!file.readAll(bytes, MaxCodesFile)) {
        return std::nullopt;
    }
    file.close();
    return readClassCodes(bytes);
}

std::optional<ClassCodes> readKeptCodes(const std::string& keptFile, FileSystem& fs)
{
    if (fs.status(keptFile).kind == FileKind::Missing) {
        return ClassCodes{};
    }
    return readCodesFile(keptFile, fs);
}

bool sameFile(const std::string& a, const std::string& b, FileSystem& fs)
{
    if (fs.resolve(a) == fs.resolve(b)) {
        return true;
    }
    const FileStatus first = fs.status(a);
    const FileStatus second = fs.status(b);
    // An index of 0 proves nothing, and equal indexes count only on the same volume.
    return first.kind != FileKind::Missing && first.kind == second.kind && first.index != 0 &&
           first.volume == second.volume && first.index == second.index;
}

} // namespace orbelin
