// Where saves are kept, against what a data folder can hold besides our own
// files: folders, FIFOs, devices, links, files we may not read, files too
// large, and a second writer at the same moment.

#include "scene_fixture.hpp"

#include "play/session.hpp"
#include "play/storage.hpp"
#include "script/script.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace quince::testing {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A folder of its own for each test, gone at its end.
class Folder {
public:
    Folder()
        : path_(fs::temp_directory_path() / ("quince-storage-" + std::to_string(::getpid()) + "-" +
                                             std::to_string(serial_++))) {
        fs::create_directories(path_);
    }
    ~Folder() {
        std::error_code ec;
        fs::permissions(path_ / play::Session::saveName("Tateti"), fs::perms::owner_all, ec);
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    fs::path operator/(std::string_view name) const { return path_ / name; }

private:
    static inline int serial_ = 0;
    fs::path path_;
};

// What goes to standard error while `run` runs.
std::string stderrOf(const std::function<void()>& run) {
    std::fflush(stderr);
    char name[] = "/tmp/quince-stderr-XXXXXX";
    const int file = ::mkstemp(name);
    const int saved = ::dup(2);
    ::dup2(file, 2);
    run();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    ::close(file);
    const std::string text = contents(name);
    ::unlink(name);
    return text;
}

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// Whatever stands where the save should be, the app starts, plays and saves
// nothing over it, and says so once.
TEST(FolderStorage, WhatIsNotAPlainFileOfOursIsReportedOnceAndLeftAlone) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        bool skipAsRoot = false;
    };
    const Case cases[] = {
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"a file no one may read",
         [](const fs::path& p) {
             std::ofstream(p) << "quince-save 1\n";
             fs::permissions(p, fs::perms::none);
         },
         true},
    };
    for (const Case& c : cases) {
        if (c.skipAsRoot && ::geteuid() == 0)
            continue; // root reads it all the same
        const Folder folder;
        const fs::path save = folder / play::Session::saveName("Tateti");
        c.make(save);
        const auto kind = fs::symlink_status(save).type();
        const std::string said = stderrOf([&] {
            SimulatedPlatform platform;
            Host host(platform, sceneTable());
            host.load("Intro");
            play::FolderStorage storage(folder.path());
            play::Session session(host, platform, &storage);
            session.frame();
            EXPECT_EQ(host.scene()->findButton(play::Session::resumeOperation), nullptr) << c.what;
            // A game played, left and played again: saves and a removal, all refused.
            host.load("Tateti");
            session.press("circulo5");
            session.frame();
            session.key(play::Key::Back);
            host.load("Tateti");
            session.press("circulo1");
            session.frame();
        });
        EXPECT_EQ(fs::symlink_status(save).type(), kind) << c.what << " was replaced";
        EXPECT_EQ(count(said, "left as it is"), 1u) << c.what << ":\n" << said;
        EXPECT_EQ(count(said, "quince:"), 1u) << c.what << ":\n" << said;
        // And nothing else was left in the folder: no temporary, no copy.
        std::size_t entries = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder.path()))
            ++entries;
        EXPECT_EQ(entries, 1u) << c.what;
    }
}

TEST(FolderStorage, AFileTooLargeIsSetAsideUnreadAndTheNextSaveGoesIn) {
    const Folder folder;
    const fs::path save = folder / play::Session::saveName("Tateti");
    std::ofstream(save) << std::string(play::FolderStorage::maxText + 1, 'x');
    play::FolderStorage storage(folder.path());
    std::optional<std::string> read;
    const std::string said =
        stderrOf([&] { read = storage.read(play::Session::saveName("Tateti")); });
    EXPECT_FALSE(read);
    EXPECT_NE(said.find("kept as"), std::string::npos) << said;
    EXPECT_EQ(fs::file_size(save.string() + ".bad"), play::FolderStorage::maxText + 1);
    EXPECT_TRUE(storage.write(play::Session::saveName("Tateti"), "quince-save 1\n"));
    EXPECT_EQ(contents(save), "quince-save 1\n");
}

