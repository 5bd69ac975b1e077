/*
 * Saves a file together with a list of digests and a copy of its previous content, and uses the
 * list to judge what is found on the disk later. Replace writes a draft, the copy, the digests and
 * then the file, in that order; Tidy finishes or discards what an interrupted Replace left, so it
 * belongs before a read. Check and WholeLastCopy tell whole bytes from damaged ones. The digests
 * file carries a digest of itself, and one that fails its own check counts as absent.
 */
#include "game/save/checked_file.h"

#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <limits>
#include <map>
#include <sstream>
#include <string_view>
#include <system_error>

#include "engine/base/stable_hash.h"
#include "engine/base/strings.h"
#include "engine/platform/files.h"

namespace {

// Digests files are a few lines.
constexpr size_t maxDigestsSize = 4096;
// A saved file is far smaller; its own reader bounds what it takes.
constexpr size_t anySize = std::numeric_limits<size_t>::max() / 2;

uint64_t DigestOf(std::span<const uint8_t> bytes) {
    return StableHash({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

// Sixteen hexadecimal digits at the start of the text.
std::optional<uint64_t> Hex(std::string_view text) {
    uint64_t value = 0;
    if (text.size() < 16) return std::nullopt;
    // Parsing stops at the first character that is not a hexadecimal digit, so the end must be
    // compared too: "12ab" followed by spaces parses without an error but stops after four.
    const auto [end, error] = std::from_chars(text.data(), text.data() + 16, value, 16);
    return error == std::errc() && end == text.data() + 16 ? std::optional(value) : std::nullopt;
}

// The list holds bare names, so the folder can be moved without making it stale.
std::string NameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// The digests by the names of the files, or nothing when there are none that can be trusted.
std::optional<std::map<std::string, uint64_t>> ReadDigests(const std::string& path) {
    std::vector<uint8_t> bytes;
    try {
        bytes = Files::Read(CheckedFile::DigestsOf(path), maxDigestsSize);
    } catch (const std::system_error&) {
        return std::nullopt;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const size_t lastLine = text.rfind("check ");
    if (lastLine == std::string_view::npos || (lastLine > 0 && text[lastLine - 1] != '\n')) return std::nullopt;
    const auto check = Hex(text.substr(lastLine + 6));
    // Formatting the value again and comparing the whole rest of the text refuses a missing
    // newline, capital digits and anything after the last line.
    if (!check || text.substr(lastLine) != Format("check {:016x}\n", *check) ||
        StableHash(text.substr(0, lastLine)) != *check) {
        return std::nullopt;
    }
    std::map<std::string, uint64_t> digests;
    std::istringstream lines{std::string(text.substr(0, lastLine))};
    // Fields are split at white space, so a listed name must contain none. One bad line rejects
    // the whole list.
    for (std::string kind, hex, name; lines >> kind;) {
        const auto digest = lines >> hex >> name && hex.size() == 16 ? Hex(hex) : std::nullopt;
        if (kind != "fnv1a64" || !digest) return std::nullopt;
        digests[name] = *digest;
    }
    return digests;
}

void WriteDigests(const std::string& path, const std::vector<std::pair<std::string, uint64_t>>& digests) {
    std::string text;
    for (const auto& [name, digest] : digests) text += Format("fnv1a64 {:016x}  {}\n", digest, name);
    text += Format("check {:016x}\n", StableHash(text));
    Files::Replace(CheckedFile::DigestsOf(path), {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

// Compares with every entry whatever its name. After a stop between writing the digests and
// placing the draft, the file still holds its old bytes, which are by then listed under the last
// copy's name.
bool Listed(const std::map<std::string, uint64_t>& digests, uint64_t digest) {
    for (const auto& [name, listed] : digests) {
        if (listed == digest) return true;
    }
    return false;
}

std::optional<std::vector<uint8_t>> TryRead(const std::string& path, size_t maxSize) {
    try {
        return Files::Read(path, maxSize);
    } catch (const std::system_error&) {
        return std::nullopt;
    }
}

// Gives the file a second name, `copy`, in one step; where the device cannot, copies the bytes.
void KeepAs(const std::string& path, const std::string& copy, std::span<const uint8_t> bytes) {
    const std::string draft = Files::DraftOf(copy);
    // link fails when the name is taken, so a leftover draft has to go first. The link is made
    // under the draft's name because only rename can replace an existing copy in one step.
    unlink(draft.c_str());
    if (link(path.c_str(), draft.c_str()) == 0) {
        std::error_code error;
        std::filesystem::rename(draft, copy, error);
        if (!error) return;
        unlink(draft.c_str());
    }
    Files::Replace(copy, bytes);
}

}  // namespace

CheckedFile::Proof CheckedFile::Check(const std::string& path, std::span<const uint8_t> bytes) {
    const auto digests = ReadDigests(path);
    if (!digests) return Proof::unproved;
    return Listed(*digests, DigestOf(bytes)) ? Proof::whole : Proof::damaged;
}

bool CheckedFile::Tidy(const std::string& path) {
    for (const std::string& other : {DigestsOf(path), LastCopyOf(path)}) unlink(Files::DraftOf(other).c_str());
    const std::string draft = Files::DraftOf(path);
    if (Files::IsFolder(draft) || !Files::Exists(draft)) return false;
    // The draft is newer when it holds what the digests list first, and the file does not.
    const auto digests = ReadDigests(path);
    // Without digests this is a mere placeholder; the test below checks digests first and never
    // compares it.
    const auto newest = digests ? digests->find(NameOf(path)) : decltype(digests->end()){};
    if (digests && newest != digests->end()) {
        const auto drafted = TryRead(draft, anySize);
        const auto held = TryRead(path, anySize);
        // Say the file holds A and a save of B stopped before its last step: the digests list B
        // for the file, the draft matches and A does not, so the draft moves in. Had it stopped
        // before the digests were written, the draft would not match and would be dropped.
        if (drafted && DigestOf(*drafted) == newest->second && (!held || DigestOf(*held) != newest->second)) {
            std::error_code error;
            std::filesystem::rename(draft, path, error);
            if (!error) return true;
        }
    }
    unlink(draft.c_str());
    return false;
}

void CheckedFile::Replace(const std::string& path, std::span<const uint8_t> bytes) {
    const auto digests = ReadDigests(path);
    std::vector<std::pair<std::string, uint64_t>> listed{{NameOf(path), DigestOf(bytes)}};
    // What the file holds now becomes the last copy if it is whole; otherwise the last copy stays as it is.
    const auto held = Files::IsFolder(path) ? std::nullopt : TryRead(path, anySize);
    // Without digests there is nothing to hold against the old bytes, so they count as whole.
    // Damaged bytes must not replace a good last copy, whose digest is carried over below instead.
    const bool keep = held && (!digests || Listed(*digests, DigestOf(*held)));
    if (keep) {
        listed.emplace_back(NameOf(LastCopyOf(path)), DigestOf(*held));
    } else if (digests) {
        if (const auto last = digests->find(NameOf(LastCopyOf(path))); last != digests->end()) {
            listed.emplace_back(last->first, last->second);
        }
    }
    // Comes before any other change, so a full disk fails here with the copy and the digests
    // untouched.
    Files::WriteDraft(path, bytes);
    try {
        if (keep) KeepAs(path, LastCopyOf(path), *held);
        // The new digest must be listed before the new bytes are in place, or a stop in between
        // would leave a file that Check calls damaged.
        WriteDigests(path, listed);
        Files::PutDraftInPlace(path);
    } catch (const std::system_error&) {
        // A draft left here could match digests already written, and Tidy would later bring in
        // bytes whose save was reported as failed.
        unlink(Files::DraftOf(path).c_str());
        throw;
    }
}

std::optional<std::vector<uint8_t>> CheckedFile::WholeLastCopy(const std::string& path, size_t maxSize) {
    const std::string last = LastCopyOf(path);
    if (Files::IsFolder(last)) return std::nullopt;
    std::optional<std::vector<uint8_t>> bytes = TryRead(last, maxSize);
    // Check gets the main file's path, not the copy's, because the one list beside the file covers
    // both.
    if (!bytes || Check(path, *bytes) == Proof::damaged) return std::nullopt;
    return bytes;
}
