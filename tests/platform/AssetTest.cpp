// Asset libraries built from manifests of a small content tree made by the
// test: lookups by id, type and library, the cache, and refused entries.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "platform/AssetManifest.h"
#include "platform/Assets.h"
#include "platform/BitmapData.h"
#include "platform/PngCodec.h"
#include "platform/Resources.h"
#include "platform/Sound.h"
#include "platform/audio/Encoder.h"
#include "platform/fs/FileSystem.h"
#include "runtime/Error.h"
#include "tests/fixtures/TraceCapture.h"

using namespace platform;

namespace {

// A mono WAV file of constant samples. The length follows from the sample count: 0.1 s at 22050 Hz
// is 2205 samples, which the sound tests read back as 100 ms.
std::vector<uint8_t> wave(double seconds) {
  audio::PcmData p;
  p.channels = 1;
  p.rate = 22050;
  p.samples.assign(size_t(seconds * p.rate), 1000);
  return audio::encodeWave(p);
}

// Gives each test a content tree of its own on disk. Assets is shared by the whole process, so
// what a test loads there has to be dropped again in TearDown.
class AssetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's folders.
    root_ = std::string(BT_BINARY_DIR) + "/asset-test-" + std::to_string(getpid());
    built_ = root_ + "-build";
    std::filesystem::remove_all(root_);
    // Width and height differ so that swapping them would show.
    auto bmp = BitmapData::create(3, 2, true, 0xFF112233);
    write("assets/images/box.png", PngCodec::encode(*bmp));
    writeText("assets/data/info.json", "{\"answer\": 42}");
    // The WAV files are of one format on purpose: the folder they lie in decides whether they
    // count as sound or music.
    write("assets/sounds/beep.wav", wave(0.1));
    write("assets/music/theme.wav", wave(0.2));
    writeText("assets/shared/data/shared.txt", "shared text");
    write("assets/shared/sounds/hit.wav", wave(0.05));
    write("assets/songs/demo/Inst.wav", wave(0.3));
    writeText("assets/videos/readme.txt", "videos");
    writeText("assets/.hidden", "not listed");
  }
  void TearDown() override {
    // Libraries are dropped before the files they refer to are deleted.
    Assets::reset();
    std::filesystem::remove_all(root_);
    std::filesystem::remove_all(built_);
  }
  void write(const std::string& rel, const std::vector<uint8_t>& bytes) {
    std::string path = root_ + "/" + rel;
    // A failed ASSERT in a helper leaves only the helper; the test is marked as failed but runs
    // on.
    ASSERT_TRUE(FileSystem::createDirectory(FileSystem::directoryOf(path)));
    ASSERT_TRUE(FileSystem::writeBytes(path, bytes));
  }
  void writeText(const std::string& rel, const std::string& text) { write(rel, std::vector<uint8_t>(text.begin(), text.end())); }
  // Writes the manifests as the build does, into a folder of their own
  // apart from the content, and registers the four libraries.
  void loadAll() {
    const std::string manifests = built_ + "/manifest/";
    ASSERT_TRUE(FileSystem::createDirectory(manifests));
    for (auto& m : AssetManifest::scanAssetFolders(root_)) {
      ASSERT_TRUE(FileSystem::writeText(manifests + m->name + ".json", m->serialize()));
      // The manifest lies outside the content tree, so the root that its asset paths are relative
      // to is passed along.
      Assets::setLibraryPath(m->name, manifests + m->name + ".json", root_);
    }
    // These names must match the libraries that the scan finds in the tree from SetUp.
    for (const char* name : {"videos", "songs", "shared", "default"}) ASSERT_TRUE(Assets::loadLibrary(name));
  }
  std::string root_, built_;  // the content; the build's own folder
};

