// Texts from the reports made fit for the season page and the season's CSV file. The reports
// hold the bytes the simulator and the car files gave them: bytes from 0x80 on are Windows-1252
// characters, and the page and the CSV are UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velt::web_text {

// The bytes read as Windows-1252, in UTF-8. The five bytes that code page leaves undefined
// (0x81, 0x8d, 0x8f, 0x90, 0x9d) become the code points of the same value, as browsers read them.
std::string utf8_from_cp1252(std::string_view bytes);

// The bytes as text of an HTML element or of a quoted attribute value: UTF-8, with & < > " '
// written as character references and control characters shown as U+FFFD, so that no name can
// open a tag, end an attribute or break the page.
std::string html(std::string_view bytes);

// The bytes as one CSV field (RFC 4180), in UTF-8: enclosed in double quotes, with each double
// quote doubled, when the field holds a comma, a double quote, a carriage return or a line feed.
std::string csv(std::string_view bytes);

// html and csv, appended to `out`: a page of thousands of rows builds each in place.
void append_html(std::string& out, std::string_view bytes);
void append_csv(std::string& out, std::string_view bytes);

// Whether html or csv gives the bytes as they are (printable ASCII that needs no reference, no
// quotes): most names do, and are written without either.
bool html_as_is(std::string_view bytes);

// The bytes as a name of the page's own for an element's id and the #fragment of a link to it:
// ASCII letters, digits and hyphens as they stand, every other byte as "_" and two hex digits.
// It needs no reference or escape anywhere, and two texts never share one.
std::string id(std::string_view bytes);
void append_id(std::string& out, std::string_view bytes);
// At most this many characters of id per byte of text.
inline constexpr std::size_t id_chars_per_byte = 3;
bool csv_as_is(std::string_view bytes);

// html and csv as a view: the bytes themselves when they are as is, else `scratch`, made anew
// from them. A row of many fields is put together without a string per field.
std::string_view html_view(std::string_view bytes, std::string& scratch);
std::string_view csv_view(std::string_view bytes, std::string& scratch);

}  // namespace velt::web_text
