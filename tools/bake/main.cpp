/*
 * Runs the baker from the command line: reads the options, bakes the sources, then writes archives
 * and contact sheets and checks the result, as asked. A stamp over code and sources decides
 * whether the archives are still current, and if nothing else is wanted the run ends there. Errors
 * in the content stop it before archives or sheets are written. The exit code is 0 for success, 1
 * for failure and 2 for a wrong command line.
 */
#include <fmt/format.h>

#include <span>

#include "bake/check/check.h"
#include "bake/driver/archives.h"
#include "bake/driver/cache.h"
#include "bake/driver/content.h"
#include "bake/driver/files.h"
#include "bake/driver/registry.h"
#include "bake/driver/sheets.h"
#include "bake/driver/sources.h"
#include "bake/driver/tasks.h"
#include "bake/kit/error.h"
#include "engine/assets/assets.h"
#include "engine/assets/content_check.h"
#include "engine/base/log.h"

namespace {

using namespace bake;

constexpr std::string_view usage =
    R"(usage: bake [--source DIR] [--out DIR] [--cache DIR] [--check] [--sheets DIR [FILTER]] [--zoom N]
  --source  the asset sources (default: assets)
  --out     write the archives there
  --cache   where results are kept between runs (default: quorvane-bake in the user's cache folder)
  --check   test the content against the game, whose code is in src beside the sources; needs --out
  --sheets  write contact sheets of the art whose id or source path matches the regular expression FILTER
  --zoom    how much the sheets enlarge (default: 4)
)";

struct Options {
    fs::path source = "assets";
    fs::path out;
    fs::path cache = Cache::UserFolder();
    bool check = false;
    fs::path sheets;
    std::string filter;
    int zoom = 4;
};

std::optional<Options> ReadOptions(std::span<char*> words) {
    Options options;
    for (size_t i = 0; i < words.size(); ++i) {
        // Sees the current i, so once --sheets has taken its folder the same test finds the
        // optional filter.
        auto valueFollows = [&] { return i + 1 < words.size() && !std::string_view(words[i + 1]).starts_with("--"); };
        std::string_view flag = words[i];
        if (flag == "--check") {
            options.check = true;
        } else if (!valueFollows()) {
            // The test for --check comes earlier because the other flags all need a value.
            return std::nullopt;
        } else if (flag == "--source") {
            options.source = words[++i];
        } else if (flag == "--out") {
            options.out = words[++i];
        } else if (flag == "--cache") {
            options.cache = words[++i];
        } else if (flag == "--zoom") {
            // atoi gives 0 for a text that is no number, and this becomes 1.
            options.zoom = std::max(1, std::atoi(words[++i]));
        } else if (flag == "--sheets") {
            options.sheets = words[++i];
            if (valueFollows()) options.filter = words[++i];
        } else {
            return std::nullopt;
        }
    }
    // A run needs something to make, and --check needs archives to read.
    if (options.out.empty() && (options.check || options.sheets.empty())) return std::nullopt;
    return options;
}

// True when there are none. `folder` is what their file names are relative to.
bool PrintErrors(const std::vector<std::string>& errors, const fs::path& folder = {}) {
    // The joined text begins with the full path of the file; an error that begins with an absolute
    // path replaces the folder.
    for (const std::string& error : errors) fmt::print(stderr, "error: {}\n", (folder / error).string());
    return errors.empty();
}

bool Check(const Content& content, const Options& options) {
    Assets::SetFolder(options.out.string());
    if (std::optional<std::string> archive = Assets::MountAll())
        throw Error({*archive}, "the archive cannot be opened");
    const fs::path code = options.source / ".." / "src";
    bool good = PrintErrors(CheckObjects(content), options.source);
    // With &= each check runs even after another has failed, so one run prints the errors of all.
    good &= !fs::exists(code) || PrintErrors(CheckCode(content, code));
    ContentCheck::SetSourceFolder(options.source.string());
    good &= PrintErrors(ContentCheck::RunAll());
    // Errors that the engine only logged count as a failure too.
    return good && Log::ErrorCount() == 0;
}

bool Run(const Options& options) {
    Sources sources(options.source);
    const std::string stamp = Digest().Add(CodeFingerprint("")).Add(sources.Stamp()).Hex();
    const bool archivesAreDue = !options.out.empty() && !ArchivesAreCurrent(options.out, stamp);
    if (!archivesAreDue && !options.check && options.sheets.empty()) return true;

    const Content content(sources, Cache(options.cache));
    for (const Task& task : content.tasks) {
        for (const std::string& note : task.notes) fmt::print("bake: {}\n", note);
    }
    if (!PrintErrors(content.errors, options.source)) return false;
    if (archivesAreDue) WriteArchives(content, options.out, stamp);
    if (!options.sheets.empty()) {
        for (const fs::path& sheet : WriteSheets(content, options.sheets, options.filter, options.zoom)) {
            fmt::print("{}\n", sheet.string());
        }
    }
    // Comes last because it mounts the archives in the out folder, whether written just now or
    // left from an earlier run.
    return !options.check || Check(content, options);
}

}  // namespace

int main(int count, char** words) {
    std::optional<Options> options = ReadOptions({words + 1, size_t(count - 1)});
    if (!options) {
        fmt::print(stderr, "{}", usage);
        return 2;
    }
    try {
        return Run(*options) ? 0 : 1;
    } catch (const std::exception& error) {
        fmt::print(stderr, "error: {}\n", error.what());
        return 1;
    }
}
