/*
 * Keeps named texts as files in one folder, and can move the writing of them to a second thread.
 * Reads go through readPlainFile, whose status decides whether a name is served, set aside or left
 * alone from then on; writes go through writeFileAtomically, which renames a finished temporary
 * over the target. A look at a stored text that decides its replacement is made under a lock on
 * the folder. BackgroundStorage queues requests for one worker, which passes them to the inner
 * storage, and answers reads from that queue first. Its two mutexes are taken one after the other,
 * never nested, and the inner storage must outlive it.
 */
#include "play/storage.hpp"

#include "shell/utf8.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <utility>

namespace quince::play {
namespace {

std::string shown(const std::filesystem::path& path) {
    return utf8::printable(path.string());
}

// Gives 0, or errno.
int writeAll(int fd, std::string_view text) {
    // write may take fewer bytes than it is given, so each turn goes on from `done`. An empty text
    // makes no call and counts as written.
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        // No progress and no errno: going round again could loop for ever, so it counts as an I/O
        // error.
        if (n == 0)
            return EIO;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// Into something that is not a plain file (/dev/stdout, a pipe), straight.
int writeInPlace(const std::string& path, std::string_view text) {
    // With O_NONBLOCK, opening a FIFO that has no reader fails at once instead of waiting for one.
    // There is no O_CREAT: the target must exist already.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno;
    // Blocking again once open: a pipe that is slow to read is still written whole.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const int error = writeAll(fd, text);
    // The descriptor is closed whatever happened, but an error from the writing, being the earlier
    // one, is the one reported.
    const int closed = ::close(fd) == 0 ? 0 : errno;
    return error ? error : closed;
}

// Under a name of this process's and this call's own in the same folder,
// renamed over the target only when complete and on the disk: two writers at
// once (two windows on one folder) each publish a whole file of theirs.
int replaceFile(const std::string& path, std::string_view text, const struct stat* old) {
    // The folder keeps its slash: "saves/a.txt" splits into "saves/" and "a.txt". A bare name
    // gives an empty folder, so the temporary lands in the working directory, beside the target.
    // It has to be the same folder because rename cannot cross file systems.
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    static std::atomic<unsigned> serial{0};
    std::string temporary;
    int fd = -1;
    // O_EXCL makes open fail on a name already there, such as one left by a crashed process that
    // had the same id. The next serial is then tried, up to 100 times; any other error ends the
    // search. For "a.txt" in process 42 the first name is ".a.txt.42-0.tmp".
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = folder + "." + base + "." + std::to_string(::getpid()) + "-" +
                    std::to_string(serial++) + ".tmp";
        // 0666 as for any new file: the umask, not this code, decides.
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return errno;
    }
    if (fd < 0)
        return EEXIST;
    // The new file takes over the old one's permission bits, which the rename would otherwise
    // replace with those the umask gave. From here on each step runs only while `error` is 0, so
    // the rename is reached only by a complete, synced and closed file.
    int error = old && ::fchmod(fd, old->st_mode & 07777) != 0 ? errno : 0;
    if (!error)
        error = writeAll(fd, text);
    // Some file systems report a full disk only when the data goes out, and
    // a power cut must not leave an empty file under the good name.
    if (!error && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && !error)
        error = errno;
    if (!error && ::rename(temporary.c_str(), path.c_str()) != 0)
        error = errno;
    // Whatever failed, the target has not been replaced; only the temporary has to go.
    if (error)
        ::unlink(temporary.c_str());
    return error;
}

} // namespace

std::string writeFileAtomically(const std::filesystem::path& path, std::string_view text,
                                NotAFile other) {
    const std::string cannot = "cannot write " + shown(path) + ": ";
    if (path.empty())
        return "cannot write a file without a name";
    std::string target = path.string();
    struct stat st {};
    // lstat looks at the link itself, where stat would follow it. realpath resolves a whole chain
    // of links, and fails for one that points to nothing, which is then reported and not created.
    if (::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        // What the link points to is replaced, not the link.
        char* real = ::realpath(target.c_str(), nullptr);
        if (!real)
            return cannot + std::strerror(errno);
        target = real;
        std::free(real);
    }
    int error = 0;
    // Looks again, now at the resolved target. ENOENT is the ordinary case of a first write: there
    // are no old permissions to carry over, hence the null.
    if (::stat(target.c_str(), &st) != 0)
        error = errno == ENOENT ? replaceFile(target, text, nullptr) : errno;
    else if (S_ISDIR(st.st_mode))
        error = EISDIR;
    else if (S_ISREG(st.st_mode))
        error = replaceFile(target, text, &st);
    else if (other == NotAFile::WriteInPlace)
        error = writeInPlace(target, text);
    else
        return cannot +
               "it is not a plain file (a device, a FIFO or a socket), and is left as it is";
    return error ? cannot + std::strerror(error) : "";
}

PlainFile readPlainFile(const std::filesystem::path& path, std::size_t cap, bool start) {
    PlainFile out;
    const auto fail = [&](PlainFile::Status status, const std::string& why) {
        out.status = status;
        out.problem = why;
        return out;
    };
    // Without blocking: opening a FIFO to read would wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // `out` still has its default status, Missing, and no problem text: a name not saved yet
        // is no failure.
        if (errno == ENOENT)
            return out;
        return fail(PlainFile::Status::Unreadable,
                    std::string("cannot be read: ") + std::strerror(errno));
    }
    struct stat st {};
    // The check is on the open descriptor, not the path, so it holds for the very file read below
    // even if the name is given to another meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const bool folder = S_ISDIR(st.st_mode);
        ::close(fd);
        return fail(PlainFile::Status::NotAFile,
                    folder ? "is a folder, not a file"
                           : "is not a plain file (a device, a FIFO or a socket)");
    }
    // One byte more than the file's size, so that the end is seen without growing the buffer: 100
    // bytes get a buffer of 101, the first read fills 100, and the second, with one byte of room,
    // gives 0. `cap` + 1 is the most ever held, enough to tell a file that is too large.
    std::string text(std::min<std::size_t>(cap + 1, static_cast<std::size_t>(st.st_size) + 1),
                     '\0');
    std::size_t got = 0;
    int error = 0;
    // The size can change while it is read (another writer): read to the end
    // or to one byte past the cap, whichever comes first.
    while (got <= cap) {
        // A full buffer here is still shorter than `cap` + 1, so it does grow: 101 becomes 4298,
        // or `cap` + 1 if that is less. Were there no room, read would be asked for 0 bytes and
        // its 0 would pass for the end of the file.
        if (got == text.size())
            text.resize(std::min(cap + 1, text.size() * 2 + 4096));
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error = errno;
            break;
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (error)
        return fail(PlainFile::Status::Unreadable,
                    std::string("cannot be read: ") + std::strerror(error));
    // `got` can pass `cap` by one byte at most. With a cap of 256, a file of 5000 bytes stops at
    // 257: cut to 256 when only the start is wanted, refused otherwise.
    if (got > cap && start)
        got = cap;
    else if (got > cap)
        return fail(PlainFile::Status::TooLarge,
                    "is larger than the " + std::to_string(cap) + " bytes a saved text may hold");
    text.resize(got);
    out.status = PlainFile::Status::Read;
    out.text = std::move(text);
    return out;
}