TEST(AtomicWrite, DevicesAndFifosAreRefusedFoldersTooAndALinkStaysALink) {
    const Folder folder;
    const fs::path fifo = folder / "fifo", target = folder / "target", link = folder / "link";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    EXPECT_NE(play::writeFileAtomically(fifo, "x"), "");
    EXPECT_EQ(fs::symlink_status(fifo).type(), fs::file_type::fifo);
    EXPECT_NE(play::writeFileAtomically("/dev/null", "x"), "");
    EXPECT_NE(play::writeFileAtomically(folder.path(), "x"), "");
    EXPECT_TRUE(fs::is_directory(folder.path()));

    std::ofstream(target) << "old";
    fs::create_symlink("target", link);
    EXPECT_EQ(play::writeFileAtomically(link, "new"), "");
    EXPECT_EQ(fs::symlink_status(link).type(), fs::file_type::symlink);
    EXPECT_EQ(contents(target), "new");
    // A name with an escape in it is printed as text.
    const std::string error = play::writeFileAtomically(folder / "no\x1b[2Jsuch/file", "x");
    EXPECT_EQ(error.find('\x1b'), std::string::npos) << error;
    EXPECT_NE(error.find("\\x1b"), std::string::npos) << error;
}

// Two windows on one folder: each publishes whole files of its own, however
// their writes interleave, and a reader only ever sees one of them whole.
TEST(AtomicWrite, TwoWritersAtOnceNeverPublishAHalfWrittenFile) {
    const Folder folder;
    const fs::path save = folder / "partida.txt";
    const std::string a(20000, 'a'), b(30000, 'b');
    ASSERT_EQ(play::writeFileAtomically(save, a), "");
    std::atomic<bool> done{false};
    const auto writer = [&](const std::string& text) {
        for (int i = 0; i < 200; ++i)
            EXPECT_EQ(play::writeFileAtomically(save, text), "");
    };
    std::thread one(writer, a), two(writer, b);
    int damaged = 0, reads = 0;
    std::thread reader([&] {
        while (!done) {
            const play::PlainFile file = play::readPlainFile(save, 1 << 20);
            ++reads;
            if (file.status != play::PlainFile::Status::Read || (file.text != a && file.text != b))
                ++damaged;
        }
    });
    one.join();
    two.join();
    done = true;
    reader.join();
    EXPECT_EQ(damaged, 0) << "of " << reads << " reads";
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder.path()))
        ++entries;
    EXPECT_EQ(entries, 1u) << "a temporary file was left behind";
}