TEST_F(AssetTest, ManifestsSplitTheFoldersIntoLibrariesWithTypes) {
  auto manifests = AssetManifest::scanAssetFolders(root_);
  ASSERT_EQ(manifests.size(), 4u);
  std::vector<std::string> names;
  for (auto& m : manifests) names.push_back(m->name);
  // The folders shared, songs and videos each become a library of that name; everything else under
  // assets goes to default. The libraries come sorted by name.
  EXPECT_EQ(names, (std::vector<std::string>{"default", "shared", "songs", "videos"}));
  auto ids = [](const AssetManifest& m) {
    std::vector<std::string> v;
    for (auto& a : m.assets) v.push_back(a.id + "=" + AssetTypes::name(a.type));
    return v;
  };
  // Entries come sorted by id. The hidden file is absent, and the two WAV files differ in type
  // only through their folders.
  EXPECT_EQ(ids(*manifests[0]), (std::vector<std::string>{"assets/data/info.json=TEXT", "assets/images/box.png=IMAGE",
                                                          "assets/music/theme.wav=MUSIC", "assets/sounds/beep.wav=SOUND"}));
  EXPECT_EQ(ids(*manifests[1]), (std::vector<std::string>{"assets/shared/data/shared.txt=TEXT",
                                                          "assets/shared/sounds/hit.wav=SOUND"}));
  EXPECT_EQ(ids(*manifests[2]), (std::vector<std::string>{"assets/songs/demo/Inst.wav=MUSIC"}));
  // The byte count of {"answer": 42}, the text SetUp wrote.
  EXPECT_EQ(manifests[0]->assets[0].size, 14);
  // What is written reads back the same.
  auto again = AssetManifest::parse(manifests[0]->serialize(), root_, "round trip");
  ASSERT_TRUE(again);
  // Comparing the serialized text covers every field that the manifest writes, without listing
  // them here.
  EXPECT_EQ(again->serialize(), manifests[0]->serialize());
}

TEST_F(AssetTest, LookupsByTypeAndLibrary) {
  loadAll();
  // An id without a prefix is looked up in the default library, which also answers to "preload".
  // An empty type accepts any asset, while an unknown type name matches none, and a library that
  // is not registered gives false, not an error.
  struct Case {
    const char* id;
    const char* type;
    bool exists;
  } cases[] = {
      {"assets/images/box.png", "IMAGE", true},
      {"assets/images/box.png", "SOUND", false},
      {"assets/images/box.png", "", true},
      {"preload:assets/images/box.png", "IMAGE", true},
      {"default:assets/data/info.json", "TEXT", true},
      {"assets/sounds/beep.wav", "SOUND", true},
      {"assets/sounds/beep.wav", "MUSIC", true},  // sound and music answer for each other
      {"assets/music/theme.wav", "SOUND", true},
      {"shared:assets/shared/sounds/hit.wav", "SOUND", true},
      {"assets/shared/sounds/hit.wav", "SOUND", false},  // not in the default library
      {"songs:assets/songs/demo/Inst.wav", "MUSIC", true},
      {"videos:assets/videos/readme.txt", "TEXT", true},
      {"week9:assets/week9/x.png", "IMAGE", false},  // library not registered
      {"assets/images/nothing.png", "IMAGE", false},
      {"assets/images/box.png", "NOT_A_TYPE", false},
      {"assets/.hidden", "", false},
  };
  // The string_view picks the overload that takes a type by name, not by AssetType value.
  for (const Case& c : cases) EXPECT_EQ(Assets::exists(c.id, std::string_view(c.type)), c.exists) << c.id << " " << c.type;

  EXPECT_EQ(*Assets::getText("assets/data/info.json"), "{\"answer\": 42}");
  EXPECT_EQ(*Assets::getText("shared:assets/shared/data/shared.txt"), "shared text");
  EXPECT_EQ(*Assets::getPath("songs:assets/songs/demo/Inst.wav"), root_ + "/assets/songs/demo/Inst.wav");
  // Capturing starts only here, so the count below belongs to the one failed lookup.
  TraceCapture traces;
  EXPECT_FALSE(Assets::getText("assets/data/missing.json"));
  ASSERT_EQ(traces.size(), 1u);
  EXPECT_NE(traces.lines()[0].find("assets/data/missing.json"), std::string::npos);

  auto sounds = Assets::list(AssetType::SOUND);
  // Sorted first, as the order of the list is not part of what is tested.
  std::sort(sounds.begin(), sounds.end());
  // Ids from other libraries carry their prefix and can be passed straight back to a lookup; those
  // of the default library stay bare. Music is listed under SOUND as well.
  EXPECT_EQ(sounds, (std::vector<std::string>{"assets/music/theme.wav", "assets/sounds/beep.wav",
                                              "shared:assets/shared/sounds/hit.wav",
                                              "songs:assets/songs/demo/Inst.wav"}));
  EXPECT_TRUE(Assets::hasLibrary("preload"));
  EXPECT_EQ(Assets::getLibrary(""), Assets::getLibrary("default"));
  EXPECT_FALSE(Assets::getLibrary("week9"));
}

