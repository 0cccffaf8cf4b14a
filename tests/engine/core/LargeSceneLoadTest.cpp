// Scenes with many root objects: a stop request ends their load at once (a real SIGTERM in
// the middle of a slow load too), and references between roots find the right object.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <string>

#include "ContentTypes.h"
#include "engine/core/Assets.h"
#include "engine/core/Runtime.h"
#include "engine/core/StopRequest.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using namespace contenttest;
using Kind = ContentError::Kind;

namespace {

// n roots named R0, R1, ...; each of the first `probes` has a Probe aimed at the root before it.
void WriteRootsScene(const std::filesystem::path& file, int n, int probes = 0) {
    std::ofstream out(file);
    out << "{\"type\": \"Scene\", \"objects\": [\n";
    for (int i = 0; i < n; ++i) {
        out << (i ? ",\n" : "") << "{\"name\": \"R" << i << "\", \"transform\": {\"position\": ["
            << i << ", 0, 0]}";
        if (i < probes)
            out << ", \"components\": [{\"type\": \"Probe\", \"fields\": {\"target\": {\"ref\": \"R"
                << (i ? i - 1 : 0) << "\"}}}]";
        out << "}";
    }
    out << "\n]}\n";
}

class LargeSceneLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestTypes();
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::create_directories(dir / "resources");
        Assets::SetContentRoot(dir.path().string());
        // The handlers are the program's; the test process gets its own back afterwards.
        oldInt_ = std::signal(SIGINT, SIG_DFL);
        oldTerm_ = std::signal(SIGTERM, SIG_DFL);
    }
    void TearDown() override {
        StopRequest::Clear();
        std::signal(SIGINT, oldInt_);
        std::signal(SIGTERM, oldTerm_);
        Assets::SetContentRoot(ISLAND_SOURCE_DIR "/content");
    }

    TempDir dir;
    LogCapture log;

private:
    void (*oldInt_)(int) = SIG_DFL;
    void (*oldTerm_)(int) = SIG_DFL;
};

}  // namespace

TEST_F(LargeSceneLoadTest, APendingStopEndsSceneAndPrefabLoadsWithoutBlamingTheContent) {
    WriteRootsScene(dir / "scenes" / "Many.json", 50);
    std::ofstream(dir / "resources" / "Crate.json")
        << R"({"type": "Prefab", "root": {"name": "Crate"}})";
    StopRequest::InstallSignalHandlers();
    std::raise(SIGTERM);
    ASSERT_TRUE(StopRequest::pending());
    EXPECT_STREQ(StopRequest::signalName(), "SIGTERM");

    Scene into("Many", false);
    ContentError error;
    EXPECT_FALSE(Assets::LoadScene("Many", into, &error));
    EXPECT_EQ(error.kind, Kind::Interrupted) << error.text();
    EXPECT_EQ(error.file, "scenes/Many.json");
    EXPECT_NE(error.text().find("SIGTERM"), std::string::npos) << error.text();
    EXPECT_EQ(error.text().find("content error"), std::string::npos)
        << "the file is not at fault: " << error.text();
    EXPECT_TRUE(into.objects().empty()) << "nothing of a stopped load is kept";

    EXPECT_EQ(Assets::Load<GameObject>("Crate"), nullptr);
    EXPECT_EQ(Assets::lastError().kind, Kind::Interrupted);
    StopRequest::Clear();
    GameObject* crate = Assets::Load<GameObject>("Crate");
    ASSERT_NE(crate, nullptr) << "a stopped prefab load is not remembered as a broken prefab";
    EXPECT_EQ(crate->name(), "Crate");
}

TEST_F(LargeSceneLoadTest, SigtermDuringASlowLoadStopsIt) {
    // Reading and building it takes a tenth of a second or more, far longer than a signal takes
    // to arrive; the parse alone (which is not interrupted) stays short under the sanitizer.
    WriteRootsScene(dir / "scenes" / "Huge.json", 60000);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        StopRequest::InstallSignalHandlers();
        Runtime runtime;
        runtime.SetSceneLoader([&](const std::string& name, Scene& into) {
            char go = 'g';
            if (write(ready[1], &go, 1) != 1) _exit(4);
            return Assets::LoadScene(name, into);
        });
        bool loaded = runtime.LoadSceneNow("Huge");
        // 3: stopped as asked; 0: the signal came too late; 1: any other failure.
        _exit(loaded ? 0 : Assets::lastError().kind == Kind::Interrupted ? 3 : 1);
    }
    close(ready[1]);
    char got = 0;
    ASSERT_EQ(read(ready[0], &got, 1), 1) << "the child never started loading";
    close(ready[0]);
    kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the signal killed the child instead of stopping its load";
    EXPECT_EQ(WEXITSTATUS(status), 3)
        << "0: the load ran to its end although SIGTERM came at its start";
}

TEST_F(LargeSceneLoadTest, ManyRootsKeepFileOrderAndReferencesFindTheFirstRootOfAName) {
    const int n = 1000;  // each Probe searches the scene when it wakes
    WriteRootsScene(dir / "scenes" / "Roots.json", n, n);
    Runtime runtime;
    Assets::InstallSceneLoader(runtime);
    ASSERT_TRUE(runtime.LoadSceneNow("Roots")) << Assets::lastError().text();
    std::vector<GameObject*> roots = runtime.activeScene().GetRootGameObjects();
    ASSERT_EQ(int(roots.size()), n);
    for (int i : {0, 1, n / 2, n - 1}) {
        EXPECT_EQ(roots[size_t(i)]->name(), "R" + std::to_string(i));
        EXPECT_EQ(roots[size_t(i)]->transform()->GetSiblingIndex(), i);
        auto* p = roots[size_t(i)]->GetComponent<Probe>();
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->awake);
        EXPECT_EQ(p->target.get(), roots[size_t(i ? i - 1 : 0)]) << i;
    }

    // Two roots of one name: a reference means the first, a path goes on from it.
    std::ofstream(dir / "scenes" / "Twins.json") << R"({"type": "Scene", "objects": [
        {"name": "Twin", "children": [{"name": "Hand"}]},
        {"name": "Twin", "children": [{"name": "Foot"}]},
        {"name": "Seeker", "components": [{"type": "Probe", "fields": {"target": {"ref": "Twin/Hand"}}}]},
        {"name": "Lost", "components": [{"type": "Probe", "fields": {"target": {"ref": "Twin/Foot"}}}]}]})";
    Scene into("Twins", false);
    ContentError error;
    EXPECT_FALSE(Assets::LoadScene("Twins", into, &error));
    EXPECT_EQ(error.kind, Kind::MissingReference) << error.text();
    EXPECT_EQ(error.object, "Lost")
        << "Twin/Foot is under the second Twin, which a path never reaches";

    std::ofstream(dir / "scenes" / "Twins.json", std::ios::trunc)
        << R"({"type": "Scene", "objects": [
        {"name": "Twin", "children": [{"name": "Hand"}]},
        {"name": "Twin", "children": [{"name": "Foot"}]},
        {"name": "Seeker", "components": [{"type": "Probe", "fields": {"target": {"ref": "Twin"}}}]}]})";
    ASSERT_TRUE(Assets::LoadScene("Twins", into, &error)) << error.text();
    std::vector<GameObject*> twins = into.GetRootGameObjects();
    ASSERT_EQ(twins.size(), 3u);
    EXPECT_EQ(twins[2]->GetComponent<Probe>()->target.get(), twins[0]);
}
