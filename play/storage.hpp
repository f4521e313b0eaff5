#pragma once

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace quince::play {

// Where a front end keeps named texts between runs: files in the app, the
// browser's local storage in the page, memory in tests.
class Storage {
public:
    // No text of ours is larger: a save that would be is not written (the
    // one before stays), and a file larger is none of ours.
    static constexpr std::size_t maxText = 1024 * 1024;

    // As much of a text's beginning as tells what it is and whose: a menu
    // looks at every game's save, and none needs to be read whole for that.
    static constexpr std::size_t startBytes = 256;

    virtual ~Storage() = default;
    virtual std::optional<std::string> read(std::string_view name) = 0;
    // The first `bytes` of a text, or all of it when it is shorter.
    virtual std::optional<std::string> readStart(std::string_view name, std::size_t bytes) {
        std::optional<std::string> text = read(name);
        if (text && text->size() > bytes)
            text->resize(bytes);
        return text;
    }
    // Whole or not at all: a crash at any moment leaves the last good text.
    virtual bool write(std::string_view name, std::string_view text) = 0;
    // A write that goes in only while the text stored under the name (none:
    // there is none) passes `mayReplace`. The look and the write are one
    // step wherever the storage can make them one, against another window
    // too, so that of two writers of one name only the one the stored text
    // belongs to writes it.
    using MayReplace = std::function<bool(const std::optional<std::string>& stored)>;
    virtual bool writeOver(std::string_view name, std::string_view text,
                           const MayReplace& mayReplace) {
        return mayReplace(read(name)) && write(name, text);
    }
    // Changes the text under a name by `change`, given what is stored there
    // (none: nothing), which gives the new text (none: leave it be). The
    // look and the write are one step wherever the storage can make them
    // one, against another window too, so that two windows that each add
    // to a text (a record each) both get in.
    using Change = std::function<std::optional<std::string>(const std::optional<std::string>&)>;
    virtual bool update(std::string_view name, const Change& change) {
        const std::optional<std::string> next = change(read(name));
        return !next || write(name, *next);
    }
    virtual void remove(std::string_view name) = 0;
    // Keeps a damaged text out of the way, for a bug report, and says so.
    virtual void setAside(std::string_view name, std::string_view why) = 0;
    // The same, only while the text stored under the name still passes
    // `onlyIf`, looked at and set aside in one step as writeOver does: not
    // another window's save written there meanwhile.
    virtual void setAsideIf(std::string_view name, std::string_view why, const MayReplace& onlyIf) {
        if (onlyIf(read(name)))
            setAside(name, why);
    }
    // Until every write asked for has gone out (at once where writes are made
    // as they are asked for).
    virtual void flush() {}
};

// What a write does with a target that is there but is no plain file.
enum class NotAFile {
    Refuse,       // a saved game: a device, a FIFO or a socket is never written
    WriteInPlace, // a picture: /dev/stdout or a pipe takes the bytes as they are
};

// Writes `text` to a new file of its own beside `path` (beside the file a link
// at `path` points to: the link stays a link) and renames it over once it is
// complete and on disk, so that a crash, a full disk or a second writer at
// the same moment never leaves a half-written file under the name. A folder
// is refused, and so is anything else that is not a plain file unless `other`
// says otherwise. An empty string, or what went wrong, with the path
// printable.
std::string writeFileAtomically(const std::filesystem::path& path, std::string_view text,
                                NotAFile other = NotAFile::Refuse);

// A plain file read whole, up to `cap` bytes (or only its first `cap` bytes,
// when `start`): opened without blocking, and never read at all when it is a
// folder, a FIFO or a device (a link to /dev/zero included).
struct PlainFile {
    enum class Status { Read, Missing, NotAFile, Unreadable, TooLarge };
    Status status = Status::Missing;
    std::string text;    // when Read
    std::string problem; // otherwise (not when Missing): "is a folder, not a file" ...
};
PlainFile readPlainFile(const std::filesystem::path& path, std::size_t cap, bool start = false);

// Files in one folder, made when first written to; one larger than maxText is
// set aside unread. A name that turns out not
// to be a readable plain file (a folder, a FIFO, a device, a file of mode
// 000) is reported once and then left alone: never read again, never written
// over, never removed, as it is not ours to touch.
class FolderStorage : public Storage {
public:
    explicit FolderStorage(std::filesystem::path folder) : folder_(std::move(folder)) {}

    std::optional<std::string> read(std::string_view name) override;
    std::optional<std::string> readStart(std::string_view name, std::size_t bytes) override;
    bool write(std::string_view name, std::string_view text) override;
    // Under a lock on the folder that every window of ours takes to write over.
    bool writeOver(std::string_view name, std::string_view text,
                   const MayReplace& mayReplace) override;
    // Under the same lock.
    bool update(std::string_view name, const Change& change) override;
    void remove(std::string_view name) override;
    void setAside(std::string_view name, std::string_view why) override;
    void setAsideIf(std::string_view name, std::string_view why, const MayReplace& onlyIf) override;

    std::filesystem::path pathOf(std::string_view name) const { return folder_ / name; }

private:
    bool leftAlone(std::string_view name) const;
    std::optional<std::string> readFile(std::string_view name, std::size_t cap, bool start);

    std::filesystem::path folder_;
    bool complained_ = false;  // one line on a failing disk, not one a step
    bool toldNotOurs_ = false; // and one on a save another window took
    // The names left alone are noted by a reader and a writer alike, which
    // may be two threads (BackgroundStorage reads beside its writes).
    mutable std::mutex leftAloneMutex_;
    std::vector<std::string> leftAlone_;
};

// Another storage's writes and removals on a thread of its own: the app's,
// so that a move never waits for a file to be written and synced. The latest
// text for a name is what goes out (one a step behind is dropped unwritten),
// and reading a name gives what was last written to it, gone out or not.
// A read never waits for a write of another name going out: the inner
// storage is read beside its writes, as FolderStorage allows (a file is only
// ever replaced whole). A failed write is reported by the answer to the next
// write of that name. What is pending goes out before the object is gone.
class BackgroundStorage : public Storage {
public:
    explicit BackgroundStorage(Storage& inner);
    ~BackgroundStorage() override;
    BackgroundStorage(const BackgroundStorage&) = delete;
    BackgroundStorage& operator=(const BackgroundStorage&) = delete;

    std::optional<std::string> read(std::string_view name) override;
    std::optional<std::string> readStart(std::string_view name, std::size_t bytes) override;
    bool write(std::string_view name, std::string_view text) override;
    // The look goes out with the write, on the thread: a refusal is told by
    // the next write's answer, as a failed write is.
    bool writeOver(std::string_view name, std::string_view text,
                   const MayReplace& mayReplace) override;
    // The change goes out on the thread, made to what is stored then; a read
    // meanwhile gives it made to what was known here.
    bool update(std::string_view name, const Change& change) override;
    void remove(std::string_view name) override;
    void setAside(std::string_view name, std::string_view why) override;
    void setAsideIf(std::string_view name, std::string_view why, const MayReplace& onlyIf) override;

    // Until everything asked for has gone out.
    void flush() override;

private:
    struct Pending {
        std::string name;
        std::optional<std::string> text; // none: remove it
        MayReplace mayReplace;           // none: write it whatever is there
        Change change;                   // made to what is stored, where given (`text`
                                         // is then what it gives here)
    };
    void run();
    bool queue(Pending pending);
    // The text last asked for under a name and not yet gone out (none within:
    // its removal), or nothing when none is pending.
    std::optional<std::optional<std::string>> pending(std::string_view name);

    Storage& inner_;
    std::mutex mutex_;      // the queue and what is known of it
    std::mutex innerMutex_; // the inner storage's writes and settings aside, one at a time
    std::condition_variable changed_;
    std::vector<Pending> queue_;
    std::optional<Pending> current_;            // going out now
    std::set<std::string, std::less<>> failed_; // names whose last write that went out did not
    bool closing_ = false;
    std::thread worker_;
};

} // namespace quince::play
