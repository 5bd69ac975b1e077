/*
 * Checks the bake from end to end: what is remade and what comes from the cache, how faults are
 * worded and placed, which archives are rewritten, and how the baked content is checked against
 * templates, code and catalogues. Most tests write sources through the fixture's Bake and read the
 * resulting Content. Those on Checking go further and mount the archives as the game does, because
 * the checks there run against mounted assets.
 */
#include <fmt/format.h>

#include <regex>

#include "bake/check/check.h"
#include "bake/driver/archives.h"
#include "bake/driver/content.h"
#include "bake/driver/files.h"
#include "bake/kit/node.h"
#include "bake_fixture.h"
#include "engine/assets/assets.h"
#include "engine/assets/content_check.h"

namespace bake {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;
using testing::UnorderedElementsAre;

// Heir reads Base and Other reads neither, so a change to Base should remake exactly two of the
// three.
const std::map<std::string, std::string> family = {{"Templates/Base.template", "tag: Old"},
                                                   {"Templates/Heir.template", "base: Base"},
                                                   {"Templates/Other.template", "tag: Other"}};

TEST_F(Baking, RemakesOnlyWhatReadAChangedSource) {
    Bake(family);
    Bake({{"Templates/Base.template", "tag: New"}});
    EXPECT_THAT(Remade(), UnorderedElementsAre("Templates/Base.template", "Templates/Heir.template"));
    EXPECT_EQ(Json("Templates/Heir.template")["tag"].String(), "New");

    // The old texts return under another folder. Nothing may run, which shows that results are
    // found by what the sources hold and not by where they lie, and that baking "New" did not push
    // out the results for "Old".
    Bake(family, "another checkout");
    EXPECT_THAT(Remade(), IsEmpty());
    EXPECT_EQ(Json("Templates/Heir.template")["tag"].String(), "Old");
}

// The digests that key a kind's results, from fingerprint.cmake run over a baker and a game of a few files.
class CodeFingerprints : public Baking {
protected:
    // Changes are laid over the files of earlier calls, so each result describes the sum of all
    // calls so far. The map goes from the name of a part to its digest, with "all" added for the
    // whole.
    std::map<std::string, std::string> Digests(const Files& changes) {
        for (const auto& [path, text] : changes) WriteFileAtomically(root / path, text);
        const fs::path output = root / "fingerprints.cpp";
        // The quotes keep paths with spaces in one piece when the shell splits the command.
        const std::string command =
            fmt::format("'{}' -DROOT='{}' -DGAME='{}' -DOUTPUT='{}' -P '{}'", CMAKE_COMMAND, (root / "bake").string(),
                        (root / "src").string(), output.string(), FINGERPRINT_SCRIPT);
        EXPECT_EQ(std::system(command.c_str()), 0);
        std::map<std::string, std::string> digests;
        const std::string code = ReadFile(output).value_or("");
        // The generated code is read as text and not compiled, so this pattern has to follow the
        // form in which the script writes its comparisons.
        const std::regex line(R"re(part == "(\w*)"\) return "(\w+)")re");
        for (auto match = std::sregex_iterator(code.begin(), code.end(), line); match != std::sregex_iterator();
             ++match)
            digests[(*match)[1]] = (*match)[2];
        // The last return in the generated code stands for everything together, and its text to
        // the end of the file is enough to compare. With no return at all, or no output file,
        // substr throws and the test fails.
        digests["all"] = code.substr(code.rfind("return"));
        return digests;
    }
};

TEST_F(CodeFingerprints, FollowTheKitAndTheGameCodeThatAKindIncludes) {
    // Tiles includes a game header and the kit, audio and the driver's products include the kit
    // alone, and no baker includes the knight. Each later change touches one of these ties.
    const auto before = Digests({{"bake/kit/kind.h", "struct Kind {};"},
                                 {"bake/driver/products.cpp", "#include \"bake/kit/kind.h\""},
                                 {"bake/tiles/tiles.cpp", "#include \"bake/kit/kind.h\"\n#include \"level/themes.h\""},
                                 {"bake/audio/sounds.cpp", "#include \"bake/kit/kind.h\""},
                                 {"src/level/themes.h", "struct Theme;"},
                                 {"src/level/theme_tables.cpp", "int walls = 1;"},
                                 {"src/enemies/knight.cpp", "int knight = 1;"}});
    // The comparisons below use at(), which throws on a missing part, so the parts are checked for
    // first.
    ASSERT_TRUE(before.contains("tiles") && before.contains("audio") && before.contains("products"));

    // The changed file is not included by name: tiles includes themes.h, and the tables lie beside
    // it. The digest must still move, since the baker's results can depend on code behind the
    // header.
    const auto tables = Digests({{"src/level/theme_tables.cpp", "int walls = 2;"}});
    EXPECT_NE(tables.at("tiles"), before.at("tiles"));
    EXPECT_EQ(tables.at("audio"), before.at("audio"));
    EXPECT_NE(tables.at("all"), before.at("all"));

    // The whole map is compared, so the digest for "all" must stay the same too when game code
    // changes that no baker reaches.
    const auto elsewhere = Digests({{"src/enemies/knight.cpp", "int knight = 2;"}});
    EXPECT_EQ(elsewhere, tables);

    const auto kit = Digests({{"bake/kit/kind.h", "struct Kind { int version; };"}});
    for (const char* part : {"tiles", "audio", "products", "all"}) EXPECT_NE(kit.at(part), tables.at(part)) << part;
}

TEST_F(Baking, RemakesWhatADamagedCacheHeld) {
    Bake(family);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / "cache")) {
        // Cutting each file to half its size leaves entries that exist but are incomplete. The
        // bake that follows adds no sources, so a correct Heir must come from noticing the damage
        // and making it again.
        if (entry.is_regular_file()) fs::resize_file(entry, entry.file_size() / 2);
    }
    Bake({});
    EXPECT_EQ(Json("Templates/Heir.template")["tag"].String(), "Old");
}