bool FolderStorage::leftAlone(std::string_view name) const {
    const std::lock_guard lock(leftAloneMutex_);
    return std::find(leftAlone_.begin(), leftAlone_.end(), name) != leftAlone_.end();
}

std::optional<std::string> FolderStorage::read(std::string_view name) {
    return readFile(name, maxText, false);
}

// As only a beginning is asked for, a file over maxText is cut here, where read would set it
// aside.
std::optional<std::string> FolderStorage::readStart(std::string_view name, std::size_t bytes) {
    return readFile(name, std::min(bytes, maxText), true);
}

// A missing file is not noted, so a later write can create it. One too large is renamed away,
// which frees its name. The other two failures put the name on the left-alone list, which write,
// update, remove and setAsideIf check before touching anything.
std::optional<std::string> FolderStorage::readFile(std::string_view name, std::size_t cap,
                                                   bool start) {
    if (leftAlone(name))
        return std::nullopt;
    PlainFile file = readPlainFile(pathOf(name), cap, start);
    switch (file.status) {
    case PlainFile::Status::Read:
        return std::move(file.text);
    case PlainFile::Status::Missing:
        return std::nullopt;
    case PlainFile::Status::TooLarge:
        setAside(name, "it is larger than any text of ours");
        return std::nullopt;
    case PlainFile::Status::NotAFile:
    case PlainFile::Status::Unreadable:
        break;
    }
    std::fprintf(stderr, "quince: %s %s; it is left as it is, and nothing is kept there\n",
                 shown(pathOf(name)).c_str(), file.problem.c_str());
    // Taken only now because leftAlone locks the same mutex, which is not recursive. Two readers
    // may both add the name; the search is content with the first.
    const std::lock_guard lock(leftAloneMutex_);
    leftAlone_.emplace_back(name);
    return std::nullopt;
}

