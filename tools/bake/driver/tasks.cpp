/*
 * Plans a task for each source and variant, then recalls its products from the cache or bakes
 * them. A kind sees its sources only through RecordingJob, which notes each file, existence test
 * and listing that it asks for. Those inputs, stored under a key known before the run, let a later
 * bake work out the full key without running the kind. Tasks run in parallel, and a failure stays
 * in the task it belongs to.
 */
#include "bake/driver/tasks.h"

#include <fmt/format.h>

#include <chrono>

#include "bake/driver/cache.h"
#include "bake/driver/files.h"
#include "bake/driver/products.h"
#include "bake/driver/registry.h"
#include "bake/driver/sources.h"
#include "bake/kit/error.h"
#include "bake/kit/kind.h"
#include "bake/kit/node.h"
#include "bake/paint/image.h"

namespace bake {
namespace {

// Hands a kind its sources and keeps a list of what it asked for.
class RecordingJob : public Job {
public:
    RecordingJob(Task& task, Sources& sources) : task(task), sources(sources) {}

    const std::string& Path() const override { return task.path; }
    const std::string& Variant() const override { return task.variant; }
    const std::string& Read(const std::string& path) override { return sources.Read(Record(path)); }
    const Node& ReadYaml(const std::string& path) override { return sources.ReadYaml(Record(path)); }
    // A test for existence counts as an input even when the answer is no, because the answer may
    // change.
    bool Exists(const std::string& path) override { return sources.Exists(Record(path)); }

    std::vector<std::string> List(const std::string& folder, const std::string& extension) override {
        // Without this, a new file in the folder would not make the job run again.
        Record(Sources::ListingInput(folder, extension));
        return sources.List(folder, extension);
    }

    void AddFile(std::string path, std::string bytes) override {
        task.products.files.push_back({std::move(path), std::move(bytes)});
    }

    void AddTexture(const std::string& id, const Image& image) override {
        AddFile("Textures/" + id + ".png", image.Png());
    }

    void AddClipSet(std::string id, Node source) override {
        task.products.clipSets.push_back({std::move(id), std::move(source)});
    }

    void AddObjectTree(std::string path, Node tree) override {
        // The text is made from the tree before the tree is moved away, and the path is copied
        // here for the same reason.
        AddFile(path, tree.Json());
        task.products.objectTrees.push_back({std::move(path), std::move(tree)});
    }

    void AddSprite(Sprite sprite) override { task.products.sprites.push_back(std::move(sprite)); }
    void Note(std::string text) override { task.notes.push_back(std::move(text)); }

    const std::set<std::string>& Inputs() const { return inputs; }

private:
    // Returns the copy in the set, which stays in place as more inputs are added.
    const std::string& Record(const std::string& input) { return *inputs.insert(input).first; }

    Task& task;
    Sources& sources;
    std::set<std::string> inputs;
};

// Prints a line every few seconds, so a quick bake stays silent.
class Progress {
public:
    explicit Progress(size_t total) : total(total) {}

    void Step(const std::string& path) {
        std::lock_guard lock(mutex);
        ++done;
        // Counting from the construction keeps the first three seconds silent. The step is counted
        // before the return, so a later line has the right total.
        if (Clock::now() - lastLine < std::chrono::seconds(3)) return;
        lastLine = Clock::now();
        fmt::print(stderr, "bake: {} of {} ({})\n", done, total, path);
    }

private:
    using Clock = std::chrono::steady_clock;

    std::mutex mutex;
    size_t total, done = 0;
    Clock::time_point lastLine = Clock::now();
};

// Kinds come by extension and paths are sorted, which fixes the order of the tasks.
std::vector<Task> PlanTasks(const Sources& sources) {
    std::vector<Task> tasks;
    for (const auto& [extension, registered] : Kinds()) {
        std::vector<std::string> paths = sources.List("", extension);
        // The first path stands for all the sources of such a kind, which has to find the others
        // through its job.
        if (registered.kind->BakesTogether() && !paths.empty()) paths.resize(1);
        for (const std::string& path : paths) {
            for (const std::string& variant : registered.kind->Variants()) {
                Task& task = tasks.emplace_back();
                // Points into the registry, whose map keeps its entries in place.
                task.kind = &registered;
                task.path = path;
                task.variant = variant;
            }
        }
    }
    return tasks;
}

// Adds the name of each input and its present digest. The set is sorted, so the order in which a
// kind asked does not matter.
std::string ProductsKey(const std::string& jobKey, const std::set<std::string>& inputs, Sources& sources) {
    Digest digest;
    digest.Add(jobKey);
    for (const std::string& input : inputs) digest.Add(input).Add(sources.DigestOf(input));
    return digest.Hex();
}

// Looks up in two steps, as the inputs of a job are known only after it has run. The job key
// covers the code, the path, the variant and the main source; it leads to the inputs of an earlier
// run. Their digests as of now give the products key, so a change in any of them misses the cache
// and the kind runs.
void RunTask(Task& task, Sources& sources, const Cache& cache) {
    Digest digest;
    // What the kind's code makes, and how it is stored.
    digest.Add(CodeFingerprint("products"))
        .Add(CodeFingerprint(task.kind->codeFolder))
        .Add(task.path)
        .Add(task.variant);
    std::string jobKey = digest.Add(sources.DigestOf(task.path)).Hex();

    task.key = ProductsKey(jobKey, cache.LoadInputs(jobKey), sources);
    if (std::optional<Products> cached = cache.Load(task.key)) {
        task.products = std::move(*cached);
        return;
    }
    RecordingJob job(task, sources);
    task.ran = true;
    // When this throws, nothing is stored, so a failed job is tried again at the next bake.
    task.kind->kind->Bake(job);
    // Worked out anew, since this run may have asked for other inputs than the ones recalled. The
    // next bake arrives at the same key from the inputs stored below.
    task.key = ProductsKey(jobKey, job.Inputs(), sources);
    cache.Store(task.key, task.products);
    cache.StoreInputs(jobKey, job.Inputs());
}

}  // namespace

std::vector<Task> RunTasks(Sources& sources, const Cache& cache) {
    std::vector<Task> tasks = PlanTasks(sources);
    Progress progress(tasks.size());
    ParallelFor(tasks.size(), [&](size_t index) {
        Task& task = tasks[index];
        // Catching here lets the other tasks go on, so one bake reports the faults of all of them.
        // An exception that reached ParallelFor would end its worker, and only one would come out.
        try {
            RunTask(task, sources, cache);
        } catch (const Error& error) {
            // A value that is missing has no place of its own.
            task.error = (error.what()[0] == ':' ? task.path : "") + error.what();
        } catch (const std::exception& error) {
            task.error = task.path + ": " + error.what();
        }
        progress.Step(task.path);
    });
    return tasks;
}

}  // namespace bake