TEST_F(AssetTest, BitmapsWithAndWithoutTheCache) {
  loadAll();
  Ref<BitmapData> a = Assets::getBitmapData("assets/images/box.png");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->width(), 3);
  EXPECT_EQ(a->height(), 2);
  EXPECT_EQ(a->getPixel32(1, 1), 0xFF112233u);
  // The same object, not an equal copy: the second lookup is answered from the cache.
  EXPECT_EQ(Assets::getBitmapData("assets/images/box.png"), a);
  // Passing false goes past the cache even though it holds this picture, so a new object is
  // decoded.
  Ref<BitmapData> fresh = Assets::getBitmapData("assets/images/box.png", false);
  ASSERT_TRUE(fresh);
  EXPECT_NE(fresh, a);
  EXPECT_TRUE(Assets::cache().removeBitmapData("assets/images/box.png"));
  EXPECT_FALSE(Assets::cache().hasBitmapData("assets/images/box.png"));
  // The variable a still holds the old bitmap, so the new one cannot reuse its address and the
  // comparison is sound.
  EXPECT_NE(Assets::getBitmapData("assets/images/box.png"), a);
  // Uncached lookups leave nothing behind, and a disabled cache keeps nothing.
  Assets::cache().clear();
  Assets::getBitmapData("assets/images/box.png", false);
  EXPECT_FALSE(Assets::cache().hasBitmapData("assets/images/box.png"));
  Assets::cache().enabled = false;
  // Both results live until the comparison is done, so different addresses really mean two
  // decodes.
  EXPECT_NE(Assets::getBitmapData("assets/images/box.png"), Assets::getBitmapData("assets/images/box.png"));
  TraceCapture traces;
  EXPECT_FALSE(Assets::getBitmapData("assets/data/info.json"));  // not an image
}

TEST_F(AssetTest, SoundsAndTheCacheClearedByPrefix) {
  loadAll();
  Ref<Sound> beep = Assets::getSound("assets/sounds/beep.wav");
  ASSERT_TRUE(beep);
  EXPECT_EQ(beep->length(), 100);
  EXPECT_EQ(Assets::getSound("assets/sounds/beep.wav"), beep);
  // Music goes into the same cache as sounds, under the full id with its library prefix.
  Ref<Sound> inst = Assets::getMusic("songs:assets/songs/demo/Inst.wav");
  ASSERT_TRUE(inst);
  EXPECT_EQ(inst->length(), 300);
  EXPECT_TRUE(Assets::cache().hasSound("songs:assets/songs/demo/Inst.wav"));
  // Drops the entries whose id starts with "songs". The beep's id starts with "assets", so it
  // stays.
  Assets::cache().clear("songs");
  EXPECT_FALSE(Assets::cache().hasSound("songs:assets/songs/demo/Inst.wav"));
  EXPECT_TRUE(Assets::cache().hasSound("assets/sounds/beep.wav"));
  TraceCapture traces;
  EXPECT_FALSE(Assets::getSound("assets/sounds/none.wav"));
  EXPECT_FALSE(traces.empty());
}

TEST_F(AssetTest, ManifestEntriesOutsideTheAssetFolderAreRefused) {
  TraceCapture traces;
  // Each entry breaks a different rule. "deep" begins with assets but climbs out again, "other"
  // stays in the root yet outside assets, "typed" has an unknown type, the second "ok" repeats an
  // id and the last has none.
  auto m = AssetManifest::parse(R"({"name": "default", "assets": [
      {"id": "ok", "path": "assets/data/info.json", "type": "TEXT", "size": 14},
      {"id": "up", "path": "../secret.txt", "type": "TEXT"},
      {"id": "deep", "path": "assets/../../secret.txt", "type": "TEXT"},
      {"id": "abs", "path": "/etc/passwd", "type": "TEXT"},
      {"id": "other", "path": "manifest/default.json", "type": "TEXT"},
      {"id": "drive", "path": "C:/x.txt", "type": "TEXT"},
      {"id": "typed", "path": "assets/data/info.json", "type": "SCRIPT"},
      {"id": "ok", "path": "assets/images/box.png", "type": "IMAGE"},
      {"path": "assets/images/box.png"}]})",
                                root_, "hostile.json");
  ASSERT_TRUE(m);
  // Bad entries are dropped one by one and the manifest survives. For a repeated id the first
  // entry wins, as the path below shows.
  ASSERT_EQ(m->assets.size(), 1u);
  EXPECT_EQ(m->assets[0].id, "ok");
  EXPECT_EQ(m->assets[0].path, "assets/data/info.json");
  bool named = false;
  // Any line may name the refused path; how many lines there are and in what order is left open.
  for (auto& t : traces.lines()) named |= t.find("../secret.txt") != std::string::npos;
  EXPECT_TRUE(named);

  Assets::registerLibrary("default", AssetLibrary::fromManifest(*m));
  EXPECT_TRUE(Assets::exists("ok", AssetType::TEXT));
  EXPECT_FALSE(Assets::exists("up"));
  EXPECT_FALSE(Assets::getText("abs"));

  // Text that is not JSON, or an object without an asset list, refuses the whole manifest with an
  // empty result and no exception.
  EXPECT_FALSE(AssetManifest::parse("not json", root_, "broken.json"));
  EXPECT_FALSE(AssetManifest::parse("{\"name\": \"x\"}", root_, "no-list.json"));
}