bool FolderStorage::write(std::string_view name, std::string_view text) {
    if (leftAlone(name))
        return false;
    // The error is not looked at: if the folder could not be made, the write below fails and gives
    // the reason.
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    const std::string error = writeFileAtomically(pathOf(name), text);
    if (!error.empty() && !complained_) {
        std::fprintf(stderr, "quince: the game in progress is not saved: %s\n", error.c_str());
        complained_ = true;
    }
    // A write that goes in arms the message again, so a disk that fails, recovers and fails anew
    // is reported twice.
    if (error.empty())
        complained_ = false;
    return error.empty();
}

namespace {

// The folder's own lock, which every window of ours takes to look at a text
// and replace it in one step: so no file is left behind, and a crash lets it go.
class FolderLock {
public:
    // Waits until no other holder is left; a signal only interrupts the wait, which is taken up
    // again. flock belongs to the opening, not the process, so a second FolderLock on the same
    // folder under the first would wait for ever. That is why write and setAside, called with the
    // lock held, take none themselves.
    explicit FolderLock(const std::filesystem::path& folder)
        : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ >= 0) {
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
        }
    }
    // Closing the only descriptor of this opening releases the lock.
    ~FolderLock() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // A copy would close the same descriptor a second time, and the first close would already end
    // the lock.
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_;
};

} // namespace

bool FolderStorage::writeOver(std::string_view name, std::string_view text,
                              const MayReplace& mayReplace) {
    // update gives true when the change leaves the text be, so a refusal has to be carried out of
    // the lambda separately.
    bool refused = false;
    const bool written = update(name, [&](const std::optional<std::string>& stored) {
        refused = !mayReplace(stored);
        return refused ? std::nullopt : std::optional<std::string>(text);
    });
    if (refused && !std::exchange(toldNotOurs_, true))
        std::fprintf(stderr,
                     "quince: %s holds another window's game now; this window's is not saved\n",
                     shown(pathOf(name)).c_str());
    return written && !refused;
}

bool FolderStorage::update(std::string_view name, const Change& change) {
    if (leftAlone(name))
        return false;
    // The folder must exist before it can be opened for the lock, so it is made here and not left
    // to write.
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    // Another window between the read and the rename would make the change
    // one to a text that is gone.
    const FolderLock lock(folder_);
    // read may itself put the name on the left-alone list; write then finds it there and gives
    // false. A change that gives none counts as success.
    const std::optional<std::string> next = change(read(name));
    return !next || write(name, *next);
}

void FolderStorage::setAsideIf(std::string_view name, std::string_view why,
                               const MayReplace& onlyIf) {
    if (leftAlone(name))
        return;
    const FolderLock lock(folder_);
    if (onlyIf(read(name)))
        setAside(name, why);
}

