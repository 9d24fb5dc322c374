// DOS paths on a POSIX machine.
//
// The engine names every file as DOS does: a drive letter, a colon, "\" between components,
// usually in lower case ("z:\home\me\sim\trucks\veltora.lst"). On POSIX the rules are:
//   1. Drive z: is the root "/" (Wine's convention, so a path that a Windows edition stored while
//      running under Wine names the same file for the native edition). No other drive exists.
//   2. "\" separates components; a "/" inside a DOS path is not a separator and makes the path
//      name nothing, so a name read from a file can never climb out of its directory with it.
//   3. Each component is matched against the directory's entries: an exact match wins, else the
//      first entry (in byte order) that equals it ignoring ASCII case. Where nothing matches, the
//      component is kept as given, so a new file is created under the name the engine gave.
//      The entries are those on the disk when the name is looked up, so a program that has just
//      started and one that has run for hours (and made some of the names itself) pick the same
//      of two names that differ only in letter case ("veltora.pts" beside "VELTORA.PTS": the
//      exact match; "Veltora.pts" looked up: "VELTORA.PTS", 'V' sorting before 'v').
//   4. Empty components ("z:\a\\b", a trailing "\") are skipped; "." and ".." pass through to
//      the system unchanged.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>

namespace velt::posix {

// The native path for a DOS path, resolving letter case against the disk as above.
// Empty when the path cannot name a file on this machine (another drive, a "/" in a component).
std::optional<std::string> resolve(std::string_view dos_path);

// What the last resolve learned of the name it ended in, when it had to look: the name's own
// entry (lstat, a link not followed) as it was a moment ago, or that no entry had that name. A
// host call that asks the same of the same name right after takes it from here instead of asking
// the disk twice. Anything else the host does forgets it.
struct seen_entry {
    bool missing = false;
    struct ::stat st {};
};
const seen_entry* seen_by_resolve(std::string_view native_path);
void forget_seen();

// The DOS path for an absolute native path ("/tmp/x" -> "z:\tmp\x").
std::string to_dos(std::string_view native);

// Matching keeps what it learns of each directory between lookups (the names seen to exist as
// spelled; all entries once a name had to be matched ignoring case), and keeps it only while it
// can be trusted to be the directory's:
//   - the directory the last component is matched in (the one that decides which file is read
//     or written) is compared with the disk at every lookup: its device, inode and change times
//     (nanoseconds) must be those it had when it was first looked at, and that must have been
//     well after its last change, since a change in the same clock tick leaves the times as they
//     were;
//   - the directories above it are taken as kept, and everything kept is forgotten at the top of
//     each operation a user starts (host::operation_starts) and after each program the host
//     starts (the simulator writes its results files then), so each operation begins with fresh
//     knowledge however coarse the file system's times are.
// The host tells it of every name it creates, renames or removes, so that a path through a
// directory it has just made is found.
void note_created(std::string_view native_path);
void note_removed(std::string_view native_path);
// A rename: `from` removed and `to` created, each directory looked at once after it.
void note_renamed(std::string_view from, std::string_view to);
void forget_directories();

// While one is alive, a directory compared with the disk is not compared again until the host
// changes a name (one host call that resolves two names in one directory, a rename, looks at
// it once).
class one_look {
  public:
    one_look();
    ~one_look();
    one_look(const one_look&) = delete;
    one_look& operator=(const one_look&) = delete;
};

}  // namespace velt::posix
