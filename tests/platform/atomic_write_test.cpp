/*
 * Runs WriteFileAtomically against real folders and compares everything a folder holds afterwards
 * with what the case expects. Each WriterCase arranges a folder and returns a Scene with the
 * target path and whatever must stay in force, such as a mount or a limit. The test writes New,
 * takes a Snapshot while the Scene is still alive, and only then lets the Scene go. Cases that
 * need a mount are skipped where none can be made. A separate test for the superuser checks that
 * owner and group survive.
 */
#include "platform/atomic_write.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/exception.h"
#include "small_tmpfs.h"
#include "support/file_size_limit.h"
#include "support/run_process.h"

namespace vintrel {
namespace {

namespace fs = std::filesystem;

// What one entry of the folder holds afterwards: a file's bytes and
// permission bits, a link's target or a folder.
struct Entry {
    // PrintTo uses these values as indexes into its array of words, so the order of both must
    // agree.
    enum Kind { File, Link, Folder } kind;
    std::string bytes;  // a file's content or a link's target
    // Stays 0 for links and folders, so their permission bits play no part in a comparison.
    unsigned mode = 0;

    bool operator==(const Entry& other) const
    {
        return kind == other.kind && bytes == other.bytes && mode == other.mode;
    }
};
using Snapshot = std::map<std::string, Entry>;  // by path below the folder

// GoogleTest finds this through the namespace of Entry and uses it when snapshots differ. Long
// contents are shortened, as New alone would fill the output with more than 64 KB.
void PrintTo(const Entry& entry, std::ostream* out)
{
    static const char* const kinds[] = {"file", "link to", "folder"};
    *out << kinds[entry.kind] << " " << std::oct << entry.mode << std::dec << " ";
    if (entry.bytes.size() > 40)
        *out << entry.bytes.size() << " bytes starting " << testing::PrintToString(entry.bytes.substr(0, 20));
    else
        *out << testing::PrintToString(entry.bytes);
}

Entry FileEntry(const std::string& bytes, unsigned mode) { return {Entry::File, bytes, mode}; }
Entry LinkEntry(const std::string& target) { return {Entry::Link, target, 0}; }
Entry FolderEntry() { return {Entry::Folder, "", 0}; }

Snapshot Take(const std::string& folder)
{
    Snapshot snapshot;
    for (const fs::directory_entry& item : fs::recursive_directory_iterator(folder)) {
        const std::string name = item.path().lexically_relative(folder).string();
        // Links are asked for first because is_directory and status follow them: a link to a file
        // would otherwise be recorded as a file with the target's bytes.
        if (item.is_symlink())
            snapshot[name] = LinkEntry(fs::read_symlink(item.path()).string());
        else if (item.is_directory())
            snapshot[name] = FolderEntry();
        else
            snapshot[name] = FileEntry(test::ReadFileBytes(item.path().string()),
                                  static_cast<unsigned>(item.status().permissions() & fs::perms::all));
    }
    return snapshot;
}

bool RunningAsRoot() { return ::geteuid() == 0; }

// What a case set up, and what it holds until it has been checked: a mount
// or a limit.
struct Scene {
    explicit Scene(std::string path, std::shared_ptr<void> held = nullptr)
        : target(std::move(path)), holds(std::move(held))
    {
    }
    static Scene Impossible(const std::string& reason)
    {
        Scene scene("");
        scene.skipReason = reason;
        return scene;
    }

    std::string target;  // the path handed to the writer
    // A shared_ptr<void> remembers how to destroy what it was made with, so one field can hold a
    // mount, a limit or a bare clean-up function. Destroying the last copy undoes the arrangement.
    std::shared_ptr<void> holds;
    std::string skipReason;  // set when nothing here can make the case happen
};

class Folder {
public:
    Folder() : path_(temp_.File("folder")) { fs::create_directory(path_); }

    const std::string& Path() const { return path_; }
    std::string At(const std::string& name) const { return path_ + "/" + name; }