void FolderStorage::remove(std::string_view name) {
    if (leftAlone(name))
        return;
    // Only a plain file of ours: a link is removed, never what it points to.
    struct stat st {};
    const std::filesystem::path path = pathOf(name);
    if (::lstat(path.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)))
        ::unlink(path.c_str());
}

// "game" becomes "game.bad", and an earlier "game.bad" is replaced, so one damaged text is kept
// for each name. With `ec` a failed rename does not throw but is told in the message.
void FolderStorage::setAside(std::string_view name, std::string_view why) {
    const std::filesystem::path path = pathOf(name);
    const std::filesystem::path aside = path.string() + ".bad";
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    std::fprintf(stderr, "quince: the saved game %s is damaged (%s); %s\n", shown(path).c_str(),
                 utf8::printable(why).c_str(),
                 ec ? ("it could not be set aside: " + ec.message()).c_str()
                    : ("it is kept as " + shown(aside)).c_str());
}

// worker_ is declared last in the class, so the queue, the mutexes and the flags are all built
// before the thread starts to use them.
BackgroundStorage::BackgroundStorage(Storage& inner) : inner_(inner), worker_([this] { run(); }) {}

BackgroundStorage::~BackgroundStorage() {
    {
        // Set under the mutex so that the worker cannot miss it between its check and its wait.
        // The lock must be gone before the join, as the worker needs it to finish.
        const std::lock_guard lock(mutex_);
        closing_ = true;
    }
    changed_.notify_all();
    worker_.join(); // it writes what is pending first: a move made is a move kept
}

// Takes one entry at a time from the front. `change` and `mayReplace` are called on this thread
// with innerMutex_ held, so what they capture must still be alive then, and they must not call
// setAside or flush on this object, which would wait for ever.
void BackgroundStorage::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return closing_ || !queue_.empty(); });
        if (queue_.empty())
            return; // closing, with nothing left to write
        // Moved and erased under one lock, so that pending finds the text in the queue or in
        // current_ at every moment until it has gone out.
        current_ = std::move(queue_.front());
        queue_.erase(queue_.begin());
        // The disk work is done without mutex_, so readers and new requests need not wait for it.
        // current_ can be read here unlocked because no other thread changes it.
        lock.unlock();
        bool wrote = true;
        {
            const std::lock_guard innerLock(innerMutex_);
            // Asked first because an update also carries a `text`, worked out from what was known
            // when it was queued. Taken for a plain write, it would overwrite what another window
            // stored since; with no text, it would be taken for a removal.
            if (current_->change)
                wrote = inner_.update(current_->name, current_->change);
            else if (!current_->text)
                inner_.remove(current_->name);
            else if (current_->mayReplace)
                wrote = inner_.writeOver(current_->name, *current_->text, current_->mayReplace);
            else
                wrote = inner_.write(current_->name, *current_->text);
        }
        lock.lock();
        // A removal has no text and leaves the name's last failure as it was.
        if (current_->text && wrote)
            failed_.erase(current_->name);
        else if (current_->text)
            failed_.insert(current_->name);
        current_.reset();
        changed_.notify_all();
    }
}

void BackgroundStorage::flush() {
    std::unique_lock lock(mutex_);
    // Both are needed: an entry leaves the queue before it is written, and an empty queue alone
    // would not mean that it is on disk.
    changed_.wait(lock, [&] { return queue_.empty() && !current_; });
}

std::optional<std::optional<std::string>> BackgroundStorage::pending(std::string_view name) {
    const std::lock_guard lock(mutex_);
    // From the newest entry back, since a name can be queued more than once, as when an update
    // follows a write. current_ comes last, being older than anything queued.
    for (auto it = queue_.rbegin(); it != queue_.rend(); ++it) {
        if (it->name == name)
            return it->text;
    }
    if (current_ && current_->name == name)
        return current_->text;
    return std::nullopt;
}

