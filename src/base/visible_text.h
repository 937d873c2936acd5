// Outside text shown on a terminal: a news file's bytes, a bulletin's, a name from the command
// line. None of it may act on the terminal, so every control character is shown as an escape,
// one way in every program and every output.
//
// The escapes: a C0 control, DEL, and a byte that is not part of valid UTF-8 are `\xHH`; a C1
// control (U+0080 to U+009F), a bidirectional control (U+061C, U+200E, U+200F, U+202A to U+202E,
// U+2066 to U+2069), the line separator U+2028 and the paragraph separator U+2029 are `\uHHHH`.
// Hex digits are capitals.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tiding {

// The length of the valid UTF-8 sequence that starts at `at` (1 to 4), or 0 when the byte there
// starts none: no overlong forms, surrogates or code points beyond Unicode's.
std::size_t Utf8SequenceAt(std::string_view bytes, std::size_t at);

// The code point of a valid UTF-8 sequence.
char32_t CodePointOf(std::string_view sequence);

// Whether a code point is one that acts on a terminal, or reorders or breaks the text around it.
bool IsControlCodePoint(char32_t point);

// UTF-8 text with every control and every byte that is not UTF-8 written as its escape. A
// backslash stays a backslash.
std::string EscapeControls(std::string_view text);

// A name given on the command line as a POSIX shell reads it back. A plain name stands as it
// is; any other is quoted as ls quotes names: plain runs between single quotes, a quote as \',
// and controls, escaped as above, between $' and '. So "it's" is 'it'\''s', and a name with
// an escape sequence is 'a'$'\x1B''[2J'.
std::string PosixShellWord(std::string_view name);

// A name given on the command line as cmd.exe reads it back: as it is when it is plain, else
// between double quotes, which no Windows name holds. Controls, which no Windows name holds
// either, are escaped as above.
std::string CmdWord(std::string_view name);

}  // namespace tiding