TEST_F(Baking, NamesTheFileLineAndCauseOfAFault) {
    // For a field such as n, a list must have one value for each named level, while m is exempt
    // through anyLength. With levels [a, b] and three values for both, the one fault expected is
    // for n, on the row's own line.
    const std::string levelsTable =
        "{list: l, id: id, perLevel: true, levelNames: levels, anyLength: [m], fields: {levels: text, n: int, m: int}}";
    // Each case pairs the sources with the beginning of the one error they should give.
    // ElementsAre also fails on a second error, so a single mistake may not set off a chain of
    // reports, even where an heir or another file depends on the faulty one.
    const std::pair<Files, std::string> cases[] = {
        {{{"Templates/A.template", "tag: x\nbase: Gone"}}, "Templates/A.template:2: unknown base 'Gone'"},
        {{{"Templates/A.template", "base: A"}}, "Templates/A.template:1: the template is its own base"},
        {{{"Templates/A.template", "tag: x\n\ntag: y"}}, "Templates/A.template:3: 'tag' is written twice"},
        {{{"Templates/A.template", "tag: x\nBody: {a: 1]"}}, "Templates/A.template:2: "},
        {{{"Templates/A.template", "base: B"}, {"Templates/B.template", "\npostion: [1, 2]"}},
         "Templates/B.template:2: unknown key 'postion'"},
        {{{"Sprites/F/a.sprites", "A:\n  grid: 4?"}}, "Sprites/F/a.sprites:2: '?' in row 1"},
        {{{"Sprites/F/a.sprites", "A: {size: 4, layers: {use: A}}"}}, "Sprites/F/a.sprites:1: the sprite uses itself"},
        {{{"Sprites/F/a.sprites", "A: X"}, {"Sprites/F/b.sprites", "A: X"}},
         "Sprites/F/b.sprites: the sprite F/A is also made by Sprites/F/a.sprites"},
        {{{"Clips/A.clips", "clips:\n  Idle: {frames: Gone}"}}, "Clips/A.clips:2: unknown sprite 'Gone'"},
        {{{"Data/T.table", "{list: l, id: id, fields: {n: int}}"}, {"Data/T/a.rows", "A:\n  n: 1.5"}},
         "Data/T/a.rows:2: row 'A', field 'n': expected a whole number, found '1.5'"},
        {{{"Data/T.table", levelsTable}, {"Data/T/a.rows", "A: {n: [1, 2, 3], m: [1, 2, 3]}"}},
         "Data/T/a.rows:1: 3 values: a row with several levels names them"},
        {{{"Data/T.table", levelsTable},
          {"Data/T/a.rows", "defaults: {m: [1, 2, 3]}\nA: {levels: [a, b], n: [1, 2, 3]}"}},
         "Data/T/a.rows:2: 3 values, but the row names 2 levels"},
        {{{"Data/T.table", levelsTable}, {"Data/T/a.rows", "A: {levels: [a, a]}"}},
         "Data/T/a.rows:1: two levels are named 'a'"},
        {{{"Data/T.table", "{list: l, id: id, perLevel: true, fields: {n: int}}"},
          {"Data/T/a.rows", "A: {n: 1}\nB: {n: [1, ten]}"}},
         "Data/T/a.rows:2: row 'B', field 'n': expected a whole number, found 'ten'"},
        {{{"Data/T.table", "{list: l, id: id, perLevel: true, fields: {n: int}}"}, {"Data/T/a.rows", "A: {n: [1, ~]}"}},
         "Data/T/a.rows:1: row 'A', field 'n': expected a whole number, found a gap"},
        {{{"Data/T.table", "{list: l, id: id, perLevel: true, fields: {n: int}}"}, {"Data/T/a.rows", "A: {n: []}"}},
         "Data/T/a.rows:1: row 'A', field 'n': an empty list gives no level a value"},
        {{{"Data/Typo/a.rows", "A: {}"}}, "Data/Typo/a.rows: no table gathers"},
        {{{"Texts/a.texts", "key: {en: Well, well}"}}, "Texts/a.texts:1: unknown language 'well'"},
        {{{"Texts/a.texts", "key: A"}, {"Texts/b.texts", "key: B"}}, "Texts/b.texts:1: 'key' is already in Texts/a"},
        {{{"Texts/a.texts", "dialogs:\n  Hi:\n    - {en: Go, zh: 走, ja: 行け}"}},
         "Texts/a.texts:3: 'Hi' lacks zht ko es fr de ru"},
        {{{"Texts/a.texts",
           "key: {en: \"[InputSlot1] <u>Go</u>\", zh: \"[InputSlot1] <u>走</u>\", zht: \"[InputSlot1] <u>走</u>\", "
           "ja: \"<u>行け</u>\", ko: \"[InputSlot1] <u>가</u>\", es: \"[InputSlot1] <u>Ve</u>\", fr: \"[InputSlot1] "
           "<u>Va</u>\", "
           "de: \"[InputSlot1] <u>Los</u>\", ru: \"[InputSlot1] <u>Иди</u>\"}"}},
         "Texts/a.texts:1: 'key' has the tags </u> <u> in ja but </u> <u> [InputSlot1] in en"},
    };
    for (const auto& [files, error] : cases) {
        // Bake adds to what is there, so the sources of the case before must go first or their
        // faults would be reported again.
        fs::remove_all(root / "assets");
        EXPECT_THAT(Bake(files).errors, ElementsAre(StartsWith(error)));
    }
}