std::optional<std::string> BackgroundStorage::read(std::string_view name) {
    if (std::optional<std::optional<std::string>> text = pending(name))
        return *text;
    // Reached without mutex_. Nothing is pending for the name, so whatever was written for it
    // earlier has already been through the inner storage.
    return inner_.read(name);
}

std::optional<std::string> BackgroundStorage::readStart(std::string_view name, std::size_t bytes) {
    // The outer optional says that something is pending; an empty inner one is a removal, and
    // reads as no text.
    if (std::optional<std::optional<std::string>> text = pending(name))
        return *text ? std::optional<std::string>(text->value().substr(0, bytes)) : std::nullopt;
    return inner_.readStart(name, bytes);
}

// The answer is about the last write of this name that went out, not about this one, which has yet
// to run: a first write gives true.
bool BackgroundStorage::queue(Pending pending) {
    bool failed = false;
    {
        const std::lock_guard lock(mutex_);
        // Only the latest text of a name is worth writing; changes are all
        // made, in order, one after the other.
        const auto last = std::find_if(queue_.rbegin(), queue_.rend(),
                                       [&](const Pending& p) { return p.name == pending.name; });
        // Folds a change into the name's latest entry if that is a change too. If it is a text or
        // a removal, it stays and the change is queued behind it, to be made to its result. A
        // request without a change replaces everything queued for the name.
        if (pending.change && last != queue_.rend() && last->change) {
            pending.change = [first = last->change,
                              then = pending.change](const std::optional<std::string>& stored) {
                // None from `first` means that it left the text be, so `then` must be given the
                // stored text: none would tell it that nothing is stored.
                const std::optional<std::string> between = first(stored);
                return then(between ? between : stored);
            };
            // Turns the reverse iterator into a forward one to the same element; last.base() would
            // be the element after it. The lambda above holds its own copy of the old change, so
            // the entry can go.
            queue_.erase(std::next(last).base());
        } else if (!pending.change) {
            std::erase_if(queue_, [&](const Pending& p) { return p.name == pending.name; });
        }
        // A failure is the name's own: another text's write going in says
        // nothing of this one.
        failed = failed_.count(pending.name) > 0;
        queue_.push_back(std::move(pending));
    }
    changed_.notify_all();
    return !failed;
}

bool BackgroundStorage::write(std::string_view name, std::string_view text) {
    return queue({std::string(name), std::string(text), {}, {}});
}

bool BackgroundStorage::writeOver(std::string_view name, std::string_view text,
                                  const MayReplace& mayReplace) {
    return queue({std::string(name), std::string(text), mayReplace, {}});
}

// `change` runs here at once, for what a read gives meanwhile, and again on the worker with the
// text stored by then. It must therefore work from its argument alone and bear being called more
// than once. Even when it gives none here it is queued, as the stored text may differ from the
// known one.
bool BackgroundStorage::update(std::string_view name, const Change& change) {
    const std::optional<std::string> known = read(name);
    std::optional<std::string> here = change(known);
    return queue({std::string(name), here ? here : known, {}, change});
}

void BackgroundStorage::remove(std::string_view name) {
    {
        const std::lock_guard lock(mutex_);
        // An entry already going out is not in the queue and is still written; the removal queued
        // here follows it.
        std::erase_if(queue_, [&](const Pending& p) { return p.name == name; });
        queue_.push_back({std::string(name), std::nullopt, {}, {}});
    }
    changed_.notify_all();
}

void BackgroundStorage::setAside(std::string_view name, std::string_view why) {
    // What is pending must reach the inner storage first, or the worker would write it under the
    // name after the damaged text was moved away.
    flush();
    const std::lock_guard innerLock(innerMutex_);
    inner_.setAside(name, why);
}

void BackgroundStorage::setAsideIf(std::string_view name, std::string_view why,
                                   const MayReplace& onlyIf) {
    // As in setAside; `onlyIf` is then asked on the caller's thread, about the text really stored.
    flush();
    const std::lock_guard innerLock(innerMutex_);
    inner_.setAsideIf(name, why, onlyIf);
}

} // namespace quince::play
