#include "platform/FileWatcher.h"

// POSIX
#include <sys/stat.h>

namespace zemlo {

std::optional<std::string> LostNameMessage(const FontImageFile& file) {
    const FileStamp open = file.Stamp();
    struct stat named {};
    const bool exists = ::stat(file.Name().c_str(), &named) == 0;
    if (exists && static_cast<uint64_t>(named.st_dev) == open.device &&
        static_cast<uint64_t>(named.st_ino) == open.inode) {
        return std::nullopt;
    }
    const std::string& name = file.Name();
    // Edits keep going to the file that was open, as they always did; the user must know where.
    const std::string where = open.links == 0
                                  ? "edits now go to a file without a name, which is lost when "
                                    "it is closed"
                                  : "edits still go to the file that was open, which no longer "
                                    "has this name";
    if (!exists) {
        return name + (open.links == 0 ? " was deleted" : " was moved or renamed") +
               " by another program: " + where;
    }
    return name +
           " was replaced by another program, and the name now points at another file: " + where;
}

FileWatcher::FileWatcher(const EditorState& state, QObject* parent)
    : QObject(parent), state_(state) {
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, [this] { OnNotice(); });
    lookAgain_.setSingleShot(true);
    connect(&lookAgain_, &QTimer::timeout, this, [this] { OnNotice(); });
}

void FileWatcher::Follow() {
    if (state_.FontFile.get() == followed_) {
        return; // still the same open file (a refused Open keeps it): its warning stays given
    }
    const QStringList watched = watcher_.files();
    if (!watched.isEmpty()) {
        watcher_.removePaths(watched);
    }
    followed_ = state_.FontFile.get();
    warned_ = false;
    if (followed_ != nullptr) {
        followed_->AcknowledgeChanges();
        watcher_.addPath(QString::fromStdString(followed_->Name()));
        // A change between the open and the watch sends no notice: look once, after the action
        // that opened the file has ended.
        lookAgain_.start(0);
    }
}

void FileWatcher::OnNotice() {
    FontImageFile* file = state_.FontFile.get();
    if (file == nullptr || file != followed_) {
        return; // a late notice about a file that is no longer open
    }
    if (file->ChangedByOthers()) {
        file->AcknowledgeChanges();
        emit changedByOthers();
    }
    if (!warned_) {
        if (std::optional<std::string> message = LostNameMessage(*file)) {
            warned_ = true; // before the box: it waits modally while more notices may come
            emit nameLost(QString::fromStdString(*message));
        }
    }
}

} // namespace zemlo