TEST_F(Baking, WritesOnlyTheArchivesThatChanged) {
    const fs::path out = root / "out";
    WriteArchives(Bake({{"Data/a.json", "1"}, {"Sounds/a.wav", "a"}, {"Sounds/BGM/a.mp3", "b"}}), out, "first");
    // The second bake changes an effect and no music, so this time must stay the same even though
    // the stamp is new.
    const auto musicWritten = fs::last_write_time(out / "bgm.zip");
    WriteArchives(Bake({{"Sounds/a.wav", "changed"}}), out, "second");
    EXPECT_EQ(fs::last_write_time(out / "bgm.zip"), musicWritten);
    // The archives are current under the new stamp although bgm.zip was left alone: the stamp
    // speaks for the whole set and not for each archive's last writing.
    EXPECT_TRUE(ArchivesAreCurrent(out, "second"));
    EXPECT_FALSE(ArchivesAreCurrent(out, "first"));

    Assets::SetFolder(out);
    ASSERT_TRUE(Assets::Mount("sfx"));
    EXPECT_EQ(Assets::Read("Sounds/a.wav"), "changed");
    // The music also lies under Sounds/, but in an archive that is not mounted, so it must not be
    // listed.
    EXPECT_THAT(Assets::List("Sounds/"), ElementsAre("Sounds/a.wav"));
    // A matching stamp is not enough; each expected archive has to be there as well.
    fs::remove(out / "core.zip");
    EXPECT_FALSE(ArchivesAreCurrent(out, "second"));
}

class Checking : public Baking {
protected:
    // The content must be written out before mounting, because the asset reader works on the
    // archives in the folder and not on the Content in memory. MountAll is taken to have succeeded
    // when its result is false.
    const Content& BakeAndMount(const Files& files) {
        WriteArchives(Bake(files), root / "out", "stamp");
        Assets::SetFolder(root / "out");
        EXPECT_FALSE(Assets::MountAll());
        return *content;
    }
};

TEST_F(Checking, PointsAtTheLineInTheBaseOnce) {
    BakeAndMount(
        {{"Templates/Base.template", "children:\n  Box:\n    CircleCollider:\n      radios: 1\n    Nonsense: {}"},
         {"Templates/Heir.template", "base: Base"}});
    EXPECT_THAT(CheckObjects(*content),
                UnorderedElementsAre(StartsWith("Templates/Base.template:4: Base/Box: CircleCollider.radios"),
                                     StartsWith("Templates/Base.template:5: Base/Box: Nonsense")));
}