// The app's saves go out on a thread of their own: a move never waits for a
// file to be written and synced, what is read is what was last written, only
// the latest text of a name goes out, and nothing asked for is lost at the end.
TEST(BackgroundStorage, WritesGoOutBesideTheCallerAndNoneIsLost) {
    // An inner storage whose writes wait until the test lets them go.
    struct Held : play::Storage {
        std::mutex mutex;
        std::condition_variable opened;
        bool open = false;
        bool fail = false;
        std::mutex data; // read beside the writes, as a folder is
        std::map<std::string, std::string> texts;
        std::vector<std::string> written;
        std::optional<std::string> read(std::string_view name) override {
            const std::lock_guard lock(data);
            const auto it = texts.find(std::string(name));
            return it == texts.end() ? std::nullopt : std::optional(it->second);
        }
        bool write(std::string_view name, std::string_view text) override {
            std::unique_lock lock(mutex);
            opened.wait(lock, [&] { return open; });
            const std::lock_guard guard(data);
            written.emplace_back(text);
            if (fail)
                return false;
            texts[std::string(name)] = text;
            return true;
        }
        void remove(std::string_view name) override {
            const std::lock_guard lock(data);
            texts.erase(std::string(name));
        }
        void setAside(std::string_view, std::string_view) override {}
        void letGo() {
            {
                const std::lock_guard lock(mutex);
                open = true;
            }
            opened.notify_all();
        }
    } held;
    {
        play::BackgroundStorage storage(held);
        EXPECT_TRUE(storage.write("partida.txt", "one")); // returns while "one" is held
        EXPECT_EQ(storage.read("partida.txt"), "one");
        EXPECT_TRUE(storage.write("partida.txt", "two"));
        EXPECT_TRUE(storage.write("partida.txt", "three"));
        EXPECT_EQ(storage.read("partida.txt"), "three");
        storage.remove("ajustes.txt");
        EXPECT_TRUE(storage.write("ajustes.txt", "sonido 0\n"));
        EXPECT_TRUE(held.written.empty()) << "a write waited for the disk";
        // A name with nothing pending is read from the storage itself, at
        // once, while another name's write is held going out: the menu reads
        // every game's save just as the game left is being written.
        held.texts["partida-Luces.txt"] = "luces";
        EXPECT_EQ(storage.read("partida-Luces.txt"), "luces");
        EXPECT_EQ(storage.readStart("partida-Luces.txt", 3), "luc");
        EXPECT_FALSE(storage.readStart("partida-Tateti.txt", 3));
        // Changes to a name are read at once as they make it together, and go
        // out in order, made to what is stored by then: another window's
        // text meanwhile is kept.
        const auto adding = [](std::string word) {
            return [word](const std::optional<std::string>& stored) {
                return std::optional<std::string>(stored.value_or("") + word);
            };
        };
        EXPECT_TRUE(storage.update("marcas.txt", adding("a")));
        EXPECT_TRUE(storage.update("marcas.txt", adding("b")));
        EXPECT_EQ(storage.read("marcas.txt"), "ab");
        held.texts["marcas.txt"] = "x";
        held.letGo();
        storage.flush();
        EXPECT_EQ(held.texts["marcas.txt"], "xab");
        EXPECT_EQ(std::count(held.written.begin(), held.written.end(), "xa"), 0)
            << "the changes went out one by one";
        EXPECT_EQ(held.texts["partida.txt"], "three");
        // "two" never went out: a newer text had taken its place.
        EXPECT_EQ(std::count(held.written.begin(), held.written.end(), "two"), 0);
        // A write that fails is told by the next one.
        held.fail = true;
        EXPECT_TRUE(storage.write("partida.txt", "four"));
        storage.flush();
        held.fail = false;
        EXPECT_FALSE(storage.write("partida.txt", "five"));
        storage.flush(); // "five" goes out, and so the failure is over
        storage.remove("partida.txt");
        EXPECT_FALSE(storage.read("partida.txt"));
        EXPECT_TRUE(storage.write("partida.txt", "six"));
    } // gone: what was pending went out first
    EXPECT_EQ(held.texts["partida.txt"], "six");
    EXPECT_EQ(held.texts["ajustes.txt"], "sonido 0\n");
}

// quince-script's own files: a FIFO to restore from is refused at once, not
// waited on, and a save never replaces what is not a plain file.
TEST(ScriptFiles, RestoreNeverWaitsOnAFifoAndSaveNeverReplacesOne) {
    const Folder folder;
    const fs::path fifo = folder / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    SimulatedPlatform platform;
    Host host(platform, sceneTable());
    host.load("Intro");
    std::ostringstream out;
    ScriptRunner runner(host, platform, out);
    EXPECT_FALSE(runner.runLine("restore " + fifo.string()));
    EXPECT_NE(out.str().find("not a plain file"), std::string::npos) << out.str();
    EXPECT_TRUE(runner.runLine("load Tateti"));
    EXPECT_TRUE(runner.runLine("press circulo5"));
    EXPECT_FALSE(runner.runLine("save " + fifo.string()));
    EXPECT_FALSE(runner.runLine("save /dev/null"));
    EXPECT_EQ(fs::symlink_status(fifo).type(), fs::file_type::fifo);
    EXPECT_EQ(fs::symlink_status("/dev/null").type(), fs::file_type::character);
}

} // namespace
} // namespace quince::testing
