#pragma once

#include "model/EditorState.h"

// Std
#include <optional>
#include <string>

// Qt
#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

namespace zemlo {

// What became of the open file's name; none while it still names the open file.
[[nodiscard]] std::optional<std::string> LostNameMessage(const FontImageFile& file);

// Watches the file the editor has open (inotify underneath) for other programs: when one changes
// its bytes, length or mode, `changedByOthers` is emitted; when one deletes it or makes its name
// point at another file, `nameLost` is emitted once for that file, with the text to show. The
// editor's own writes are never reported.
class FileWatcher : public QObject {
    Q_OBJECT

public:
    explicit FileWatcher(const EditorState& state, QObject* parent = nullptr);

    // Watches the file the state has open now (none: stops watching); nothing changes while it
    // is the file already watched. Call after every Open, refused or not, and Close.
    void Follow();

signals:
    void changedByOthers();
    void nameLost(const QString& message);

private:
    void OnNotice();

    const EditorState& state_;
    QFileSystemWatcher watcher_;
    QTimer lookAgain_; // one look right after a file is watched
    FontImageFile* followed_ = nullptr;
    bool warned_ = false;
};

} // namespace zemlo
