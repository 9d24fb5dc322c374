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
//   4. Empty components ("z:\a\\b", a trailing "\") are skipped; "." and ".." pass through to
//      the system unchanged.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velt::posix {

// The native path for a DOS path, resolving letter case against the disk as above.
// Empty when the path cannot name a file on this machine (another drive, a "/" in a component).
std::optional<std::string> resolve(std::string_view dos_path);

// The DOS path for an absolute native path ("/tmp/x" -> "z:\tmp\x").
std::string to_dos(std::string_view native);

// Matching reads each directory's entries once and keeps them for the run. The host tells it of
// every name it creates, renames or removes, so the kept entries follow the program's own work;
// names that other programs make appear after forget_directories(), which the host calls after
// each program it starts (the simulator writes its results files then).
void note_created(std::string_view native_path);
void note_removed(std::string_view native_path);
void forget_directories();

}  // namespace velt::posix