TEST_F(Checking, FaultsATrackOnlyIfNoPlayerOfTheSetHasItsTarget) {
    // Bare and Hatted both play the set. Hat is missing from Bare but present in Hatted, so its
    // track is accepted; Tail is in neither.
    BakeAndMount(
        {{"Clips/Set.clips", "clips: {Idle: {tracks: {'Hat:active': true, 'Tail:active': true}}}"},
         {"Templates/all.templates", "Bare: {Animator: {clips: Set}}\nHatted: {base: Bare, children: {Hat: }}"}});
    EXPECT_THAT(CheckObjects(*content), ElementsAre(HasSubstr("Tail")));
}

TEST_F(Checking, FindsNamesInTheCodeThatHaveNoSource) {
    // The line for Gone in the list begins with # and so excuses nothing, while the wildcard
    // covers Later/Shot.
    BakeAndMount({{"Templates/Here.template", ""},
                  {"Sprites/UI/Sheet/a.sprites", "Icon: X"},
                  {"Texts/a.texts", "known: Known"},
                  {"Sounds/Things/a.sounds", "sound Ping volume=0.5\n  sine hz=440"},
                  {"not_built_yet.txt", "# Templates/Gone.template\nTemplates/Later/*"}});
    // Several names here must pass unreported: "Part" is completed at run time, "Remark" stands in
    // a comment, and the quote in Split('"') must not open a string, or the text after it would be
    // misread. Silence stands on the line after its call, and the report names the line of the
    // string, 5, not that of the call, 4.
    WriteFileAtomically(root / "src/a.cpp",
                        R"(Get("Assets/Templates/Here.template"); Get("Assets/Sprites/UI/Sheet.png");
        Instantiate<Shot>("Gone"); Instantiate("Later/Shot"); Instantiate("Part" + rest);  // Instantiate("Remark")
        GetUIText("known"); Split('"'); GetUIText("unknown");
        Sounds::PlayAudio(
            "Silence"); Sounds::PlayAudio("Ping");)");
    EXPECT_THAT(CheckCode(*content, root / "src"),
                ElementsAre(HasSubstr("a.cpp:2: no source makes the template 'Templates/Gone.template'"),
                            HasSubstr("a.cpp:3: no source makes the text 'unknown'"),
                            HasSubstr("a.cpp:5: no source makes the sound 'Silence'")));
}

// A recipe registers its sound; two recipes of one id in different folders would play as one, and are refused.
TEST_F(Checking, RefusesASoundThatTwoRecipesMake) {
    BakeAndMount({{"Sounds/Things/a.sounds", "sound Ping volume=0.5\n  sine hz=440\nsound Pong\n  sine hz=220"},
                  {"Sounds/Other/b.sounds", "sound Ping\n  sine hz=880"}});
    const std::vector<std::string> faults = ContentCheck::RunAll();
    // Times(1) asks for one report for the pair, not one for each recipe, and leaves room for
    // unrelated faults in the list. Pong, made once, is the control.
    EXPECT_THAT(faults, testing::Contains(HasSubstr("'Ping' is made by two recipes")).Times(1));
    EXPECT_THAT(faults, testing::Not(testing::Contains(HasSubstr("'Pong'"))));
}

TEST_F(Checking, LetsACatalogueAskForItsRows) {
    // Listed has a row and Planned is on the list of things to come, so of the three ids required
    // below just Forgotten is a fault.
    BakeAndMount({{"Data/T.json", R"({"rows": [{"ID": ["Listed"]}]})"}, {"not_built_yet.txt", "Planned"}});
    ContentCheck::Register([](ContentCheck& check) {
        for (const char* id : {"Listed", "Planned", "Forgotten"}) check.RequireRecord("Data/T.json", "ID", id);
    });
    EXPECT_THAT(ContentCheck::RunAll(), testing::Contains(HasSubstr("Data/T.json")).Times(1));
}

// A built id left on the list by name would be passed over by stores and drops; a wildcard only reserves room.
TEST_F(Checking, RefusesABuiltIdThatIsStillListedByName) {
    BakeAndMount({{"not_built_yet.txt", "Planned\nLater*"}});
    ContentCheck::Register([](ContentCheck& check) {
        for (const char* id : {"Planned", "LaterShot", "Unlisted"}) check.RequireNotListed(id);
    });
    const std::vector<std::string> faults = ContentCheck::RunAll();
    // The count of one shows that LaterShot, which only the wildcard matches, and Unlisted both
    // passed; the next check shows that the fault is about Planned.
    EXPECT_THAT(faults, testing::Contains(HasSubstr("still lists it")).Times(1));
    EXPECT_THAT(faults, testing::Contains(HasSubstr("'Planned' is built")));
}

}  // namespace
}  // namespace bake
