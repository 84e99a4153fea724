#pragma once
// The class library's folder list and drive list. This system has no
// drives: the drive list holds the roots of the mounted file systems ("/"
// first), and a folder's drive is the root of the file system it lies on.

#include "StdCtrls.h"

#include <string>
#include <vector>

// The folder list: the current folder's ancestors, then the folder, then
// its sub-folders, one item each; a double click opens the item's folder.
class TDirectoryListBox : public TCustomListBox {
public:
    explicit TDirectoryListBox(TComponent* AOwner);

    const std::string& Directory() const { return FDirectory; }
    // Opens the folder; EInOutError when it is no folder that can be read,
    // and the list stays as it was.
    void SetDirectory(const std::string& Path);
    // The root of the file system the current folder lies on.
    std::string Drive() const;
    // The folder of an item.
    const std::string& ItemPath(int Index) const { return FPaths.at(static_cast<std::size_t>(Index)); }

    TNotifyEvent OnChange;

protected:
    void DblClick() override;

private:
    std::string FDirectory;
    std::vector<std::string> FPaths;
};

// The drive list: the roots of the mounted file systems that hold files.
class TDriveComboBox : public TCustomComboBox {
public:
    explicit TDriveComboBox(TComponent* AOwner);

    // The chosen root; empty with none.
    std::string Drive() const;
    // Chooses the root (added when the list lacks it); fires no change.
    void SetDrive(const std::string& Root);
    // Reads the mounted roots again.
    void Refresh();
};

// The mounted roots that hold files, "/" first, then by name; pseudo file
// systems (proc, sysfs, devpts, cgroup and the like) are left out.
std::vector<std::string> MountedRoots();
// The longest mounted root above Path ("/" when none is).
std::string RootOfPath(const std::string& Path);