TEST_F(AssetTest, ManifestSizesOutsideAByteCountAreTakenAsUnknownWithADiagnostic) {
  // 9007199254740992 is 2^53, up to which a double holds every whole number exactly. 1e19 is above
  // the largest int64_t, about 9.22e18, so it must be refused before any conversion. Negative and
  // fractional numbers are no byte counts either.
  struct Case {
    const char* size;
    int64_t expected;
    bool refused;
  } cases[] = {
      {"14", 14, false},
      {"0", 0, false},
      {"9007199254740992", 9007199254740992, false},
      {"1e300", 0, true},
      {"-1e300", 0, true},
      {"1e19", 0, true},
      {"-1", 0, true},
      {"2.5", 0, true},
      {"\"12\"", 0, false},  // not a number: no size given
  };
  for (const Case& c : cases) {
    // A capture for each case, so that diagnostics of earlier sizes are not counted again.
    TraceCapture traces;
    auto m = AssetManifest::parse(std::string(R"({"assets": [{"id": "a", "path": "assets/a.txt", "size": )") +
                                      c.size + "}]}",
                                  root_, "sizes.json");
    ASSERT_TRUE(m) << c.size;
    // A bad size costs the entry only its size; the asset itself is kept, with 0 standing for
    // unknown.
    ASSERT_EQ(m->assets.size(), 1u) << c.size;
    EXPECT_EQ(m->assets[0].size, c.expected) << c.size;
    EXPECT_EQ(traces.size(), c.refused ? 1u : 0u) << c.size;
    if (c.refused && !traces.empty()) {
      EXPECT_TRUE(traces.mentions("\"a\"")) << traces.lines()[0];
    }
  }
}

// A manifest entry naming a link in the asset folder is read only when the
// link leads to a file inside the folder.
TEST_F(AssetTest, AssetsBehindLinksLeadingOutOfTheAssetFolderAreNotRead) {
  writeText("secret.txt", "secret");
  writeText("manifest/default.json", "{}");
  // A relative link is resolved from the folder it lies in, so ../../ from assets/data leads to
  // the content root, outside the asset folder.
  std::filesystem::create_symlink("../../secret.txt", root_ + "/assets/data/out.txt");
  std::filesystem::create_symlink("../../manifest/default.json", root_ + "/assets/data/manifest.json");
  // A linked folder: the path assets/data/up/secret.txt contains no dots to climb with, yet it
  // ends at the secret in the root.
  std::filesystem::create_directory_symlink("../..", root_ + "/assets/data/up");
  std::filesystem::create_symlink("info.json", root_ + "/assets/data/alias.json");
  auto m = AssetManifest::parse(R"({"assets": [
      {"id": "out", "path": "assets/data/out.txt", "type": "TEXT"},
      {"id": "manifest", "path": "assets/data/manifest.json", "type": "TEXT"},
      {"id": "up", "path": "assets/data/up/secret.txt", "type": "TEXT"},
      {"id": "alias", "path": "assets/data/alias.json", "type": "TEXT"}]})",
                                root_, "links.json");
  ASSERT_TRUE(m);
  // All four paths look proper as text, so parsing keeps them. The links are followed only when an
  // asset is asked for.
  ASSERT_EQ(m->assets.size(), 4u);
  Assets::registerLibrary("default", AssetLibrary::fromManifest(*m));
  TraceCapture traces;
  for (const char* id : {"out", "manifest", "up"}) {
    // Emptied for each id, so that every refusal has to leave a diagnostic of its own.
    traces.clear();
    EXPECT_FALSE(Assets::getText(id)) << id;
    EXPECT_FALSE(Assets::getPath(id)) << id;
    EXPECT_FALSE(traces.empty()) << id;
  }
  // An empty result turns into an empty text here, which fails the comparison instead of being
  // dereferenced.
  EXPECT_EQ(Assets::getText("alias").value_or(""), "{\"answer\": 42}");
}

