/*
 * Lists mounted file systems and browses folders, with CP1250 text towards the controls and UTF-8
 * towards the file system. MountedRoots reads the mount table anew on each call, and both
 * RootOfPath and the drive list build on it. The folder list keeps FPaths parallel to its items,
 * so that an item's index leads to its full path. SetDirectory gathers everything before it
 * touches the list, so a folder that cannot be opened changes nothing.
 */
#include "FileCtrl.h"

#include "Cp1250.h"
#include "SysExceptions.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;
using text::Cp1250ToUtf8Lossy;
using text::Utf8ToCp1250Lossy;

namespace {

bool IsPseudoFileSystem(const std::string& Type) {
    static const std::set<std::string> kPseudo = {
        "proc",   "sysfs",      "devpts",     "cgroup",  "cgroup2", "securityfs", "pstore",  "debugfs",
        "tracefs", "configfs",  "fusectl",    "mqueue",  "hugetlbfs", "bpf",      "binfmt_misc", "autofs",
        "rpc_pipefs", "nsfs",   "efivarfs",   "selinuxfs", "devtmpfs"};
    return kPseudo.contains(Type);
}

// A mount table's octal escapes (\040 for a blank) decoded.
std::string Unescape(const std::string& Text) {
    std::string out;
    for (std::size_t i = 0; i < Text.size(); ++i) {
        // Three characters must follow the backslash; a shorter tail is copied as it stands.
        // "a\040b" becomes "a b", since octal 40 is 32, the blank.
        if (Text[i] == '\\' && i + 3 < Text.size()) {
            out += static_cast<char>(std::stoi(Text.substr(i + 1, 3), nullptr, 8));
            i += 3;
        } else {
            out += Text[i];
        }
    }
    return out;
}

bool IsUnder(const std::string& Path, const std::string& Root) {
    if (Root == "/")
        return true;
    // The character after the root must be a slash, so /home2 does not count as lying under /home.
    return Path == Root || (Path.size() > Root.size() && Path.compare(0, Root.size(), Root) == 0 &&
                            Path[Root.size()] == '/');
}

}  // namespace

std::vector<std::string> MountedRoots() {
    // The set sorts the mount points and merges those mounted more than once.
    std::set<std::string> roots;
    std::ifstream mounts("/proc/self/mounts");
    std::string line;
    while (std::getline(mounts, line)) {
        std::istringstream fields(line);
        std::string device, point, type;
        if (!(fields >> device >> point >> type) || IsPseudoFileSystem(type))
            continue;
        roots.insert(Utf8ToCp1250Lossy(Unescape(point)));
    }
    std::vector<std::string> result = {"/"};
    for (const std::string& root : roots)
        if (root != "/")
            result.push_back(root);
    return result;
}

std::string RootOfPath(const std::string& Path) {
    // The longest match wins: with /mnt and /mnt/data both mounted, /mnt/data/x belongs to
    // /mnt/data.
    std::string best = "/";
    for (const std::string& root : MountedRoots())
        if (IsUnder(Path, root) && root.size() > best.size())
            best = root;
    return best;
}

// ---- TDirectoryListBox ----

TDirectoryListBox::TDirectoryListBox(TComponent* AOwner) : TCustomListBox(AOwner) {}

void TDirectoryListBox::SetDirectory(const std::string& Path) {
    std::error_code error;
    const fs::path folder = fs::weakly_canonical(fs::absolute(fs::path(Cp1250ToUtf8Lossy(Path)), error), error);
    if (error || !fs::is_directory(folder, error))
        throw EInOutError("Složka " + Path + " neexistuje.", 3);
    std::vector<std::string> subfolders;
    fs::directory_iterator entries(folder, error);
    if (error)
        throw EInOutError("Složku " + Path + " nelze číst.", 5);
    for (const fs::directory_entry& entry : entries) {
        // An entry whose kind cannot be read is left out instead of failing the whole listing.
        std::error_code kindError;
        if (entry.is_directory(kindError))
            subfolders.push_back(Utf8ToCp1250Lossy(entry.path().filename().string()));
    }
    std::sort(subfolders.begin(), subfolders.end());

    std::vector<std::string> paths;
    std::vector<std::string> names;
    fs::path walked;
    for (const fs::path& part : folder) {
        if (part.empty())
            continue;
        walked /= part;
        paths.push_back(Utf8ToCp1250Lossy(walked.string()));
        // Each level is indented by two more blanks. For /home/data the items are "/", "home"
        // after 2 blanks and "data" after 4; its sub-folders follow after 6.
        names.push_back(std::string(2 * (paths.size() - 1), ' ') + Utf8ToCp1250Lossy(part.string()));
    }
    const std::string indent(2 * paths.size(), ' ');
    // A copy, as paths grows below and a reference into it could be left dangling.
    const std::string here = paths.back();
    for (const std::string& name : subfolders) {
        paths.push_back(here == "/" ? "/" + name : here + "/" + name);
        names.push_back(indent + name);
    }

    FDirectory = here;
    // DblClick passes an element of FPaths as Path, so Path must not be read after this line.
    FPaths = std::move(paths);
    Items()->Clear();
    for (const std::string& name : names)
        Items()->Add(name);
    // Selects the folder itself, the last item before its sub-folders: /home/data has three parts,
    // so item 2.
    SetItemIndex(static_cast<int>(std::distance(folder.begin(), folder.end())) - 1);
    if (OnChange)
        OnChange(this);
}

std::string TDirectoryListBox::Drive() const { return RootOfPath(FDirectory); }

void TDirectoryListBox::DblClick() {
    const int index = ItemIndex();
    // The folder opens before the inherited double click runs, which therefore finds the new list.
    if (index >= 0 && index < static_cast<int>(FPaths.size()))
        SetDirectory(FPaths[static_cast<std::size_t>(index)]);
    TCustomListBox::DblClick();
}

// ---- TDriveComboBox ----

TDriveComboBox::TDriveComboBox(TComponent* AOwner) : TCustomComboBox(AOwner) {
    SetStyle(csDropDownList);
    Refresh();
}

void TDriveComboBox::Refresh() {
    // Read before Clear, which loses the selection. A root no longer mounted is added back by
    // SetDrive and stays chosen.
    const std::string chosen = Drive();
    Items()->Clear();
    for (const std::string& root : MountedRoots())
        Items()->Add(root);
    if (!chosen.empty())
        SetDrive(chosen);
}

std::string TDriveComboBox::Drive() const {
    const int index = ItemIndex();
    return index >= 0 && index < Items()->Count() ? Items()->Get(index) : std::string();
}

void TDriveComboBox::SetDrive(const std::string& Root) {
    int index = Items()->IndexOf(Root);
    if (index < 0)
        index = Items()->Add(Root);
    SetItemIndex(index);
}
