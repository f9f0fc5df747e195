// Text helpers shared by the driver, the core, the lexer, the symbol table and
// the code generators: numbers as text, file names and paths, heap strings,
// replacement, number reading, splitting, and the marked form of escaped
// string literals with its decoders and escapers.
//
// Results are returned as std::string / std::u32string values; nothing is kept
// between calls. Paths use "/" as their only separator ("\" is an ordinary
// file-name character on this host) and a path is absolute when it starts
// with "/".
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "symbols/dtype.hpp"

// ---- numbers as text ---------------------------------------------------------
// 4 upper-case hex digits for values up to 0xFFFF, else 8 digits of the low 32 bits.
std::string util_HexDigits(uint64_t value);
// "0x" and the bits: 16 digits for a plain DOUBLE, else 8 digits of the value as single.
std::string util_FloatBitsHex(double value, DTYPE dtype);
// C hexadecimal floating literal: 1.0 gives 0x1.p+0, -2.5 gives -0x1.4p+1.
std::string util_FloatToHexLiteral(double value);

// ---- characters and case ----------------------------------------------------------
// ASCII only: bytes above 127 are never letters and keep their case.
constexpr bool util_IsAsciiLetter(int64_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
constexpr bool util_IsAsciiDigit(int64_t c) { return c >= '0' && c <= '9'; }
// A character of a name: letter, digit or "_".
constexpr bool util_IsNameChar(int64_t c) { return util_IsAsciiLetter(c) || util_IsAsciiDigit(c) || c == '_'; }
constexpr char util_UCaseChar(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char util_LCaseChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
// The text with a-z turned into A-Z / A-Z into a-z.
std::string util_UCase(std::string text);
std::string util_LCase(std::string text);

// ---- files and names -----------------------------------------------------------
// True only for a regular file that can be opened for reading.
bool util_FileExists(const std::string& name);
// Copy a zero-terminated text with a-z turned into A-Z; source may equal destination.
void util_UCaseCopy(const char* source, char* destination);
// Every character other than 0-9, A-Z, a-z and "_" becomes "z".
void util_SanitizeName(std::string& text);
// Letter or "_" first, then letters, digits or "_"; false for null or empty.
bool util_IsValidIdentifier(const char* text);

// ---- paths ----------------------------------------------------------------------
// Index of the last "." after the last "/", or the length of the path.
size_t util_ExtensionDotPos(std::string_view path);
std::string util_StripExtension(std::string_view path);
// Part after the last "/" (the whole path when there is none).
std::string util_StripPath(std::string_view path);
// Part up to and including the last "/", or empty.
std::string util_DirectoryPart(std::string_view path);
// Lower-cased text after the last "."; empty when there is none or it holds a "/".
std::string util_Extension(std::string_view path);
// In place: every "/" becomes c.
void util_ReplacePathSeparators(std::string& path, char c);
// Removes one final "/".
std::string util_StripTrailingSeparator(std::string_view path);
// True when the path starts with "/".
bool util_IsAbsolutePath(std::string_view path);
// The current directory without a trailing "/" ("/" itself for the root);
// empty when it cannot be determined.
std::string util_CurrentDir();
// The rest after the current directory and "/" when the path begins with them
// (exact comparison), else the path unchanged.
std::string util_RelativeToCurDir(std::string_view path);

// ---- quotes ---------------------------------------------------------------------
bool util_IsQuoted(std::string_view text);
std::string util_StripQuotes(std::string_view text);

// ---- heap strings -----------------------------------------------------------------
// Zero-terminated texts in blocks from mem_Alloc, owned through the pointer and
// released with mem_Free; null stands for the empty text. Assign: a null or
// empty source frees the destination and nulls it. Concat: a null or empty
// source changes nothing. Wide sources are converted with Latin-1 (a character
// above 255 becomes "?"). The source may point into the destination.
void util_ZStrAssign(char*& dest, const char* src);
void util_ZStrAssignW(char*& dest, const char32_t* src);
void util_ZStrConcat(char*& dest, const char* src);
void util_ZStrConcatW(char*& dest, const char32_t* src);
void util_WStrAssign(char32_t*& dest, const char32_t* src);
void util_WStrAssignZ(char32_t*& dest, const char* src);
void util_WStrConcat(char32_t*& dest, const char32_t* src);
void util_WStrConcatZ(char32_t*& dest, const char* src);
// New heap copy (a block holding only the terminator for a null text).
char* util_ZStrDup(const char* text);
char32_t* util_WStrDup(const char32_t* text);

// ---- replacement --------------------------------------------------------------------
// Every occurrence of from replaced by to, left to right; the inserted text is
// never searched again. An empty from returns the text unchanged.
std::string util_ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
std::u32string util_ReplaceAllW(std::u32string_view text, std::u32string_view from, std::u32string_view to);
// In place: every character equal to from becomes to; returns text.
std::string& util_ReplaceChar(std::string& text, char from, char to);

// ---- numbers ------------------------------------------------------------------------
// Strict decimal int32: an optional "-" ("+" is not accepted), then digits.
// True when the digits run to the end of the text. out receives the value of
// the digits read (0 for none), also when the text goes on; an empty text, a
// lone "-" and a value that does not fit in 32 bits return false and leave out
// alone.
bool util_ParseInt(std::string_view text, int32_t& out);

// ---- splitting ---------------------------------------------------------------------
// The array becomes n + 1 elements for n occurrences of the delimiter.
void util_Split(std::string_view text, std::string_view delimiter, std::vector<std::string>& array);
// Words separated by runs of spaces and character 7; 0 leaves the array alone.
size_t util_CountWords(std::string_view text, std::vector<std::string>& array);
// The top-level comma-separated elements of a macro argument list; the array
// keeps a multiple of 10 elements, those after the returned count empty.
size_t util_SplitArgList(const char* text, std::vector<std::string>& array);

// ---- escape sequences and marked literal texts -----------------------------------------
// Marked form: ESCAPE_MARK, n (1..3; 1..11 in wide texts), n octal digits is a
// numeric character; ESCAPE_MARK "u" and four characters a \u escape;
// ESCAPE_MARK "U" + four, ESCAPE_MARK "U" + four a \U escape; ESCAPE_MARK and
// any other character an escape letter; a final ESCAPE_MARK stands for nothing.
constexpr char ESCAPE_MARK = 27;

// The marked form of an escaped literal's text. length receives the literal's
// length count (1 per character, escape letter and number, 2 per \u, 4 per
// \U); unicode is set when a \u or \U escape occurs. A source byte 27, stored
// doubled by the lexer (or single), becomes one numeric escape.
std::string util_ProcessEscapes(std::string_view text, int64_t& length, bool& unicode);
std::u32string util_ProcessEscapesW(std::u32string_view text, int64_t& length);
// The literal's real characters (the result may hold zero bytes).
std::string util_UnescapeZ(std::string_view marked);
std::u32string util_UnescapeW(std::u32string_view marked);
// Body of a double-quoted string in generated C or assembler text.
std::string util_EscapeForC(std::string_view marked);
// A wide literal's bytes in the target's wide-character size (from
// coreEnv.wcharType), low byte first, each written as an octal escape.
std::string util_EscapeForCW(std::u32string_view marked);
// The same with an explicit wide-character size (1, 2 or 4 bytes).
std::string util_EscapeForCWSized(std::u32string_view marked, int64_t wcharSize);
// Size in bytes of the target's wide character, from coreEnv.wcharType.
int64_t util_TargetWcharSize();

// A backslash followed by a character that starts an escape ("x" excluded).
bool util_HasEscapes(std::string_view text);
bool util_HasEscapesW(std::u32string_view text);
// c must be escaped in generated text: below 32, above 126, a backslash or quote.
bool util_NeedsEscape(int64_t c, int64_t quote);
bool util_IsHexDigit(char32_t c);
// Value of an escape letter: a 7, b 8, f 12, l 10, n 10, r 13, t 9, v 11; others themselves.
char32_t util_EscapeLetterValue(char32_t c);
// Value of the first four characters read as hex digits (unchecked).
int64_t util_Hex4Value(std::u32string_view text);