TEST_F(AssetTest, MissingManifestRaisesAnErrorNamingTheLibrary) {
  // Registering a path does not look at the file; that it is missing shows only on loading.
  Assets::setLibraryPath("songs", root_ + "/manifest/songs.json");
  TraceCapture traces;
  try {
    Assets::loadLibrary("songs");
    // Reached only when loadLibrary() returned normally, which would hide the missing manifest.
    FAIL() << "no error raised";
  } catch (const PlatformError& e) {
    EXPECT_NE(std::string(e.what()).find("\"songs\""), std::string::npos) << e.what();
  }
  // The failed load leaves no half-registered library behind.
  EXPECT_FALSE(Assets::hasLibrary("songs"));
  EXPECT_THROW(Assets::loadLibrary("unregistered"), PlatformError);
}

TEST_F(AssetTest, RegisteringALibraryAnnouncesAChange) {
  int changes = 0;
  // The listener is kept in a variable because the same one is needed again to remove it. The
  // address of the counter serves as its identity.
  Listener l = Listener::fromCallable(&changes, [&changes](Event& e) {
    EXPECT_EQ(e.type(), Event::CHANGE);
    ++changes;
  });
  Assets::addEventListener(Event::CHANGE, l);
  loadAll();
  // One change for each of the four libraries loaded; setting their paths announces nothing.
  EXPECT_EQ(changes, 4);
  Assets::unloadLibrary("videos");
  EXPECT_EQ(changes, 5);
  EXPECT_FALSE(Assets::exists("videos:assets/videos/readme.txt"));
  // The listener refers to a local counter while Assets outlives the test, so it must not stay
  // attached.
  Assets::removeEventListener(Event::CHANGE, l);
}

}  // namespace

namespace platform_embedded {
const char kEmbeddedText[] = "compiled in";
const char kReplacedText[] = "from the program";
}  // namespace platform_embedded

TEST_F(AssetTest, EmbeddedAssetsAnswerAsDefaultLibraryIdsBehindTheManifest) {
  using namespace platform_embedded;
  // Static storage keeps the table valid for the whole run. Each size leaves out the closing zero
  // of the literal, so "compiled in" counts 11 bytes and not 12.
  static const ResourceEntry entries[] = {
      {"test:embedded.txt", reinterpret_cast<const unsigned char*>(kEmbeddedText), sizeof kEmbeddedText - 1},
      {"test:replaced.txt", reinterpret_cast<const unsigned char*>(kReplacedText), sizeof kReplacedText - 1},
  };
  Resources::add(entries, 2);
  Assets::addEmbedded("program/embedded.txt", AssetType::TEXT, "test:embedded.txt");
  // The same id as a file in the content tree, with a different text, so that the answer tells
  // which of the two was used.
  Assets::addEmbedded("assets/data/info.json", AssetType::TEXT, "test:replaced.txt");
  // Accepted although no such resource exists; the lookup is made only when the text is read.
  Assets::addEmbedded("program/lost.txt", AssetType::TEXT, "test:no-such-resource");

  // Without any library the default library's ids still answer.
  EXPECT_TRUE(Assets::exists("program/embedded.txt"));
  EXPECT_TRUE(Assets::exists("default:program/embedded.txt", AssetType::TEXT));
  EXPECT_FALSE(Assets::exists("program/embedded.txt", AssetType::IMAGE));
  // Embedded ids belong to the default library alone, so another library's prefix does not find
  // them.
  EXPECT_FALSE(Assets::exists("shared:program/embedded.txt"));
  EXPECT_EQ(Assets::getText("program/embedded.txt"), "compiled in");
  EXPECT_FALSE(Assets::getPath("program/embedded.txt"));  // no file behind it

  // With the manifest's libraries: the manifest wins for its own ids.
  loadAll();
  EXPECT_EQ(Assets::getText("program/embedded.txt"), "compiled in");
  EXPECT_EQ(Assets::getText("assets/data/info.json"), "{\"answer\": 42}");
  auto texts = Assets::list(AssetType::TEXT);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "program/embedded.txt"), 1);
  // The id is known both to the manifest and as an embedded asset, but is listed once.
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "assets/data/info.json"), 1);

  // A resource missing from the program reads as nothing, with a diagnostic.
  TraceCapture traces;
  EXPECT_FALSE(Assets::getText("program/lost.txt"));
  EXPECT_TRUE(traces.mentions("test:no-such-resource"));

  // Kept across a reset, like the program's resources.
  Assets::reset();
  // The embedded entries stay registered for later tests in the same process, so those cannot
  // count on these ids being absent.
  EXPECT_EQ(Assets::getText("program/embedded.txt"), "compiled in");
}
