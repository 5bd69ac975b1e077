/*
 * Gives each test a temporary folder, bakes the sources written there into a Content and hands out
 * its files, sprites and list of tasks. Bake must come before any of the readers, since they look
 * into the content that the last bake left.
 */
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <filesystem>

#include "bake/driver/cache.h"
#include "bake/driver/content.h"
#include "bake/driver/files.h"
#include "bake/driver/sources.h"
#include "bake/driver/tasks.h"
#include "bake/kit/node.h"
#include "bake/paint/image.h"

namespace bake {

// A scratch folder with sources and a cache of its own.
class Baking : public testing::Test {
protected:
    using Files = std::map<std::string, std::string>;

    void SetUp() override {
        std::string path = fs::temp_directory_path() / "quorvane-bake-test-XXXXXX";
        // mkdtemp overwrites the X's in place, so the path is final only after this call.
        ASSERT_TRUE(mkdtemp(path.data()));
        root = path;
    }

    void TearDown() override { fs::remove_all(root); }

    // Adds or changes these sources, and bakes.
    const Content& Bake(const Files& files, const std::string& checkout = "assets") {
        // Files from earlier calls stay, so a later bake need name just what changes. The cache
        // lies outside the checkout and is shared by all checkouts of one test.
        for (const auto& [path, text] : files) WriteFileAtomically(root / checkout / path, text);
        Sources sources(root / checkout);
        // This destroys the previous Content, so references from an earlier Bake or Picture are no
        // longer valid.
        content = std::make_unique<Content>(sources, Cache(root / "cache"));
        return *content;
    }

    std::string Baked(const std::string& path) const {
        EXPECT_THAT(content->errors, testing::IsEmpty());
        return *content->files.at(path).bytes;
    }

    Node Json(const std::string& path) const { return Node::Parse(Baked(path), path); }

    const Image& Picture(const std::string& id) const {
        EXPECT_THAT(content->errors, testing::IsEmpty());
        const Sprite* sprite = content->FindSprite(id);
        return sprite ? sprite->image : throw std::runtime_error("no sprite " + id);
    }

    // The sources that the last bake did not find in the cache.
    std::vector<std::string> Remade() const {
        std::vector<std::string> paths;
        for (const Task& task : content->tasks) {
            if (task.ran) paths.push_back(task.path);
        }
        return paths;
    }

    fs::path root;
    std::unique_ptr<Content> content;
};

}  // namespace bake
