// Names read from files become paths: the entry list names car files in TRUCKS, the calendar
// names a track directory, the journal names car files and the files it restores. A downloaded
// race update is not trusted, so every such name passes a strict grammar before it touches the
// disk, and every path built from one is checked, component by component, to lie in the
// directory it belongs to.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velt::path_safety {

// What a name from a file may name.
enum class name_kind {
    file,      // a DOS 8.3 file name: 1 to 8 characters, optionally "." and 1 to 3 more
    directory  // a track directory: 1 to 8 characters, no extension
};

// The characters a name may hold: those of a DOS short name in ASCII, that is letters, digits
// and ! # $ % & ' ( ) - @ ^ _ ` { } ~. No separators, drive colons, blanks, dots other than the
// one before an extension, control characters, the characters DOS refuses (" * + , / : ; < = >
// ? [ \ ] |) or bytes above 0x7e (code-page letters, which name other characters on other
// systems).
bool name_character(char c);

// Whether the base name (before any ".") is a DOS device (CON, PRN, AUX, NUL, COM1 to COM9,
// LPT1 to LPT9), in any letter case and with any extension: such a name opens a device, not a
// file, on the systems the editions run on.
bool device_name(std::string_view name);

// The grammar of a name read from a file. Rejects "." and "..", a trailing dot or blank, names
// longer than 12 characters and device names.
bool plain_name(std::string_view name, name_kind kind = name_kind::file);

// Whether `path` lies in `dir`: its components, split at "\", are those of `dir` (ASCII letter
// case aside) followed by exactly `depth` more, each a plain name ("." and ".." never count as
// staying inside).
bool lies_in(std::string_view dir, std::string_view path, std::size_t depth = 1);

// `dir` and `name` joined with one "\", or nothing when the name fails the grammar or the
// result would not lie in `dir`.
std::optional<std::string> child(std::string_view dir, std::string_view name,
                                 name_kind kind = name_kind::file);

}  // namespace velt::path_safety