    // Sets the bits after writing, so that a 0444 file can still be filled, and explicitly, so
    // that the umask has no say in them.
    void Put(const std::string& name, const std::string& bytes, unsigned mode = 0644) const
    {
        test::WriteFileBytes(At(name), bytes);
        fs::permissions(At(name), static_cast<fs::perms>(mode));
    }

private:
    // Must stay declared before path_, whose initializer calls temp_.File.
    test::TempDir temp_;
    std::string path_;
};

const std::string Old = "unit Old;\r\n";
// Larger than the small tmpfs and the file size limit below.
const std::string New = [] {
    std::string text = "unit Fresh;\r\ninterface\r\n";
    while (text.size() < 64 * 1024)
        text += "Procedure Routine" + std::to_string(text.size()) + "; external 'FRESH.DLL';\r\n";
    return text;
}();
// Room for Old with its 11 bytes, but not for New with at least 64 KB, so a write breaks off
// midway.
constexpr std::size_t TmpfsBytes = 16 * 1024;
// 244 characters: valid as a name itself where the usual limit of 255 holds, with only 11 to
// spare.
const std::string LongName = std::string(240, 'u') + ".pas";  // no room for the temporary suffix

// Mounts a small tmpfs over the folder, read-only once `arrange` has filled it.
Scene OnTmpfs(const Folder& folder, const std::string& target, bool readOnly,
              const std::function<void()>& arrange = {})
{
    auto tmpfs = std::make_shared<test::SmallTmpfs>(folder.Path(), TmpfsBytes);
    if (!tmpfs->Mounted())
        return Scene::Impossible(tmpfs->Failure());
    // Has to run after the mount, which hides what the folder held before, and ahead of
    // MakeReadOnly, after which nothing more can be put in.
    if (arrange)
        arrange();
    if (readOnly)
        tmpfs->MakeReadOnly();
    return Scene(target, tmpfs);
}

// Permission bits stop everybody but the superuser, a read-only mount stops
// the superuser too.
Scene ReadOnlyFolder(const Folder& folder, const std::string& target, const std::function<void()>& arrange)
{
    if (RunningAsRoot())
        return OnTmpfs(folder, target, true, arrange);
    arrange();
    // Reading and searching stay allowed so that Take can still list the folder and read its
    // files; only making, renaming and removing entries is refused.
    fs::permissions(folder.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    // The pointer is null, but a shared_ptr made with a deleter calls it all the same, which gives
    // the folder its write permission back. The path is copied because the deleter runs after this
    // function has returned.
    auto restore = std::shared_ptr<void>(nullptr, [path = folder.Path()](void*) {
        fs::permissions(path, fs::perms::owner_all);
    });
    return Scene(target, restore);
}

std::string ReadOnlyReason() { return std::strerror(RunningAsRoot() ? EROFS : EACCES); }

struct WriterCase {
    const char* name;
    // Called by the test body and not while the table is built, so each case sets up its own fresh
    // Folder.
    std::function<Scene(const Folder&)> arrange;
    std::string reason;  // in the failure's message; empty when the write succeeds
    Snapshot after;
};

void PrintTo(const WriterCase& c, std::ostream* out) { *out << c.name; }

std::vector<WriterCase> Cases()
{
    const std::string readOnly = ReadOnlyReason();
    return {
        {"NewFile", [](const Folder& f) { return Scene{f.At("new.pas")}; }, "", {{"new.pas", FileEntry(New, 0644)}}},
        {"ReplacesAFile",
         [](const Folder& f) {
             f.Put("unit.pas", Old);
             return Scene{f.At("unit.pas")};
         },
         "", {{"unit.pas", FileEntry(New, 0644)}}},
        {"KeepsPermissionBits",
         [](const Folder& f) {
             // 0604 differs from the 0644 a new file gets under umask 022, so the result shows
             // that the bits came from the old file.
             f.Put("unit.pas", Old, 0604);
             return Scene{f.At("unit.pas")};
         },
         "", {{"unit.pas", FileEntry(New, 0604)}}},
        {"FollowsALinkThatStaysALink",
         [](const Folder& f) {
             fs::create_directory(f.At("sub"));
             f.Put("sub/real.pas", Old, 0640);
             fs::create_symlink("sub/real.pas", f.At("link.pas"));
             return Scene{f.At("link.pas")};
         },
         "", {{"link.pas", LinkEntry("sub/real.pas")}, {"sub", FolderEntry()}, {"sub/real.pas", FileEntry(New, 0640)}}},
        {"ADanglingLinkGetsItsFile",
         [](const Folder& f) {
             fs::create_symlink("made.pas", f.At("link.pas"));
             return Scene{f.At("link.pas")};
         },
         "", {{"link.pas", LinkEntry("made.pas")}, {"made.pas", FileEntry(New, 0644)}}},
        {"TargetIsAFolder",
         [](const Folder& f) {
             fs::create_directory(f.At("unit.pas"));
             return Scene{f.At("unit.pas")};
         },
         std::strerror(EISDIR), {{"unit.pas", FolderEntry()}}},
        {"ReadOnlyFolder",
         [](const Folder& f) { return ReadOnlyFolder(f, f.At("new.pas"), [] {}); },
         readOnly, {}},
        {"ReadOnlyTarget",
         [](const Folder& f) {
             if (RunningAsRoot())
                 return ReadOnlyFolder(f, f.At("unit.pas"), [&f] { f.Put("unit.pas", Old, 0444); });
             // The folder itself is writable here, and a rename asks only for the folder's
             // permission. The case therefore expects the writer to refuse a read-only target by
             // itself.
             f.Put("unit.pas", Old, 0444);
             return Scene{f.At("unit.pas")};
         },
         readOnly, {{"unit.pas", FileEntry(Old, 0444)}}},
        {"NoTemporaryFileBesideAnExistingTarget",
         [](const Folder& f) {
             // An existing file must not be put at risk, so the write fails and Old stays. The
             // next case has the same name with nothing to lose, and there the write is expected
             // to succeed.
             f.Put(LongName, Old);
             return Scene{f.At(LongName)};
         },
         std::strerror(ENAMETOOLONG), {{LongName, FileEntry(Old, 0644)}}},
        {"NoTemporaryFileBesideANewTarget", [](const Folder& f) { return Scene{f.At(LongName)}; }, "",
         {{LongName, FileEntry(New, 0644)}}},
        {"DiskFull",
         [](const Folder& f) { return OnTmpfs(f, f.At("unit.pas"), false, [&f] { f.Put("unit.pas", Old); }); },
         std::strerror(ENOSPC), {{"unit.pas", FileEntry(Old, 0644)}}},
        {"DiskFullForANewFile", [](const Folder& f) { return OnTmpfs(f, f.At("new.pas"), false); },
         std::strerror(ENOSPC), {}},
        {"FileSizeLimit",
         [](const Folder& f) {
             f.Put("unit.pas", Old);
             // Old is already in place when the limit of 1024 bytes begins, and New runs into it.
             // The Scene keeps the limit until the folder has been checked.
             return Scene{f.At("unit.pas"), std::make_shared<test::FileSizeLimit>(1024)};
         },
         std::strerror(EFBIG), {{"unit.pas", FileEntry(Old, 0644)}}},
    };
}

class WriteFileAtomicallyCase : public testing::TestWithParam<WriterCase> {
protected:
    // New files get 0666 less the umask: fix it so that their bits are known.
    void SetUp() override { previousMask_ = ::umask(022); }
    void TearDown() override { ::umask(previousMask_); }

private:
    mode_t previousMask_ = 0;
};

// Every case ends with the folder holding exactly `after`: the old content
// where the write failed, and never a temporary file.
TEST_P(WriteFileAtomicallyCase, LeavesTheFolderAsExpected)
{
    const WriterCase& c = GetParam();
    const Folder folder;
    // Lives outside the block because the snapshot must be taken before the Scene goes, as
    // unmounting would take the files along, while the comparison can wait until the mount or
    // limit is gone.
    Snapshot after;
    {
        const Scene scene = c.arrange(folder);
        if (!scene.skipReason.empty())
            GTEST_SKIP() << scene.skipReason;
        std::string failure;
        try {
            WriteFileAtomically(scene.target, New);
        } catch (const Exception& error) {
            failure = error.what();
        }
        if (c.reason.empty()) {
            EXPECT_EQ(failure, "");
        } else {
            // The message must name the path that was handed in, followed by the system's reason;
            // text around the two is allowed.
            EXPECT_NE(failure.find(scene.target + ": " + c.reason), std::string::npos) << failure;
        }
        after = Take(folder.Path());
    }
    EXPECT_EQ(after, c.after);
}

INSTANTIATE_TEST_SUITE_P(Writer, WriteFileAtomicallyCase, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<WriterCase>& info) { return info.param.name; });

// Giving a file away needs the superuser; a member of the file's group keeps
// the group, which the table above shows already for the owner's own files.
TEST(WriteFileAtomically, KeepsTheOwnerWhereTheSystemAllows)
{
    if (!RunningAsRoot())
        GTEST_SKIP() << "only the superuser may give the replacement to another user";
    const Folder folder;
    folder.Put("unit.pas", Old);
    // The superuser's new files belong to user 0, so finding 65534 afterwards shows that the
    // replacement was handed over to the old file's owner and group.
    ASSERT_EQ(::chown(folder.At("unit.pas").c_str(), 65534, 65534), 0) << std::strerror(errno);
    WriteFileAtomically(folder.At("unit.pas"), New);
    struct stat info {};
    ASSERT_EQ(::stat(folder.At("unit.pas").c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
    EXPECT_EQ(test::ReadFileBytes(folder.At("unit.pas")), New);
}

}  // namespace
}  // namespace vintrel
